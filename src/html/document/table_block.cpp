/*
 * Reads the TABLE attributes into a block, works out the block's width and height from them and
 * the style, and passes the result down to the table it holds. Attributes are read once, in the
 * constructor; margins, background and size are settled in ResolveContentWidth, which writes them
 * into Box and into Table. The table's column pass later reads Width from there, so that step has
 * to come before it. Layout and painting both shift an unfloated table past a neighbouring float
 * by the same rule, so the two must change together.
 */
#include "html/document/table_block.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "html/core/attributes.h"
#include "html/document/block_background.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"
#include "html/document/table.h"
#include "html/style/colors.h"
#include "html/style/properties.h"
#include "platform/code_page.h"

namespace {

bool HasPercent(const std::string& Text) {
  return Text.find('%') != std::string::npos;
}

// Widening to 64 bits before taking the absolute value lets INT_MIN through; it comes out as
// Limit. With a limit of 40, -5 gives 5 and 90 gives 40.
int Magnitude(int V, int Limit) {
  return int(std::min<int64_t>(Limit, std::llabs(int64_t(V))));
}

}  // namespace

TTableBlock::TTableBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell,
                         ThtmlTable* ATable, TAttributeList* Attributes)
    : TBlock(ADocument, Style, AOwnerCell, true), Table(ATable) {
  ObjectAlignment StyleFloat = ANone;
  // A float from the style beats ALIGN=LEFT or RIGHT. CENTER is still taken, as it works through
  // the margin and not through FloatSide.
  const bool StyleFloats = Style && Style->FloatSide(StyleFloat);
  if (Attributes)
    for (TAttribute* A : *Attributes) {
      switch (A->Symbol) {
        case symAlign: {
          const std::string V = platform::UpperCase1251(A->Value);
          if (V == "CENTER")
            Centered = true;
          else if (V == "LEFT" && !StyleFloats)
            FloatSide = ALeft;
          else if (V == "RIGHT" && !StyleFloats)
            FloatSide = ARight;
          break;
        }
        case symBgColor:
          BgColorGiven = ParseColor(A->Value, false, BgColorAttribute);
          break;
        case symBackground:
          // A picture that is already set is kept, so of several non-empty BACKGROUND values the
          // first one counts.
          if (!BackgroundPicture && !A->Value.empty()) {
            BackgroundPicture = std::make_unique<TBlockPicture>(A->Value);
            Placement = TBackgroundPlacement{TBackgroundAxis{bpLength, 0, true},
                                             TBackgroundAxis{bpLength, 0, true}};
          }
          break;
        case symWidth:
          if (HasPercent(A->Value)) {
            WidthInPercent = true;
            // Percentages are held in tenths, so 50% is stored as 500. One outside 1 to 100 leaves
            // WidthAttribute as it was, and a zero there means automatic width.
            if (A->IntValue >= 1 && A->IntValue <= 100) WidthAttribute = A->IntValue * 10;
          } else {
            WidthAttribute = A->IntValue;
          }
          break;
        case symHeight:
          if (HasPercent(A->Value)) {
            HeightInPercent = true;
            if (A->IntValue >= 1 && A->IntValue <= MaxTableHeightPercent)
              HeightAttribute = A->IntValue * 10;
          } else {
            HeightAttribute = A->IntValue;
          }
          break;
        case symHSpace:
          HSpace = Magnitude(A->IntValue, MaxTableHSpace);
          break;
        case symVSpace:
          VSpace = Magnitude(A->IntValue, MaxTableVSpace);
          break;
        default:
          break;
      }
    }
  MergeTopMargin();
  if (IsFloated() && ZIndex == 0) ZIndex = 1;
}

// Source.Table belongs to the source's content cell, so the copy finds its own table as the first
// item of its copied cell. With an empty cell, or another kind of item there, Table stays null.
TTableBlock::TTableBlock(TSectionList* ADocument, const TTableBlock& Source)
    : TBlock(ADocument, Source),
      WidthAttribute(Source.WidthAttribute),
      WidthInPercent(Source.WidthInPercent),
      HeightAttribute(Source.HeightAttribute),
      HeightInPercent(Source.HeightInPercent),
      BgColorAttribute(Source.BgColorAttribute),
      BgColorGiven(Source.BgColorGiven),
      HSpace(Source.HSpace),
      VSpace(Source.VSpace),
      Centered(Source.Centered) {
  if (!ContentCell->Empty()) Table = dynamic_cast<ThtmlTable*>(ContentCell->Items(0));
}

TSectionBase* TTableBlock::CreateDuplicate(TSectionList* ADocument) const {
  return new TTableBlock(ADocument, *this);
}

// A width kept from an earlier layout would act as a lower bound in the table's own MeasureWidths
// and stop it from reporting less.
void TTableBlock::MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) {
  // The table reports its natural widths.
  if (Table) Table->Width = 0;
  TBlock::MeasureWidths(Canvas, MinWidth, MaxWidth);
}

int TTableBlock::ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount) {
  if (Box[piMarginLeft] == AutoLength) Box[piMarginLeft] = 0;
  if (Box[piMarginRight] == AutoLength) Box[piMarginRight] = 0;
  if (IsFloated()) {
    // The attribute spacing fills margins that are zero, which includes the automatic ones just
    // reset above; a margin with another value is kept.
    if (Box[piMarginLeft] == 0) Box[piMarginLeft] = HSpace;
    if (Box[piMarginRight] == 0) Box[piMarginRight] = HSpace;
    if (Box[piMarginTop] == 0) Box[piMarginTop] = VSpace;
    if (Box[piMarginBottom] == 0) Box[piMarginBottom] = VSpace;
  }
  // A background colour from the style wins over BGCOLOR.
  if (BgColorGiven && TColor(Box[piBackgroundColor]) == clNone)
    Box[piBackgroundColor] = int32_t(BgColorAttribute);
  const TColor Background = TColor(Box[piBackgroundColor]);
  if (!Table) return std::max(0, Box[piWidth]);
  Table->CellBackgroundColor = Background;
  // BuildGrid copies a given colour into the cells, where it would cover the block's picture, so
  // with a picture the colour is not passed on.
  Table->CellBackgroundGiven = Background != clNone && !BackgroundPicture;
  const int64_t L = int64_t(Box[piMarginLeft]) + Box[piPaddingLeft] + Box[piBorderLeftWidth];
  const int64_t R = int64_t(Box[piMarginRight]) + Box[piPaddingRight] + Box[piBorderRightWidth];
  const int BoxWidth = Box[piWidth] == AutoLength ? 0 : Box[piWidth];
  const int Room = int(std::clamp<int64_t>(int64_t(W) - L - R, INT32_MIN / 2, INT32_MAX / 2));
  // Width must be zero before the measuring below, for the same reason as in MeasureWidths.
  Table->Width = 0;
  int Result = 0;
  if (BoxWidth > 0) {
    Result = std::min(BoxWidth, Room);
  } else if (WidthAttribute > 0) {
    // A percentage is taken of the full W, not of Room: 500 of 600 gives 300. The table's minimum
    // still wins over a smaller request.
    const int N = WidthInPercent ? MulDiv(W, WidthAttribute, 1000) : WidthAttribute;
    int Min = 0, Max = 0;
    Table->MeasureWidths(Canvas, Min, Max);
    Result = std::max(Min, N);
  } else {
    int Min = 0, Max = 0;
    Table->MeasureWidths(Canvas, Min, Max);
    // With a minimum of 100 and a maximum of 400, a room of 500 gives 400, 250 gives 250, and 60
    // gives 100, which sticks out.
    Result = Room >= Max ? Max : Room > Min ? Room : Min;
  }
  Table->Width = Result;
  Box[piWidth] = Result;
  // Centring gives half the spare width to the left margin: 400 in 600 gives 100. Any horizontal
  // margin already set turns it off.
  if (Centered && Result < W && Box[piMarginLeft] == 0 && Box[piMarginRight] == 0)
    Box[piMarginLeft] = (W - Result) / 2;
  if ((Box[piHeight] <= 0 || Box[piHeight] == AutoLength) && HeightAttribute > 0)
    Box[piHeight] = HeightInPercent ? MulDiv(H, HeightAttribute, 1000) : HeightAttribute;
  // Zero tells the table that no height was asked for.
  Table->Height = Box[piHeight] > 0 && Box[piHeight] != AutoLength ? Box[piHeight] : 0;
  return Result;
}

int TTableBlock::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int W,
                               int H, IndentManager* M, int& MaxWidth, int& Curs) {
  if (!IsFloated() && M) {
    // Beside a float the table takes the room the float leaves.
    const int Left = std::max(X, M->LeftEdgeAt(Y));
    // With X at 0, W of 500 and a float reaching to 120, the table starts at 120 and has 380 left.
    const int Right = std::min(X + W, M->RightEdgeAt(Y));
    W = std::max(0, Right - Left);
    X = Left;
  }
  return TBlock::ComputeLayout(Canvas, X, Y, HorzRef, VertRef, W, H, M, MaxWidth, Curs);
}

int TTableBlock::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* M, int X,
                              int HorzRef, int VertRef) {
  if (!IsFloated() && M) X = std::max(X, M->LeftEdgeAt(LayoutY));
  return TBlock::PaintContent(Canvas, Clip, M, X, HorzRef, VertRef);
}

void TTableBlock::RegisterPositions() {
  if (Table && Document && Document->Positions) Document->Positions->Add(Table);
}
