/*
 * Draws the rule of an HR element and sizes the box that holds it. The constructor settles
 * thickness, colour and alignment from the attributes first and the style second.
 * ResolveContentWidth then turns the box's slots into a width and a left margin, and may replace
 * the rule's thickness, so it has to run before the rule is laid out. ComputeLayout stores the
 * position, width and offset that PaintContent reads, and painting before it draws nothing because
 * the width is still 0.
 */
#include "html/document/horizontal_rule.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "html/core/attributes.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/style/colors.h"
#include "html/style/properties.h"
#include "html/style/style_text.h"
#include "platform/canvas.h"
#include "platform/memory_stream.h"

namespace {

constexpr std::size_t MaxAlignLength = 10;
// Box slots that hold AutoLength count as 0 where the rule is sized.
int OrZero(int V) {
  return V == AutoLength ? 0 : V;
}

// Unknown text returns Current, so a bad value keeps the alignment found earlier. The ALIGN
// attribute is read without "center"; the style's text alignment is read with it.
TRuleAlign AlignFromText(const std::string& Text, TRuleAlign Current, bool CenterToo) {
  if (Text == "left") return raLeft;
  if (Text == "right") return raRight;
  if (CenterToo && Text == "center") return raCenter;
  return Current;
}

}  // namespace

THorzLine::THorzLine(TSectionList* ADocument, TAttributeList* Attributes, TProperties* Style)
    : TSectionBase(ADocument) {
  if (Attributes) {
    for (TAttribute* A : *Attributes) {
      switch (A->Symbol) {
        case symSize:
          // A size out of range is ignored, not clamped: SIZE=50 leaves the default of 2.
          if (A->IntValue >= 1 && A->IntValue <= MaxRuleThickness) RuleThickness = A->IntValue;
          break;
        case symWidth:
          if (A->IntValue > 0 && Style) {
            // A percentage goes to the style as text, such as "50%", so that it stays relative;
            // one above 100 is dropped.
            if (A->Value.find('%') != std::string::npos) {
              if (A->IntValue <= 100)
                Style->AssignOnce(TPropertyValue::Text(std::to_string(A->IntValue) + "%"), piWidth);
            } else {
              Style->AssignOnce(TPropertyValue::Integer(A->IntValue), piWidth);
            }
          }
          break;
        case symColor: {
          TColor Color = clNone;
          // Text that is no colour leaves both the rule and the style as they were.
          if (ParseColor(A->Value, false, Color)) {
            RuleColor = Color;
            if (Style) Style->AssignOnce(TPropertyValue::Integer(int32_t(Color)), piColor);
          }
          break;
        }
        case symAlign:
          RuleAlign =
              AlignFromText(LowerAscii(A->Value.substr(0, MaxAlignLength)), RuleAlign, false);
          break;
        case symNoShade:
          NoShade = true;
          break;
        default:
          break;
      }
    }
  }
  if (!Style) return;
  // The height slot is offered the thickness even without a SIZE attribute, since the box later
  // takes the rule's thickness from that slot.
  Style->AssignOnce(TPropertyValue::Integer(RuleThickness), piHeight);
  // Read back after COLOR was offered to the style, so a colour the page set itself wins over the
  // attribute.
  if (const TColor Own = Style->OwnTextColor(); Own != clNone) RuleColor = Own;
  const TPropertyValue& Align = Style->Slots[piTextAlign];
  if (Style->SlotAssigned[piTextAlign] && Align.IsText())
    RuleAlign = AlignFromText(Align.AsText(), RuleAlign, true);
}

// Only the look is copied. Width, left edge and offset start at 0 until the copy gets its own
// layout.
THorzLine::THorzLine(TSectionList* ADocument, const THorzLine& Source)
    : TSectionBase(ADocument, Source),
      RuleThickness(Source.RuleThickness),
      RuleColor(Source.RuleColor),
      RuleAlign(Source.RuleAlign),
      NoShade(Source.NoShade) {}

TSectionBase* THorzLine::CreateDuplicate(TSectionList* ADocument) const {
  return new THorzLine(ADocument, *this);
}

void THorzLine::CopySelection() {
  // In copied text a rule becomes one line break.
  if (Document && Document->CopyStream) Document->CopyStream->Write("\r\n", 2);
}

int THorzLine::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width,
                             int Height, IndentManager* Indents, int& MaxWidth, int& Curs) {
  LayoutY = TopY = PaintTop = Y;
  FirstPos = Curs;
  const int LeftEdge = Indents ? Indents->LeftEdgeAt(Y) : X;
  const int RightEdge = Indents ? Indents->RightEdgeAt(Y) : X + Width;
  // With X 10, Width 200 and edges at 40 and 180, the rule starts at 40, is min(170, 140) = 140
  // wide and gets an offset of 30.
  RuleLeft = std::max(X, LeftEdge);
  // Floats on both sides may leave no room at all, never less.
  RuleWidth = std::max(0, std::min(X + Width - RuleLeft, RightEdge - RuleLeft));
  FOffset = RuleLeft - X;
  MaxWidth = RuleWidth;
  FlowHeight = ExtentHeight = RuleThickness;
  BottomY = PaintBottom = Y + RuleThickness;
  return RuleThickness;
}

int THorzLine::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X,
                            int HorzRef, int VertRef) {
  // The bottom in document coordinates, returned on every path, also when nothing is drawn.
  const int Result = LayoutY + FlowHeight;
  TSectionList* Doc = Document;
  if (!Doc || !Canvas) return Result;
  const int Y = LayoutY - Doc->ScrollTop;
  if (Y + FlowHeight < Clip.Top || Y >= Clip.Bottom) return Result;
  // On a printed page, a rule that starts at or below the page break is left out here.
  if (Doc->IsPrintCopy && Doc->PageBreakY <= LayoutY) return Result;
  if (RuleWidth <= 0 || RuleThickness <= 0) return Result;
  const int Left = X + FOffset;
  // Right and Bottom are the last pixels inside the rule, as the line drawing needs; the fill adds
  // the one back.
  const int Right = Left + RuleWidth - 1;
  const int Bottom = Y + RuleThickness - 1;
  if (RuleColor != clNone) {
    Canvas->Brush()->Color = TColor(RuleColor | PaletteRgbFlag);
    Canvas->Brush()->Style = bsSolid;
    Canvas->FillRect(TRect{Left, Y, Right + 1, Y + RuleThickness});
    return Result;
  }
  const TColor Background = Doc->BackgroundColor;
  // Paper counts as light. On a light background the right and bottom edges are silver, otherwise
  // the button highlight colour.
  const bool Light = Doc->IsPrintCopy || (Background & 0xFFFFFF) == 0xFFFFFF ||
                     (Background == clWindow && (ColorToRGB(clWindow) & 0xFFFFFF) == 0xFFFFFF);
  // A device with one bit per pixel cannot show the two shades, so the frame is drawn in black.
  const bool Plain = NoShade || (Doc->IsPrintCopy && Canvas->GetDeviceCaps(BITSPIXEL) == 1 &&
                                 Canvas->GetDeviceCaps(PLANES) == 1);
  TPen* Pen = Canvas->Pen();
  const TColor OldColor = Pen->Color;
  const int OldWidth = Pen->Width;
  Pen->Width = 1;
  Pen->Color = Plain ? clBlack : clBtnShadow;
  // The pen goes up the left side and along the top, changes colour at the top right corner, then
  // goes down and back. The second pair of lines starts where the first ended, so the order
  // matters.
  Canvas->MoveTo(Left, Bottom);
  Canvas->LineTo(Left, Y);
  Canvas->LineTo(Right, Y);
  Pen->Color = Plain ? clBlack : Light ? clSilver : clBtnHighlight;
  Canvas->LineTo(Right, Bottom);
  Canvas->LineTo(Left, Bottom);
  Pen->Color = OldColor;
  Pen->Width = OldWidth;
  return Result;
}

THRBlock::THRBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell)
    : TBlock(ADocument, Style, AOwnerCell) {}

// Rule stays null in the copy, because Source's rule belongs to Source's cell.
THRBlock::THRBlock(TSectionList* ADocument, const THRBlock& Source)
    : TBlock(ADocument, Source), Alignment(Source.Alignment) {}

TSectionBase* THRBlock::CreateDuplicate(TSectionList* ADocument) const {
  return new THRBlock(ADocument, *this);
}

int THRBlock::ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount) {
  int& ML = Box[piMarginLeft];
  int& MR = Box[piMarginRight];
  ML = OrZero(ML);
  MR = OrZero(MR);
  // Sums are kept in 64 bits so that huge margins or paddings cannot overflow.
  const int64_t L = int64_t(ML) + Box[piPaddingLeft] + Box[piBorderLeftWidth];
  const int64_t R = int64_t(MR) + Box[piPaddingRight] + Box[piBorderRightWidth];
  const int BoxWidth = Box[piWidth];
  const int64_t Room = int64_t(W) - L - R;
  // A given width is cut to the room left; without one the rule fills the room but gets at least
  // 15. With W 400 and 10 on each side that is 380.
  int64_t Width = BoxWidth > 0 ? std::min<int64_t>(BoxWidth, Room) : std::max<int64_t>(15, Room);
  Width = std::clamp<int64_t>(Width, 0, INT32_MAX / 2);
  // The left margin takes up the spare room. A rule 100 wide in 400 without margins gets 150 when
  // centred and 300 when right-aligned.
  if (Alignment != raLeft) {
    const int64_t Spare = int64_t(W) - Width - L - R;
    if (Spare > 0)
      ML = int(std::min<int64_t>(ML + (Alignment == raCenter ? Spare / 2 : Spare), INT32_MAX / 2));
  }
  Box[piWidth] = int(Width);
  // A negative height slot keeps the rule's own thickness.
  if (Rule && Document && !Document->IsPrintCopy && Box[piHeight] >= 0)
    Rule->RuleThickness = Box[piHeight];
  return int(Width);
}
