#include "html/reader/document_building.h"

#include <algorithm>

#include "html/document/id_names.h"
#include "html/core/url_target.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/html_chars.h"
#include "html/reader/html_tokens.h"
#include "html/reader/style_stack.h"
#include "html/style/style_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/control.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/memory_stream.h"

TSectionList* DocList = nullptr;
TCellBasic* CurCell = nullptr;
TSection* CurSection = nullptr;
TBlock* DocBodyBlock = nullptr;
TUrlTarget* CurUrlTarget = nullptr;
bool InLink = false;
int BaseFontLevel = 3;
int NestingDepth = 0;

namespace {

// Largest linked style sheet read.
constexpr std::uint64_t MaxSheetBytes = 4 * 1024 * 1024;

// The content cell of the body block: the head state lasts while it is empty.
TCellBasic* BodyCell = nullptr;

// The open elements with a new entry on top, for descendant rules.
class TPendingStackView : public TStyleStackView {
 public:
  explicit TPendingStackView(const TProperties& Entry) : FEntry(Entry) {}
  int PropStackLastIndex() const override { return StyleStack.Count(); }
  const TProperties* PropAt(int Index) const override {
    return Index < StyleStack.Count() ? StyleStack.Items(Index) : &FEntry;
  }

 private:
  const TProperties& FEntry;
};

}  // namespace

void CascadeStyle(TProperties& Entry, const std::string& TagName, const std::string& Class,
                  const std::string& Id, const TProperties* InlineStyle, const char* PseudoClass) {
  if (DocList == nullptr || !DocList->Styles) return;
  TPendingStackView stack(Entry);
  DocList->Styles->ApplyCascade(Entry, TagName, Class, Id, PseudoClass ? PseudoClass : "",
                                InlineStyle, &stack);
}

std::string TagClass() {
  return TagAttributes ? TagAttributes->ClassValue() : std::string();
}
std::string TagId() {
  return TagAttributes ? TagAttributes->IdValue() : std::string();
}
const TProperties* TagInlineStyle() {
  return TagAttributes ? TagAttributes->ParseStyleAttribute() : nullptr;
}

void FinishSection() {
  TSection* section = CurSection;
  CurSection = nullptr;
  if (section != nullptr && CurCell != nullptr) CurCell->AddSection(section);
}

void StartSection(TAttributeList* Attributes) {
  FinishSection();
  CurSection = new TSection(DocList, Attributes, TopProp(), CurUrlTarget, CurCell);
}

void StartPreformattedSection() {
  // Plain text reads into ordinary sections until the preformatted kind is in.
  StartSection(nullptr);
}

void AppendTextRun(const TokenObj& Token) {
  if (CurSection == nullptr) return;
  TokenObj run = Token;
  CurSection->AppendTextRun(run);
}

void DropOpenSection() {
  TSection* section = CurSection;
  CurSection = nullptr;
  if (section == nullptr) return;
  section->ReleaseLinkFonts();
  if (DocList != nullptr) DocList->ForgetSection(section);
  delete section;
}

TCellBasic* OpenBlock() {
  // Blocks are not built yet: their content goes into the holding cell.
  return CurCell;
}

void DropLastBottomMargin(TCellBasic* Cell) {
  if (Cell != nullptr) Cell->DropLastBottomMargin();
}

void MakeInitialBodyBlock() {
  DocBodyBlock = nullptr;
  CurCell = DocList;
  BodyCell = CurCell;
}

void ReplaceBodyBlock() {
  // Until body blocks are built, the body's content goes into the document.
  CurCell = BodyCell;
}

bool InHeadState() {
  return BodyCell != nullptr && BodyCell->Count() == 0 && StyleStack.Count() == 1;
}

void PushBottomEntry() {
  auto bottom = std::make_unique<TProperties>();
  if (DocList != nullptr && DocList->Styles && DocList->Styles->DefaultProps != nullptr)
    bottom->CopyAsDefault(*DocList->Styles->DefaultProps);
  else
    bottom->KeyName = "default";
  StyleStack.Push(std::move(bottom));
}

TStyleList* DocumentStyles() {
  return DocList != nullptr ? DocList->Styles.get() : nullptr;
}

void RegisterIdName(const std::string& Name, int Pos) {
  if (DocList != nullptr && DocList->Names) DocList->Names->AddPositionName(Name, Pos);
}

TObject* DocumentViewer() {
  return DocList != nullptr ? DocList->Viewer : nullptr;
}

namespace {

TPageViewer* OwningViewer() {
  return DocList != nullptr ? dynamic_cast<TPageViewer*>(DocList->Viewer) : nullptr;
}

}  // namespace

bool SenderIsViewer() {
  // A document without an owner (one made for a test) reads as the viewer's would.
  return Sender == nullptr || OwningViewer() != nullptr;
}

// Without a viewer, the viewer's own defaults.
int ViewerMarginWidth() {
  return OwningViewer() ? OwningViewer()->MarginWidth() : 10;
}
int ViewerMarginHeight() {
  return OwningViewer() ? OwningViewer()->MarginHeight() : 5;
}

void SetDocumentBackground(const std::string& ImageName, bool HasColor, TColor Color) {
  if (DocList == nullptr) return;
  if (!ImageName.empty()) {
    DocList->BackgroundPicture = nullptr;
    DocList->BackgroundImageName = ImageName;
    DocList->BackgroundFetched = false;
  }
  if (HasColor) DocList->SetBackgroundColor(Color);
}

void NoteHoverColorGiven() {
  if (DocList != nullptr) DocList->HoverLinksActive = true;
}

bool LoadLinkedSheet(const std::string& Href, std::string& Text, std::string& BasePath) {
  TPageViewer* viewer = OwningViewer();
  if (viewer != nullptr && viewer->OnhtStreamRequest) {
    // The handler keeps the stream it hands out; the sheet is copied from it.
    TMemoryStream* stream = nullptr;
    viewer->OnhtStreamRequest(viewer, Href, stream);
    if (stream == nullptr || stream->Size() <= 0 || stream->Memory() == nullptr) return false;
    const auto size =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(stream->Size()), MaxSheetBytes);
    Text.assign(reinterpret_cast<const char*>(stream->Memory()), static_cast<std::size_t>(size));
    BasePath.clear();
    return true;
  }
  const std::string fileName = viewer ? viewer->ResolveFileName(Href) : Href;
  if (!platform::ReadFileBytes(fileName, MaxSheetBytes, Text)) return false;
  BasePath = ExtractFilePath(fileName);
  return true;
}

void BeginForm() {}
void EndForm() {}

bool HasScriptHandler() {
  return DocList != nullptr && DocList->OnScript != nullptr;
}

void CallScriptHandler(const std::string& Name, const std::string& Language, std::string Script) {
  DocList->OnScript(Sender, Name, Language, Script);
}

void ClearBuildingState() {
  DocList = nullptr;
  CurCell = nullptr;
  CurSection = nullptr;
  DocBodyBlock = nullptr;
  BodyCell = nullptr;
  NestingDepth = 0;
}
