// List items: their marker kind from the list and the style, the baseline of their
// first line, and the marker drawn beside it.
#include "html/document/list_item.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "html/document/image_obj.h"
#include "html/document/section_list.h"
#include "html/style/fonts.h"
#include "html/style/lengths.h"
#include "html/style/properties.h"
#include "platform/canvas.h"

namespace {

constexpr std::array<std::string_view, 20> RomanNumerals = {
    "i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
    "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};

uint8_t BulletForList(THtmlSymbol ListSymbol, bool Plain, char TypeChar, TListKind& Kind) {
  switch (ListSymbol) {
    case symOL:
      Kind = lkOrdered;
      switch (TypeChar) {
        case 'A':
          return lbUpperAlpha;
        case 'I':
          return lbUpperRoman;
        case 'a':
          return lbLowerAlpha;
        case 'i':
          return lbLowerRoman;
        default:
          return lbDecimal;
      }
    case symUL:
    case symDir:
    case symMenu:
    case symBlockQuote:
      Kind = lkUnordered;
      return Plain ? lbNone : lbCircle;
    case symDL:
      Kind = lkDefinition;
      return lbBlank;
    default:
      Kind = lkOrphan;
      return lbDisc;
  }
}

// Restores the document's first-baseline sink when the item's layout ends, also
// through an error, and hands the item's first baseline to an enclosing item that
// has none yet, so an item that starts with a nested list shows its marker there.
class TSinkScope {
 public:
  TSinkScope(TSectionList* Document, int* Own)
      : FDocument(Document), FOwn(Own), FOuter(Document ? Document->FirstBaselineSink : nullptr) {
    *FOwn = 0;
    if (FDocument) FDocument->FirstBaselineSink = FOwn;
  }
  ~TSinkScope() {
    if (!FDocument) return;
    FDocument->FirstBaselineSink = FOuter;
    if (FOuter && *FOuter == 0 && *FOwn > 0) *FOuter = *FOwn;
  }
  TSinkScope(const TSinkScope&) = delete;
  TSinkScope& operator=(const TSinkScope&) = delete;

 private:
  TSectionList* FDocument;
  int* FOwn;
  int* FOuter;
};

}  // namespace

std::string ListMarkerText(uint8_t BulletKind, int32_t Number) {
  std::string Text;
  switch (BulletKind) {
    case lbLowerAlpha:
    case lbUpperAlpha:
      if (Number < 1) break;
      Text = char((BulletKind == lbLowerAlpha ? 'a' : 'A') + std::min(Number - 1, 25));
      break;
    case lbLowerRoman:
    case lbUpperRoman:
      if (Number < 1) break;
      Text = RomanNumerals[size_t(std::min(Number, 20) - 1)];
      if (BulletKind == lbUpperRoman)
        std::transform(Text.begin(), Text.end(), Text.begin(), [](char C) { return char(C - 32); });
      break;
    case lbDecimal:
      break;
    default:
      return std::string();
  }
  if (Text.empty()) Text = std::to_string(Number);
  Text += '.';
  if (Text.size() > MaxMarkerLength) Text.resize(MaxMarkerLength);
  return Text;
}

// ---------------------------------------------------------------- creation

TBlockLI::TBlockLI(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell,
                   THtmlSymbol ListSymbol, bool Plain, char TypeChar, int32_t ANumber)
    : TBlock(ADocument, Style, AOwnerCell), Number(ANumber) {
  MarkerKind = BulletForList(ListSymbol, Plain, TypeChar, ListKind);
  if (ListKind == lkOrphan) {
    // The disc of an item outside any list sits in a margin of its own.
    const TPropertyValue& Left = BoxValues()[piMarginLeft];
    if (Left.IsInteger() && (Left.AsInteger() == UnsetLength || Left.AsInteger() == 0)) {
      // The values may be shared with other boxes: the item takes a copy of its own.
      TBoxValueArray Values = BoxValues();
      Values[piMarginLeft] = TPropertyValue::Integer(OrphanItemIndent);
      StyleValues = std::make_shared<const TBoxValueArray>(Values);
    }
  }
  if (Style) {
    // A list-style-type of the item, its own or inherited from the list, decides over
    // the list's TYPE and PLAIN.
    if (const uint8_t Bullet = Style->ListBulletKind(); Bullet != 0) MarkerKind = Bullet;
    MarkerFont = Style->BuildFont();
    if (const std::string Url = Style->ListBulletImage(); !Url.empty())
      MarkerPicture = std::make_unique<TImageObj>(ADocument, Url);
  } else {
    MarkerFont = std::make_unique<TMyFont>();
  }
}

TBlockLI::TBlockLI(TSectionList* ADocument, const TBlockLI& Source)
    : TBlock(ADocument, Source),
      ListKind(Source.ListKind),
      Number(Source.Number),
      MarkerKind(Source.MarkerKind),
      MarkerFont(std::make_unique<TMyFont>(*Source.MarkerFont)) {
  if (Source.MarkerPicture)
    MarkerPicture = std::make_unique<TImageObj>(ADocument, *Source.MarkerPicture);
}

TBlockLI::~TBlockLI() = default;

TSectionBase* TBlockLI::CreateDuplicate(TSectionList* ADocument) const {
  return new TBlockLI(ADocument, *this);
}

void TBlockLI::CollectHeldObjects(THeldObjects& Held) const {
  TBlock::CollectHeldObjects(Held);
  if (!MarkerPicture) return;
  Held.Named.push_back(MarkerPicture.get());
  Held.Images.push_back(MarkerPicture.get());
  if (const TGIFImage* Gif = MarkerPicture->Gif()) Held.Pictures.push_back(Gif);
}

bool TBlockLI::DropBottomMargin() {
  if (!TBlock::DropBottomMargin()) return false;
  ContentCell->DropLastBottomMargin();
  return true;
}

// ---------------------------------------------------------------- layout and painting

int TBlockLI::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int W, int H,
                            IndentManager* M, int& MaxWidth, int& Curs) {
  if (MarkerPicture) {
    MarkerPicture->ResolveSize(Document, Canvas, 100, nullptr);
    // A picture that cannot be shown leaves the item its marker kind.
    if (MarkerPicture->IsBroken()) MarkerPicture.reset();
  }
  TSinkScope Sink(Document, &FirstLineY);
  return TBlock::ComputeLayout(Canvas, X, Y, HorzRef, VertRef, W, H, M, MaxWidth, Curs);
}

int TBlockLI::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* M, int X, int HorzRef,
                           int VertRef) {
  const int Result = TBlock::PaintContent(Canvas, Clip, M, X, HorzRef, VertRef);
  if (FirstLineY <= 0 || !Document || Visibility == bvHidden) return Result;
  const int S = Document->ScrollTop;
  if (!PositionedInside && (PaintedBottom - S <= Clip.Top || PaintedTop - S >= Clip.Bottom))
    return Result;
  // The marker goes with an item moved from its place.
  const int MX = Position == bpRelative   ? X + LeftOffset
                 : Position == bpAbsolute ? HorzRef + LeftOffset
                                          : X;
  const int SY = FirstLineY - S;
  // On paper the marker goes on the page that prints its line: a line the page break
  // cut moved the break above itself, and a line of the previous page lies above the clip.
  if (Document->IsPrintCopy && (FirstLineY > Document->PageBreakY || SY < Clip.Top)) return Result;
  // A picture shows in every list; definition lists show no other marker.
  if (PaintPictureMarker(Canvas, MX, SY)) return Result;
  if (ListKind == lkNone || ListKind == lkDefinition) return Result;
  switch (MarkerKind) {
    case lbDecimal:
    case lbLowerAlpha:
    case lbLowerRoman:
    case lbUpperAlpha:
    case lbUpperRoman:
      PaintTextMarker(Canvas, MX, SY);
      break;
    case lbCircle:
    case lbDisc:
    case lbSquare:
      PaintShapeMarker(Canvas, MX, SY);
      break;
    default:
      break;
  }
  return Result;
}

bool TBlockLI::PaintPictureMarker(TCanvas* Canvas, int X, int SY) const {
  // An awaited picture, or pictures turned off, show the marker kind meanwhile.
  if (!MarkerPicture || MarkerPicture->IsAwaited() || !MarkerPicture->Picture() ||
      !Document->ImagesShown)
    return false;
  // The picture's bottom stands on the baseline.
  MarkerPicture->DrawImage(Canvas, X - 16, SY - MarkerPicture->ImageHeight);
  return true;
}

void TBlockLI::PaintTextMarker(TCanvas* Canvas, int X, int SY) const {
  const std::string Text = ListMarkerText(MarkerKind, Number);
  Canvas->SetFont(*MarkerFont);
  const int OldMode = Canvas->SetBkMode(TRANSPARENT);
  const unsigned OldAlign = Canvas->SetTextAlign(TA_BASELINE);
  const int Width = Canvas->TextWidth(Text);
  Canvas->ExtTextOut(X - MarkerGap - Width, SY, 0, nullptr, Text);
  Canvas->SetTextAlign(OldAlign);
  Canvas->SetBkMode(OldMode);
}

void TBlockLI::PaintShapeMarker(TCanvas* Canvas, int X, int SY) const {
  TPen* Pen = Canvas->Pen();
  TBrush* Brush = Canvas->Brush();
  const TPen SavedPen = *Pen;
  const TBrush SavedBrush = *Brush;
  const TColor Colour = MarkerFont->Color();
  Pen->Color = Colour;
  Pen->Style = psSolid;
  Brush->Color = Colour;
  Brush->Style = bsSolid;
  switch (MarkerKind) {
    case lbCircle:
      Brush->Style = bsClear;
      Canvas->Ellipse(X - 16, SY - 7, X - 9, SY);
      break;
    case lbDisc:
      if (ListKind == lkOrphan)
        Canvas->Ellipse(X, SY - 6, X + 5, SY - 1);
      else
        Canvas->Ellipse(X - 15, SY - 6, X - 10, SY - 1);
      break;
    default:
      Canvas->Rectangle(X - 15, SY - 6, X - 10, SY - 1);
      break;
  }
  Pen->Color = SavedPen.Color;
  Pen->Style = SavedPen.Style;
  Brush->Color = SavedBrush.Color;
  Brush->Style = SavedBrush.Style;
}
