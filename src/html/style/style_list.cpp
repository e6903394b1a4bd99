/*
 * Keeps style entries sorted by selector key, each beside its key split into parts.
 * SetRuleProperty finds or creates the entry for a key and stores one declaration in it. Find
 * relies on the sorted order and AddObject preserves it, so entries must be inserted through
 * AddObject.
 */
#include "html/style/style_list.h"

#include <algorithm>

#include "html/style/style_text.h"
#include "platform/code_page.h"

TStyleList::TStyleList(TSectionList* ADocument) : OwnerDocument(ADocument) {}

TStyleList::~TStyleList() {
  Clear();
}

// On a miss, Index is the place where Key would have to be inserted, which AddObject uses. Among
// equal keys it is the first.
bool TStyleList::Find(std::string_view Key, int& Index) const {
  auto At = std::lower_bound(Items.begin(), Items.end(), Key, [](const auto& Item, auto K) {
    return platform::CompareText1251(Item->Key, K) < 0;
  });
  Index = static_cast<int>(At - Items.begin());
  return At != Items.end() && platform::CompareText1251((*At)->Key, Key) == 0;
}

// An equal key is not replaced: the new entry goes in front of it, and Find then returns the new
// one. Indexes at or after the insertion point shift by one.
int TStyleList::AddObject(const std::string& Key, std::unique_ptr<TProperties> Entry) {
  int Index;
  Find(Key, Index);
  Entry->KeyName = Key;
  FPlans.clear();
  Items.insert(Items.begin() + Index,
               std::make_unique<TItem>(TItem{Key, std::move(Entry), SplitSelectorKey(Key)}));
  return Index;
}

void TStyleList::Clear() {
  Items.clear();
  FPlans.clear();
  RuleCounter = 10;
  DefaultProps = nullptr;
}

// Counting from 10 gives two-digit numbers up to 99, which sort as text in numeric order. At
// INT32_MAX the counter stays put instead of overflowing.
std::string TStyleList::NextRuleNumber() {
  std::string Text = std::to_string(RuleCounter);
  if (RuleCounter < INT32_MAX) ++RuleCounter;
  return Text;
}

// The returned pointer stays valid while later insertions move the list's items, because the entry
// itself lives on the heap; Clear ends its life.
TProperties* TStyleList::AddCopy(const std::string& Key, const TProperties& Source) {
  auto Copy = std::make_unique<TProperties>();
  Copy->CopyFrom(Source);
  TProperties* Result = Copy.get();
  AddObject(Key, std::move(Copy));
  return Result;
}

void TStyleList::SetRuleProperty(const std::string& Key, std::string_view PropertyName,
                                 std::string_view Value) {
  int PropIndex;
  if (!FindCssPropertyIndex(PropertyName, PropIndex)) return;
  int Index;
  std::unique_ptr<TProperties> NewRule;
  TProperties* Rule;
  if (Find(Key, Index)) {
    Rule = Objects(Index);
  } else {
    // A new rule stays outside the list until its value is stored; AddObject then gives it its
    // key.
    NewRule = std::make_unique<TProperties>();
    Rule = NewRule.get();
  }
  auto& Slots = Rule->Slots;
  switch (PropIndex) {
    case piColor: {
      TColor Color;
      // An unreadable text colour leaves the slot unchanged, unlike in an inline declaration.
      if (ParseColor(Value, false, Color)) {
        Slots[piColor] = TPropertyValue::Integer(static_cast<int32_t>(Color));
        if (HoverLinksSwitch && Key.find(":hover") != std::string::npos &&
            Key.find(":link") == std::string::npos && Key.find(":visited") == std::string::npos)
          *HoverLinksSwitch = true;
      }
      break;
    }
    case piBackgroundColor:
    case piBorderColor: {
      TColor Color;
      if (!ParseColor(Value, false, Color)) Color = clNone;
      Slots[PropIndex] = TPropertyValue::Integer(static_cast<int32_t>(Color));
      break;
    }
    default:
      Rule->StoreNonColorValue(PropIndex, Value);
      break;
  }
  if (NewRule) AddObject(Key, std::move(NewRule));
}

// "p 110div.note:hover" gives the tag p, then the tag div with class note and pseudo hover; the
// count 1 and rule number 10 are dropped.
std::vector<TSelectorPart> SplitSelectorKey(std::string_view Key) {
  std::vector<std::string_view> Texts;
  std::string_view K = Key;
  size_t Blank;
  // At most ten parts result; the tenth keeps any remaining text, blanks included.
  while ((Blank = K.find(' ')) != std::string_view::npos && Texts.size() < 9) {
    Texts.push_back(K.substr(0, Blank));
    K = TrimBlanksView(K.substr(Blank + 1));
  }
  Texts.push_back(K);
  // The second part starts with the ancestor count and the rule number.
  if (Texts.size() >= 2 && !Texts[1].empty()) {
    std::string_view& Second = Texts[1];
    Second.remove_prefix(1);
    while (!Second.empty() && Second.front() >= '0' && Second.front() <= '9')
      Second.remove_prefix(1);
  }
  std::vector<TSelectorPart> Parts;
  Parts.reserve(Texts.size());
  for (std::string_view T : Texts) {
    TSelectorPart Part;
    // The cuts run from the back, so a part must be written as tag, class, id, pseudo.
    size_t Colon = T.find(':');
    if (Colon != std::string_view::npos) {
      Part.Pseudo = T.substr(Colon + 1);
      T = T.substr(0, Colon);
    }
    size_t Hash = T.find('#');
    if (Hash != std::string_view::npos) {
      Part.Id = T.substr(Hash + 1);
      T = T.substr(0, Hash);
    }
    size_t Dot = T.find('.');
    if (Dot != std::string_view::npos) {
      Part.Class = T.substr(Dot + 1);
      T = T.substr(0, Dot);
    }
    Part.Tag = T;
    Parts.push_back(std::move(Part));
  }
  return Parts;
}
