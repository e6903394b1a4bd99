// The reader's building steps: how the element handlers add sections and
// blocks to the document, and what they ask of the document and the host.
#include <algorithm>

#include "html/core/path_helpers.h"
#include "html/document/block.h"
#include "html/document/id_names.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/style_list.h"
#include "html/document/form_controls.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/memory_stream.h"

namespace {

// Largest linked style sheet read.
constexpr std::uint64_t MaxSheetBytes = 4 * 1024 * 1024;

// The open elements with a new entry on top, for descendant rules.
class TPendingStackView : public TStyleStackView {
 public:
  TPendingStackView(const TPropStack& Stack, const TProperties& Entry)
      : FStack(Stack), FEntry(Entry) {}
  int PropStackLastIndex() const override { return FStack.Count(); }
  const TProperties* PropAt(int Index) const override {
    return Index < FStack.Count() ? FStack.Items(Index) : &FEntry;
  }

 private:
  const TPropStack& FStack;
  const TProperties& FEntry;
};

}  // namespace

void THtmlReader::CascadeStyle(TProperties& Entry, const std::string& TagName,
                               const std::string& Class, const std::string& Id,
                               const TProperties* InlineStyle, const char* PseudoClass) const {
  if (DocList == nullptr || !DocList->Styles) return;
  TPendingStackView stack(StyleStack, Entry);
  DocList->Styles->ApplyCascade(Entry, TagName, Class, Id, PseudoClass ? PseudoClass : "",
                                InlineStyle, &stack);
}

std::string THtmlReader::TagClass() const {
  return TagAttributes ? TagAttributes->ClassValue() : std::string();
}
std::string THtmlReader::TagId() const {
  return TagAttributes ? TagAttributes->IdValue() : std::string();
}
const TProperties* THtmlReader::TagInlineStyle() {
  return TagAttributes ? TagAttributes->ParseStyleAttribute() : nullptr;
}

void THtmlReader::FinishSection() {
  // A section never built holds nothing: the cell would drop it.
  SectionAsked = false;
  TSection* section = CurSection;
  CurSection = nullptr;
  if (section != nullptr && CurCell != nullptr) CurCell->AddSection(section);
}

void THtmlReader::StartSection(TAttributeList* Attributes) {
  FinishSection();
  if (Attributes == nullptr && (!CurUrlTarget || CurUrlTarget->Url.empty())) {
    SectionAsked = true;
    return;
  }
  CurSection = new TSection(DocList, Attributes, TopProp(), CurUrlTarget.get(), CurCell);
  CurSection->NoWrapMode = NoWrapMode;
}

void THtmlReader::BuildAskedSection() {
  if (!SectionAsked) return;
  SectionAsked = false;
  CurSection = new TSection(DocList, nullptr, TopProp(), CurUrlTarget.get(), CurCell);
  CurSection->NoWrapMode = NoWrapMode;
}

TSection* THtmlReader::OpenSection() {
  BuildAskedSection();
  return CurSection;
}

void THtmlReader::AppendTextRun(TokenObj& Token) {
  // A new section drops a single leading blank: the blank between two blocks
  // leaves the section it would open unbuilt.
  if (SectionAsked && !NoWrapMode && (Token.Text.empty() || Token.Text == " ")) return;
  if (TSection* section = OpenSection()) section->AppendTextRun(Token);
}

void THtmlReader::DropOpenSection() {
  SectionAsked = false;
  TSection* section = CurSection;
  CurSection = nullptr;
  if (section == nullptr) return;
  section->ReleaseLinkFonts();
  if (DocList != nullptr) DocList->ForgetSection(section);
  delete section;
}

TCellBasic* THtmlReader::OpenBlock() {
  TCellBasic* holder = CurCell;
  if (holder == nullptr) return holder;
  auto* block = new TBlock(DocList, TopProp(), holder);
  holder->AddSection(block);
  CurCell = block->ContentCell.get();
  return holder;
}

void THtmlReader::DropLastBottomMargin(TCellBasic* Cell) {
  if (Cell != nullptr) Cell->DropLastBottomMargin();
}

void THtmlReader::SetNoWrapMode(bool On) {
  if (TSection* section = OpenSection()) section->NoWrapMode = On;
  NoWrapMode = On;
}

void THtmlReader::SetSubSupState(TScriptShift State) {
  if (TSection* section = OpenSection()) section->SubSupState = State;
}

void THtmlReader::MakeInitialBodyBlock() {
  DocBodyBlock = nullptr;
  CurCell = FBodyCell = DocList;
  if (DocList == nullptr) return;
  // A body block from the start: a page without BODY places its absolute boxes
  // against the page as one with BODY does.
  DocBodyBlock = new TBodyBlock(DocList, TopProp(), DocList);
  DocList->AddSection(DocBodyBlock);
  CurCell = DocBodyBlock->ContentCell.get();
  FBodyCell = CurCell;
}

void THtmlReader::ReplaceBodyBlock() {
  if (DocBodyBlock == nullptr) return;
  TCellBasic* holder = DocBodyBlock->OwnerCell;
  const int index = holder->IndexOf(DocBodyBlock);
  if (index >= 0) holder->Delete(index);
  DocList->ForgetSection(DocBodyBlock);
  delete DocBodyBlock;
  DocBodyBlock = new TBodyBlock(DocList, TopProp(), holder);
  holder->AddSection(DocBodyBlock);
  CurCell = DocBodyBlock->ContentCell.get();
  FBodyCell = CurCell;
}

bool THtmlReader::InHeadState() const {
  return FBodyCell != nullptr && FBodyCell->Count() == 0 && StyleStack.Count() == 1;
}

void THtmlReader::PushBottomEntry() {
  auto bottom = std::make_unique<TProperties>();
  if (DocList != nullptr && DocList->Styles && DocList->Styles->DefaultProps != nullptr)
    bottom->CopyAsDefault(*DocList->Styles->DefaultProps);
  else
    bottom->KeyName = "default";
  StyleStack.Push(std::move(bottom));
}

TStyleList* THtmlReader::DocumentStyles() const {
  return DocList != nullptr ? DocList->Styles.get() : nullptr;
}

void THtmlReader::IdAttributeRead(const std::string& Name, int Pos) {
  if (DocList != nullptr && DocList->Names) DocList->Names->AddPositionName(Name, Pos);
}

void THtmlReader::SetDocumentBackground(const std::string& ImageName, bool HasColor, TColor Color) {
  if (DocList == nullptr) return;
  if (!ImageName.empty()) DocList->SetBackgroundImageName(ImageName);
  if (HasColor) DocList->SetBackgroundColor(Color);
}

void THtmlReader::NoteHoverColorGiven() {
  if (DocList != nullptr) DocList->HoverLinksActive = true;
}

bool THtmlReader::LoadLinkedSheet(const std::string& Href, std::string& Text,
                                  std::string& BasePath) {
  TMemoryStream* stream = nullptr;
  if (FHost->StreamRequest(Href, stream)) {
    // The host keeps the stream it hands out; the sheet is copied from it.
    if (stream == nullptr || stream->Size() <= 0 || stream->Memory() == nullptr) return false;
    const auto size =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(stream->Size()), MaxSheetBytes);
    Text.assign(reinterpret_cast<const char*>(stream->Memory()), static_cast<std::size_t>(size));
    BasePath.clear();
    return true;
  }
  const std::string fileName = FHost->ResolveFileName(Href);
  // A drive or network name leads out of the book: never read.
  if (fileName.empty() || platform::IsDriveOrUncPath(fileName)) return false;
  if (!platform::ReadFileBytes(fileName, MaxSheetBytes, Text)) return false;
  // The sheet's folder as the page names it: its url() names then resolve as the
  // page's own references do, against the page's folder.
  BasePath = ExtractFilePath(TrimBlanks(Href));
  return true;
}

void THtmlReader::BeginForm() {
  DocList->CurrentForm = new ThtmlForm(DocList, TagAttributes.get());
}

void THtmlReader::EndForm() {
  DocList->CurrentForm = nullptr;
}
