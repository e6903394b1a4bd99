/*
 * Builds a panel from an element's attributes, lets the host change it through OnPanelCreate, and
 * only then reads back the size that layout uses. Painting code places the panel with PlacePanel
 * or draws a box with PrintPanelPlaceholder. A panel made from attributes joins the document's
 * Panels list and leaves it on destruction, while a copy made for another document keeps a null
 * Document and so takes no part in the list or the host's events.
 */
#include "html/document/panel_obj.h"

#include <cctype>

#include "html/core/attributes.h"
#include "html/core/draw_helpers.h"
#include "html/core/html_symbols.h"
#include "html/document/document_host.h"
#include "html/document/section_list.h"
#include "platform/canvas.h"

namespace {

constexpr int DefaultPanelWidth = 30;
constexpr int DefaultPanelHeight = 20;
// The ALT text of a printed panel stands this far inside its box.
constexpr int PlaceholderInset = 15;

// Accepts "map_1" but not "1map", "a-b" or an empty name. The casts matter: a negative char passed
// to the ctype functions is undefined behaviour.
bool IsIdentifier(const std::string& Name) {
  if (Name.empty() || std::isdigit(static_cast<unsigned char>(Name[0]))) return false;
  for (char C : Name)
    if (!(std::isalnum(static_cast<unsigned char>(C)) || C == '_')) return false;
  return true;
}

// A component name must be an identifier that no other panel of the surface holds.
bool NameIsFree(TSectionList* Document, const std::string& Name) {
  if (!IsIdentifier(Name)) return false;
  if (Document && Document->Panels)
    for (TPanelObj* Other : *Document->Panels)
      if (Other->Panel && Other->Panel->Name == Name) return false;
  return true;
}

}  // namespace

TPanelObj::TPanelObj(TSectionList* document, int position, TAttributeList* attributes,
                     TCellBasic* /*cell*/)
    : Document(document) {
  TextPosition = position;
  TWinControl* Surface = document && document->Host ? document->Host->ControlParent() : nullptr;
  Panel = std::make_unique<ThvPanel>(Surface);
  // The place is provisional until PlacePanel sets one; the size stands unless WIDTH, HEIGHT or
  // the host changes it.
  Panel->SetBounds(HiddenControlTop, HiddenControlTop, DefaultPanelWidth, DefaultPanelHeight);
  Panel->SetBevelOuter(bvNone);
  Panel->SetBorderStyle(bsSingle);
  Panel->SetColor(clWhite);
  Panel->SetCtl3D(false);
  Alignment = ABottom;
  LeftSpace = FloatSpace;
  std::string Name, Src, Type;
  if (attributes)
    for (TAttribute* A : *attributes) {
      switch (A->Symbol) {
        case symName:
          Name = A->Value;
          // A name that is malformed or already taken leaves Panel->Name empty, yet the host still
          // receives the NAME as written, through the local Name.
          if (NameIsFree(document, Name)) Panel->Name = Name;
          break;
        case symSrc:
          Src = A->Value;
          break;
        case symType:
          Type = A->Value;
          break;
        case symAlt:
          AltText = A->Value;
          break;
        case symAlign:
          ParseObjectAlign(A->Value, Alignment);
          break;
        case symWidth:
          Panel->SetWidth(ObjectSize(A->IntValue));
          break;
        case symHeight:
          Panel->SetHeight(ObjectSize(A->IntValue));
          break;
        case symHSpace:
          LeftSpace = ObjectSpace(A->IntValue);
          break;
        case symVSpace:
          TopSpace = ObjectSpace(A->IntValue);
          break;
        default:
          break;
      }
    }
  // HSPACE and VSPACE each set one side in the loop; the opposite sides are matched here, after
  // all attributes are read.
  RightSpace = LeftSpace;
  BottomSpace = TopSpace;
  Panel->SetCaption("");
  if (document && document->OnPanelCreate)
    document->OnPanelCreate(document->Host ? document->Host->EventSender() : nullptr, Name, Type,
                            Src, Panel.get());
  // Read after the host had its say: a size its handler set is the size laid out.
  ObjectWidth = ObjectSize(Panel->Width());
  ObjectHeight = ObjectSize(Panel->Height());
  if (document && document->Panels) document->Panels->Add(this);
}

// Document is left null, which keeps the destructor from calling OnPanelDestroy for a panel the
// host was never given. Size, colour and shown flag are taken from the source as they stand now,
// including what the host changed; the component name is not.
TPanelObj::TPanelObj(TSectionList* document, const TPanelObj& source)
    : TFloatingObj(source), AltText(source.AltText) {
  TWinControl* Surface = document && document->Host ? document->Host->ControlParent() : nullptr;
  Panel = std::make_unique<ThvPanel>();
  if (source.Panel) {
    Panel->SetBounds(source.Panel->Left(), source.Panel->Top(), source.Panel->Width(),
                     source.Panel->Height());
    Panel->ShownFlag = source.Panel->ShownFlag;
    Panel->SetColor(source.Panel->Color());
  }
  Panel->SetVisible(false);
  Panel->SetParent(Surface);
}

// The host is told while the panel still exists, so the reset must stay last.
TPanelObj::~TPanelObj() {
  if (Document) {
    if (Document->Panels) Document->Panels->Remove(this);
    if (Document->OnPanelDestroy)
      Document->OnPanelDestroy(Document->Host ? Document->Host->EventSender() : nullptr,
                               Panel.get());
  }
  Panel.reset();
}

void TPanelObj::PlacePanel(int x, int y) {
  if (!Panel) return;
  if (x != Panel->Left() || y != Panel->Top()) {
    Panel->SetBounds(x, y, Panel->Width(), Panel->Height());
    ++PanelMoves;
  }
  // Set even when the place is unchanged, because HidePanel may have hidden the panel since the
  // last painting.
  Panel->SetVisible(Panel->ShownFlag);
}

void TPanelObj::HidePanel() {
  if (Panel) Panel->Hide();
}

void TPanelObj::PrintPanelPlaceholder(TCanvas* canvas, int x, int y) {
  // Also false when there is no panel, which guards the Panel->Color() call below.
  if (!ShownFlag()) return;
  // The canvas is shared with the rest of the painting, so each pen and brush setting changed here
  // is put back at the end.
  const TBrushStyle OldStyle = canvas->Brush()->Style;
  const TColor OldBrush = canvas->Brush()->Color;
  const TColor OldPen = canvas->Pen()->Color;
  canvas->Pen()->Color = clBlack;
  canvas->Brush()->Color = Panel->Color();
  canvas->Brush()->Style = bsSolid;
  canvas->Rectangle(x, y, x + ObjectWidth, y + ObjectHeight);
  DrawWrappedText(canvas, x + PlaceholderInset, y + PlaceholderInset,
                  x + ObjectWidth - PlaceholderInset, y + ObjectHeight - PlaceholderInset, AltText);
  canvas->Brush()->Color = OldBrush;
  canvas->Brush()->Style = OldStyle;
  canvas->Pen()->Color = OldPen;
}
