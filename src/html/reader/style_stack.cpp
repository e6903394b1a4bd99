#include "html/reader/style_stack.h"

#include <algorithm>

#include "html/reader/html_reader.h"
#include "html/style/style_list.h"
#include "platform/code_page.h"

bool TPropStack::Push(std::unique_ptr<TProperties> Entry) {
  if (Full()) {
    NoteRefused(Entry->KeyName);
    return false;
  }
  const std::uint64_t serial = FNextSerial++;
  FByName[Entry->KeyName].push_back(serial);
  FUnmerged.push_back(serial);
  FSerials.push_back(serial);
  FEntries.push_back(std::move(Entry));
  return true;
}

int TPropStack::IndexOfSerial(std::uint64_t Serial) const {
  auto it = std::lower_bound(FSerials.begin(), FSerials.end(), Serial);
  return static_cast<int>(it - FSerials.begin());
}

int TPropStack::IndexOfName(const std::string& KeyName) const {
  auto it = FByName.find(KeyName);
  if (it == FByName.end() || it->second.empty()) return -1;
  int index = IndexOfSerial(it->second.back());
  // The bottom entry is never found by name.
  if (index == 0) {
    if (it->second.size() < 2) return -1;
    index = IndexOfSerial(it->second[it->second.size() - 2]);
  }
  return index;
}

void TPropStack::FreeAt(int Index) {
  if (Index < 0 || Index >= Count()) return;
  const std::uint64_t serial = FSerials[static_cast<std::size_t>(Index)];
  auto named = FByName.find(FEntries[static_cast<std::size_t>(Index)]->KeyName);
  if (named != FByName.end()) {
    std::vector<std::uint64_t>& serials = named->second;
    auto it = std::lower_bound(serials.begin(), serials.end(), serial);
    if (it != serials.end() && *it == serial) serials.erase(it);
    // A name's list stays for its next push, unless a page uses very many names.
    constexpr std::size_t KeptNames = 64;
    if (serials.empty() && FByName.size() > KeptNames) FByName.erase(named);
  }
  EraseUnmerged(serial);
  FSerials.erase(FSerials.begin() + Index);
  constexpr std::size_t KeptSpare = 32;
  if (FSpare.size() < KeptSpare) FSpare.push_back(std::move(FEntries[static_cast<std::size_t>(Index)]));
  FEntries.erase(FEntries.begin() + Index);
}

std::unique_ptr<TProperties> TPropStack::NewEntry() {
  if (FSpare.empty()) return std::make_unique<TProperties>();
  std::unique_ptr<TProperties> entry = std::move(FSpare.back());
  FSpare.pop_back();
  entry->Reset();
  return entry;
}

std::unique_ptr<TProperties> TPropStack::NewEntryInheriting(const TProperties* Parent) {
  if (FSpare.empty() || !Parent) {
    std::unique_ptr<TProperties> entry = NewEntry();
    if (Parent) entry->InheritFrom(*Parent);
    return entry;
  }
  std::unique_ptr<TProperties> entry = std::move(FSpare.back());
  FSpare.pop_back();
  entry->ResetInheriting(*Parent);
  return entry;
}

void TPropStack::PopFor(const std::string& KeyName) {
  auto refused = FRefused.find(KeyName);
  if (refused != FRefused.end()) {
    // The element's push was refused at the depth limit; its pop ends here.
    if (--refused->second == 0) FRefused.erase(refused);
    return;
  }
  const int index = IndexOfName(KeyName);
  if (index < 1) return;
  FreeAt(index);
  // Entries above an element closed right above the bottom keep their styles.
  if (index >= 2) ReMergeFrom(index);
}

// Merges each entry from Index up with the entry below it, as if all were
// merged bottom to top, but passes over entries that cannot change: a merged
// entry whose lower neighbour did not change.
void TPropStack::ReMergeFrom(int Index) {
  bool belowChanged = true;
  int i = Index;
  while (i < Count()) {
    TProperties& entry = *FEntries[static_cast<std::size_t>(i)];
    const std::uint64_t serial = FSerials[static_cast<std::size_t>(i)];
    if (belowChanged || std::binary_search(FUnmerged.begin(), FUnmerged.end(), serial)) {
      const TProperties& below = *FEntries[static_cast<std::size_t>(i - 1)];
      bool changed = false;
      for (int s = 0; s < PropertyCount && !changed; ++s)
        if (!entry.SlotAssigned[static_cast<std::size_t>(s)] &&
            !(entry.Slots[static_cast<std::size_t>(s)] == below.Slots[static_cast<std::size_t>(s)]))
          changed = true;
      if (changed) entry.MergeUnset(below);
      EraseUnmerged(serial);
      belowChanged = changed;
      ++i;
    } else {
      // Jump to the next entry that was never merged.
      auto next = std::upper_bound(FUnmerged.begin(), FUnmerged.end(), serial);
      if (next == FUnmerged.end()) break;
      i = IndexOfSerial(*next);
      belowChanged = false;
    }
  }
}

void TPropStack::EraseUnmerged(std::uint64_t Serial) {
  auto it = std::lower_bound(FUnmerged.begin(), FUnmerged.end(), Serial);
  if (it != FUnmerged.end() && *it == Serial) FUnmerged.erase(it);
}

void TPropStack::Clear() {
  FEntries.clear();
  FSerials.clear();
  FByName.clear();
  FUnmerged.clear();
  FRefused.clear();
}

// ---------------------------------------------------------------- the reader's operations

TProperties* THtmlReader::PushProperties(const std::string& TagName, const std::string& Class,
                                         const std::string& Id, const TProperties* InlineStyle,
                                         const char* PseudoClass) {
  std::unique_ptr<TProperties> entry = StyleStack.NewEntryInheriting(StyleStack.Top());
  CascadeStyle(*entry, TagName, Class, Id, InlineStyle, PseudoClass);
  // The key is what pops look for, whatever the cascade did.
  entry->KeyName = TagName;
  return PushEntry(std::move(entry));
}

TProperties* THtmlReader::PushEntry(std::unique_ptr<TProperties> Entry) {
  BuildAskedSection();
  TProperties* entry = Entry.get();
  if (StyleStack.Full()) {
    // The element's pop stays paired with this push, and its attributes go
    // into an entry of its own that nothing reads.
    StyleStack.NoteRefused(entry->KeyName);
    FRefusedEntry = std::move(Entry);
  } else {
    StyleStack.Push(std::move(Entry));
  }
  FLastPushed = entry;
  return entry;
}

TProperties* THtmlReader::PushedProp() const {
  return FLastPushed ? FLastPushed : TopProp();
}

void THtmlReader::PushLinkProperties(const std::string& TagName, const std::string& Class,
                                     const std::string& Id, const TProperties* InlineStyle) {
  PushProperties(TagName, Class, Id, InlineStyle, "link");
  for (const char* pseudo : {"hover", "visited"}) {
    const TStyleList* styles = DocumentStyles();
    TProperties* below = StyleStack.Top();
    if (!styles || !below || InlineStyle || styles->MayApplyTo(TagName, Class, Id, pseudo)) {
      PushProperties(TagName, Class, Id, InlineStyle, pseudo);
      continue;
    }
    // No rule gives this look anything of its own: it is the look below, the
    // one it would inherit everything from, under its own name.
    auto entry = std::make_unique<TProperties>(*below);
    entry->SlotAssigned.fill(false);
    entry->PseudoClass = pseudo;
    entry->KeyName = TagName;
    PushEntry(std::move(entry));
  }
}

void THtmlReader::PopTopProperties() {
  BuildAskedSection();
  FLastPushed = nullptr;
  if (StyleStack.Count() > 1) StyleStack.FreeAt(StyleStack.Count() - 1);
}

void THtmlReader::PopPropertiesFor(const std::string& TagName) {
  BuildAskedSection();
  FLastPushed = nullptr;
  StyleStack.PopFor(TagName);
}

int THtmlReader::PropStackLastIndex() const {
  return StyleStack.Count() - 1;
}

TProperties* THtmlReader::PropAt(int Index) const {
  if (Index < 0 || Index >= StyleStack.Count()) return nullptr;
  return StyleStack.Items(Index);
}

TProperties* THtmlReader::TopProp() const {
  return StyleStack.Top();
}

void THtmlReader::FreeAt(int Index) {
  BuildAskedSection();
  FLastPushed = nullptr;
  StyleStack.FreeAt(Index);
}

bool THtmlReader::InsideCenter() const {
  return StyleStack.IndexOfName("center") >= 1;
}

std::string THtmlReader::AlignAttribute() const {
  TAttribute* attr = nullptr;
  if (!TagAttributes || !TagAttributes->FindAttribute(symAlign, attr)) return {};
  std::string value = platform::LowerCase1251(attr->Value);
  if (value == "left" || value == "center" || value == "right") return value;
  return {};
}

void THtmlReader::ApplyAlignAttribute() {
  std::string align = AlignAttribute();
  if (TProperties* entry = PushedProp(); !align.empty() && entry != nullptr)
    entry->AssignOnce(TPropertyValue::Text(align), piTextAlign);
}
