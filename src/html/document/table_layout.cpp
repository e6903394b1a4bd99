// Tables: layout of the caption, rows and cells, painting with backgrounds,
// bevels and the border colour, the page breaks of printing, and the hit tests
// and position queries. Cells, rows, the grid and column widths are in
// table_grid.cpp.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "html/core/draw_helpers.h"
#include "html/document/block_background.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"
#include "html/document/table.h"
#include "html/style/colors.h"
#include "platform/canvas.h"
#include "platform/region.h"

namespace {

// Cell fills and bevels are held to the visible band and this much beyond it,
// however tall the cell.
constexpr int PaintOverhang = 200;

// Sums of heights and widths are built in 64 bits and brought back here. Holding them to half the
// int range leaves room to add two results: twice INT_MAX / 2 is 2147483646, which still fits.
int Clamped(int64_t V) {
  return int(std::clamp<int64_t>(V, INT_MIN / 2, INT_MAX / 2));
}

// Rectangles that do not meet give an inverted result, not a zeroed one: spans 0 to 10 and 20 to
// 30 give Left 20, Right 10. Test the result with IsEmpty before using it.
TRect Intersect(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
               std::min(A.Bottom, B.Bottom)};
}

// Right and Bottom are exclusive, so a rectangle with equal edges is empty, as is an inverted one
// from Intersect.
bool IsEmpty(const TRect& R) {
  return R.Right <= R.Left || R.Bottom <= R.Top;
}

// Counts a layout made only to learn heights; tables laid out inside it skip
// placing their cells, which their final layout does.
class TTrialScope {
 public:
  // A depth, not a flag, so that a trial ending inside another one leaves the outer trial in
  // force. Copying is deleted because a copy would count down a second time.
  explicit TTrialScope(TSectionList* Doc) : FDoc(Doc) {
    if (FDoc) ++FDoc->TrialLayoutDepth;
  }
  ~TTrialScope() {
    if (FDoc) --FDoc->TrialLayoutDepth;
  }
  TTrialScope(const TTrialScope&) = delete;
  TTrialScope& operator=(const TTrialScope&) = delete;

 private:
  TSectionList* FDoc;
};

// The sections inside a table write no list item's first baseline: the table
// stores its own bottom there instead.
class TSinkScope {
 public:
  explicit TSinkScope(TSectionList* Doc) : FDoc(Doc) {
    if (!FDoc) return;
    // Taken away for the life of the scope and put back by the destructor. Pending still offers
    // the saved pointer meanwhile, so the table can fill it at the end of its layout.
    FSaved = FDoc->FirstBaselineSink;
    FDoc->FirstBaselineSink = nullptr;
  }
  ~TSinkScope() {
    if (FDoc) FDoc->FirstBaselineSink = FSaved;
  }
  TSinkScope(const TSinkScope&) = delete;
  TSinkScope& operator=(const TSinkScope&) = delete;
  // The sink to fill, when it was set and still empty.
  int* Pending() const { return FSaved && *FSaved == 0 ? FSaved : nullptr; }

 private:
  TSectionList* FDoc;
  // Stays null without a document, so Pending then returns null. It points to storage owned
  // elsewhere.
  int* FSaved = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- layout of cells

bool TCellObj::SameTrial(const TCanvas* Canvas, int AvailableWidth) const {
  const TSectionList* Doc = Cell->Document;
  // The stored trial counts only while the canvas, the width and the document's layout state are
  // those it was made with. Without a document the counters compare as 0 and the image flag as
  // false.
  return FTrial.Canvas == Canvas && FTrial.Width == AvailableWidth &&
         FTrial.Generation == (Doc ? Doc->WidthsGeneration : 0) &&
         FTrial.Pass == (Doc ? Doc->LayoutPass : 0) &&
         FTrial.ImagesShown == (Doc && Doc->ImagesShown);
}

// Returns the content height for this width, laying the cell out only if the stored trial no
// longer matches. A stored trial keeps the Y and Curs it was made with even if Guess now differs,
// so LayoutCell has to compare both before it reuses the result.
int TCellObj::TrialHeight(TCanvas* Canvas, int AvailableWidth, int Spacing,
                          TTrialPlacement& Guess) {
  if (!SameTrial(Canvas, AvailableWidth)) {
    TSectionList* Doc = Cell->Document;
    // ThtmlTable::ComputeLayout raises this counter. If it moved during the trial, an inner table
    // was laid out without its cells being placed, so the trial gives a height but cannot stand in
    // for the final layout.
    const unsigned TablesBefore = Doc ? Doc->TableLayouts : 0;
    // The content of a middle or bottom cell moves down if another cell is taller;
    // the guess is that this one is the tallest.
    const int Y = Guess.Known ? Guess.RowTop + Spacing + PadTop : 0;
    // Without a known place the layout starts at 0. The height and the advance, which is a
    // difference, are still used, but Reusable is false.
    int Curs = Guess.Known ? Guess.Curs : 0;
    const int StartCurs = Curs;
    int MaxWidth = 0;
    int H = 0;
    {
      TTrialScope Trial(Doc);
      H = Cell->ComputeLayout(Canvas, Y, AvailableWidth, std::max(0, HeightAttribute), MaxWidth,
                              Curs);
    }
    FTrial = TTrial{Canvas,
                    AvailableWidth,
                    Doc ? Doc->WidthsGeneration : 0,
                    Doc ? Doc->LayoutPass : 0,
                    Doc && Doc->ImagesShown,
                    H,
                    Y,
                    StartCurs,
                    Curs - StartCurs,
                    Guess.Known && (!Doc || Doc->TableLayouts == TablesBefore)};
  }
  // The next cell's guess starts at the position where this one ended, whether the trial was fresh
  // or stored.
  if (Guess.Known) Guess.Curs += FTrial.Advance;
  return FTrial.Height;
}

// Final placement of one cell. It needs Height, Width and ContentHeight already set by the table's
// passes, and moves Curs past the cell's content by a real layout or by the stored advance.
void TCellObj::LayoutCell(TCanvas* Canvas, int Y, int& Curs, int Spacing) {
  if (Cell->Empty()) return;
  // Height includes one spacing above the cell. With Height 60, content 20, padding 2 and 2 and
  // spacing 4, Free is 32: a middle cell moves down 16, a bottom cell 32.
  const int Free = Height - ContentHeight - (PadTop + PadBottom + Spacing);
  switch (Alignment) {
    case caTop:
      VertOffset = 0;
      break;
    case caMiddle:
      VertOffset = Free / 2;
      break;
    case caBottom:
    case caBottomAttribute:
      VertOffset = Free;
      break;
    default:
      break;
  }
  // With VertOffset 0 this is the same sum as the Y guessed in TrialHeight. The two must stay in
  // step, or trials would no longer be recognised as final.
  const int ContentY = Y + Spacing + PadTop + VertOffset;
  // Must equal the width RowHeightForSpan passed to the trial, since SameTrial compares it.
  const int ContentWidth = Width - (PadLeft + PadRight + Spacing);
  if (FTrial.Reusable && FTrial.Y == ContentY && FTrial.Curs == Curs &&
      SameTrial(Canvas, ContentWidth)) {
    // The trial was made right here: it is the layout.
    Curs += FTrial.Advance;
  } else {
    int MaxWidth = 0;
    Cell->ComputeLayout(Canvas, ContentY, ContentWidth, std::max(0, HeightAttribute), MaxWidth,
                        Curs);
  }
  TSectionList* Doc = Cell->Document;
  // A failed fetch drops the picture together with its tiles. After a successful one the tiles are
  // only marked, and PaintCell rebuilds them at the cell's size when it next paints.
  if (BackgroundPicture && Doc && Doc->ImagesShown) {
    if (!BackgroundPicture->Fetch(Doc)) {
      BackgroundPicture.reset();
      Tiles.reset();
    } else {
      TilesPending = true;
    }
  }
}

// Measures only the cells whose RowSpan equals Level and returns the tallest, without the spacing,
// which the caller adds. It sets Width on the way for cells of any span, and reports through
// DeeperSpans that a later pass is needed.
int TCellList::RowHeightForSpan(TCanvas* Canvas, const int* Widths, int Spacing, int Level,
                                bool& DeeperSpans, TTrialPlacement& Guess) {
  int Result = 0;
  for (int C = 0; C < Count(); ++C) {
    TCellObj* Cell = Items(C);
    if (!Cell || Cell->ColSpan <= 0) continue;
    int64_t W = 0;
    // Widths of 50, 70 and 30 give a cell in column 0 with ColSpan 2 a width of 120. The second
    // bound keeps a wide span from reading past the column limit.
    for (int I = C; I < C + Cell->ColSpan && I < MaxTableColumns; ++I) W += Widths[I];
    Cell->Width = Clamped(W);
    // A cell that spans rows is laid out after those below it start: the places
    // of the cells after it cannot be told.
    if (Cell->RowSpan != 1) Guess.Known = false;
    if (Cell->RowSpan == Level) {
      Cell->ContentHeight = Cell->TrialHeight(
          Canvas, Cell->Width - Cell->PadLeft - Cell->PadRight - Spacing, Spacing, Guess);
      // The height attribute is a minimum for content and padding together: content 20 with
      // padding 4 and an attribute of 40 gives 40, while content 50 gives 54.
      const int T =
          std::max(Cell->ContentHeight + Cell->PadTop + Cell->PadBottom, Cell->HeightAttribute);
      Result = std::max(Result, T);
    } else if (Cell->RowSpan > Level) {
      DeeperSpans = true;
    }
  }
  return Result;
}

// Cells go in column order because Curs runs through them: each starts at the position where the
// one before it ended.
void TCellList::LayoutRow(TCanvas* Canvas, int Y, int& Curs, int Spacing) {
  for (TCellObj* Cell : *this)
    if (Cell) Cell->LayoutCell(Canvas, Y, Curs, Spacing);
}

// ---------------------------------------------------------------- layout of the table

int ThtmlTable::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef,
                              int AvailWidth, int AvailHeight, IndentManager* M, int& MaxWidth,
                              int& Curs) {
  // The order here matters: column widths, caption on top, row heights by rising span, spare
  // height, placement of the cells, caption below. Heights depend on widths, and Curs has to pass
  // through the content in the order the position queries expect.
  LayoutY = Y;
  TopY = Y;
  PaintTop = Y;
  FirstPos = Curs;
  TSinkScope Sink(Document);
  const bool Trial = Document && Document->TrialLayoutDepth > 0;

  ComputeColumnWidths(Canvas, Y, M);
  // Tells a TrialHeight around this table that an inner table was laid out.
  if (Document) ++Document->TableLayouts;

  // The caption comes first: it takes the first positions, and the rows start below it.
  int CaptionMax = 0;
  if (CaptionOnTop) {
    FlowHeight = Caption->Cell->ComputeLayout(Canvas, Y, FullWidth, AvailHeight, CaptionMax, Curs);
    CaptionHeight = FlowHeight;
    Y += FlowHeight;
  } else {
    FlowHeight = 0;
  }

  const int N = Rows.Count();
  std::vector<int> H(size_t(N), 0);
  bool Deeper = true;
  // Inside a trial too: the cells of an inner table then stand where their final
  // layout puts them whenever the enclosing cell does.
  TTrialPlacement Guess{true, Y, Curs};
  // Spans are settled from short to long, so a spanning cell is compared with rows that already
  // fit their shorter cells. The loop stops after the first level at which no row reported a
  // longer span.
  for (int Level = 1; Deeper && Level <= N; ++Level) {
    Deeper = false;
    for (int R = 0; R + Level <= N; ++R) {
      TTrialPlacement NoGuess;
      const int Tallest = Clamped(
          int64_t(Rows.Items(R)->RowHeightForSpan(Canvas, ColumnWidths.data(), CellSpacing, Level,
                                                  Deeper, Level == 1 ? Guess : NoGuess)) +
          CellSpacing);
      // Each row's height includes the spacing above its cells. RowTop moves on by that height, so
      // the guess for the next row holds as long as no later step makes these rows taller.
      if (Level == 1) {
        H[size_t(R)] = Tallest;
        Guess.RowTop = Clamped(int64_t(Guess.RowTop) + Tallest);
        continue;
      }
      int64_t S = 0;
      for (int I = R; I < R + Level; ++I) S += H[size_t(I)];
      if (Tallest > S) {
        // What a spanning cell lacks is shared by its rows and the last one takes the remainder.
        // Rows of 30 and 30 under a cell needing 75 lack 15: each gets 7, the last 1 more, giving
        // 37 and 38.
        const int Extra = Clamped(Tallest - S);
        for (int I = R; I < R + Level; ++I) H[size_t(I)] += Extra / Level;
        H[size_t(R + Level - 1)] += Extra % Level;
      }
    }
  }

  int64_t Sum = 0;
  for (int V : H) Sum += V;
  // The spacing that closes the grid is added after the rows, so it is left out of the height they
  // have to fill.
  const int64_t Wanted = int64_t(Height) - CellSpacing;
  if (Height > 0 && Wanted > Sum) {
    if (N > 0) {
      // The last row takes what division leaves. With 96 wanted and rows of 20, 20 and 21, Each is
      // 35 / 3 = 11: the first two become 31 and the last 96 - 62 = 34. Rows are not shrunk when
      // Height is less than they need.
      const int Each = Clamped((Wanted - Sum) / N);
      int64_t Others = 0;
      for (int R = 0; R + 1 < N; ++R) {
        H[size_t(R)] += Each;
        Others += H[size_t(R)];
      }
      H[size_t(N - 1)] = Clamped(Wanted - Others);
    } else {
      // A table without rows is as tall as it was asked to be.
      FlowHeight = Clamped(FlowHeight + Wanted);
    }
  }

  const int RowsTop = FlowHeight;
  for (int R = 0; R < N; ++R) {
    TCellList* Row = Rows.Items(R);
    Row->RowHeight = H[size_t(R)];
    // SpanHeight is the tallest cell measured over the rows it spans. Painting needs it because
    // such a cell can still be visible, or cross a page break, when its own first row does not.
    Row->SpanHeight = 0;
    FlowHeight = Clamped(int64_t(FlowHeight) + H[size_t(R)]);
    for (TCellObj* Cell : *Row) {
      if (!Cell) continue;
      int64_t Spanned = 0;
      // A span that runs past the last row ends with the table.
      for (int I = R; I < R + Cell->RowSpan && I < N; ++I) Spanned += H[size_t(I)];
      Cell->Height = Clamped(Spanned);
      Row->SpanHeight = std::max(Row->SpanHeight, Cell->Height);
    }
    // In a trial only the heights and positions matter. Placing the cells there would repeat the
    // layout of their content, and again for each table nested around it.
    if (!Trial) {
      Row->LayoutRow(Canvas, Y, Curs, CellSpacing);
    } else {
      // The cells are not placed, but they hold what their trials found: the
      // positions after the table are those the final layout will give.
      for (TCellObj* Cell : *Row)
        if (Cell && !Cell->Cell->Empty()) Curs += Cell->TrialAdvance();
    }
    Y = Clamped(int64_t(Y) + H[size_t(R)]);
  }
  // Row heights hold the spacing above the cells, so one more closes the grid at the bottom.
  FlowHeight = Clamped(int64_t(FlowHeight) + CellSpacing);
  RowsHeight = FlowHeight - RowsTop;

  if (!CaptionOnTop) {
    // A caption below takes its positions after the cells, hence the late call with the same Curs.
    CaptionHeight = Caption->Cell->ComputeLayout(Canvas, LayoutY + RowsHeight, FullWidth,
                                                 AvailHeight, CaptionMax, Curs);
    FlowHeight += CaptionHeight;
  }

  // A grid narrower than the table, say 200 in 300, is moved right by 50 to centre it. This
  // happens only if the table itself is narrower than the space between the margins at its top.
  if (M && FullWidth < M->RightEdgeAt(LayoutY) - M->LeftEdgeAt(LayoutY))
    GridOffset = (FullWidth - GridWidth) / 2;
  PosCount = Curs - FirstPos;
  MaxWidth = FullWidth;
  ExtentHeight = FlowHeight;
  BottomY = LayoutY + FlowHeight;
  PaintBottom = LayoutY + ExtentHeight;
  // Written only where the sink still holds 0, so a baseline stored earlier is kept.
  if (int* Pending = Sink.Pending()) *Pending = LayoutY + FlowHeight;
  return FlowHeight;
}

// ---------------------------------------------------------------- painting

int ThtmlTable::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X,
                             int HorzRef, int VertRef) {
  // The bottom of the table is returned on each path, also when nothing is painted or the table is
  // put off to the next page.
  const int Result = LayoutY + FlowHeight;
  if (!Document) return Result;
  const int SY = LayoutY - Document->ScrollTop;
  const int PageHeight = Clip.Bottom - Clip.Top;
  const bool Print = Document->IsPrintCopy;
  // On a page from 0 to 900 with the break at 900, a table at 650 with height 400 starts below 600
  // and would end at 1050, so the break moves up to 650. A table as tall as the page or taller is
  // not held back here; its rows are tested one by one in PaintRow.
  if (Print && SY > Clip.Top + PageHeight * 2 / 3 &&
      LayoutY + ExtentHeight > Document->PageBreakY && ExtentHeight < PageHeight) {
    // A table that starts low on the page and would be cut starts the next one.
    if (LayoutY < Document->PageBreakY) Document->PageBreakY = LayoutY;
    return Result;
  }
  // When printing, a table at or below the break is left for a later page. The break may have been
  // moved up by content painted before this table.
  if (SY + ExtentHeight >= Clip.Top && SY < Clip.Bottom &&
      (!Print || LayoutY < Document->PageBreakY))
    PaintTable(Canvas, Clip, X, LayoutY);
  return Result;
}

void ThtmlTable::PaintTable(TCanvas* Canvas, const TRect& Clip, int X, int Y) {
  const int S = Document->ScrollTop;
  const int GridX = X + GridOffset;
  // PartAt and CellAt work from this x, so horizontal hit tests refer to the last painting.
  PaintedX = GridX;
  PaintedY = Y;
  if (CaptionOnTop) {
    Caption->Cell->PaintContent(Canvas, Clip, FullWidth, X, Y, CellPositionReference,
                                CellPositionReference);
    Y += CaptionHeight;
  }
  const int RowsTop = Y;
  // Begins as the visible part of the grid. Each painted cell cuts itself out in PaintCell, and
  // what remains is filled with the border colour, so the fill has to come after the rows.
  std::unique_ptr<TRegion> Gaps;
  if (BorderColorGiven)
    Gaps = std::make_unique<TRegion>(
        TRegion::FromRect(TRect{GridX, std::max(Clip.Top - 1, RowsTop - S), GridX + GridWidth,
                                std::min(Clip.Bottom, RowsTop + RowsHeight - S)}));
  for (int R = 0; R < Rows.Count(); ++R)
    Y = Rows.Items(R)->PaintRow(Canvas, Clip, ColumnWidths.data(), GridX, Y, CellSpacing, Border,
                                Gaps.get(), R);
  if (Gaps) Canvas->FillRgn(*Gaps, BorderColor | PaletteRgbFlag);
  if (Border) {
    Canvas->Pen()->Width = 1;
    Canvas->Pen()->Style = psSolid;
    // Y is now the bottom of the last row, and the closing spacing is added to reach the outer
    // edge.
    DrawBevelBorder(Canvas, GridX, RowsTop - S, GridX + GridWidth - 1, Y + CellSpacing - S - 1,
                    true, Document->IsPrintCopy, Document->BackgroundColor,
                    Clip.Top - PaintOverhang, Clip.Bottom + PaintOverhang);
  }
  if (!CaptionOnTop)
    Caption->Cell->PaintContent(Canvas, Clip, FullWidth, X, RowsTop + RowsHeight,
                                CellPositionReference, CellPositionReference);
}

// Returns the top of the next row even if this one is not painted, so PaintTable can go on adding
// up.
int TCellList::PaintRow(TCanvas* Canvas, const TRect& Clip, const int* Widths, int X, int Y,
                        int Spacing, bool Border, TRegion* Gaps, int RowIndex) {
  const int Result = Y + RowHeight;
  // The document is reached through the first cell present. A row without cells has none and only
  // takes up its height.
  TSectionList* Doc = nullptr;
  for (TCellObj* Cell : *this)
    if (Cell) {
      Doc = Cell->Cell->Document;
      break;
    }
  if (!Doc) return Result;
  const int SY = Y - Doc->ScrollTop;
  const int PageHeight = Clip.Bottom - Clip.Top;
  const bool Print = Doc->IsPrintCopy;
  if (Print && SY > Clip.Top + PageHeight * 2 / 3 && Y + SpanHeight > Doc->PageBreakY &&
      SpanHeight < PageHeight) {
    // The row would be cut low on the page: the page ends above it.
    const int Break = RowIndex == 0 ? Y : Y + Spacing / 2;
    if (Break < Doc->PageBreakY) Doc->PageBreakY = Break;
    return Result;
  }
  // SpanHeight rather than RowHeight keeps a row in play while one of its spanning cells still
  // reaches into the view.
  if (SY + SpanHeight >= Clip.Top && SY < Clip.Bottom && (!Print || Y < Doc->PageBreakY)) {
    for (int C = 0; C < Count(); ++C) {
      if (TCellObj* Cell = Items(C)) Cell->PaintCell(Canvas, Clip, X, Y, Spacing, Border, Gaps);
      // X moves on for null entries too, since a column keeps its width whether or not a cell
      // starts in it.
      if (C < MaxTableColumns) X += Widths[C];
    }
  }
  return Result;
}

// The order is colour, picture, content, bevel, then the cut from Gaps. An empty cell returns
// before the cut, so with a border colour its place is filled with that colour.
void TCellObj::PaintCell(TCanvas* Canvas, const TRect& Clip, int X, int Y, int Spacing, bool Border,
                         TRegion* Gaps) {
  if (Cell->Empty()) return;
  TSectionList* Doc = Cell->Document;
  const int SY = Y - Doc->ScrollTop;
  const int Lo = Clip.Top - PaintOverhang;
  const int Hi = Clip.Bottom + PaintOverhang;
  // Spacing is taken off at the left and top only. The gap at the right and below belongs to the
  // next cell, or to the closing spacing of the grid.
  const TRect Area{X + Spacing, SY + Spacing, X + Width, SY + Height};
  const TRect Visible = Intersect(Area, Clip);
  // Layout only marks the tiles. They are reset at the first painting after it, when Width and
  // Height are final, and reused until the next layout.
  if (TilesPending && BackgroundPicture) {
    if (!Tiles) Tiles = std::make_unique<TTiledBackground>();
    Tiles->Reset(Width - Spacing, Height - Spacing);
    // The cell counts as fully covered if a colour lies beneath the picture, or if the picture has
    // no mask and repeats in both directions.
    TilesOpaque = Cell->HasBackground ||
                  (!BackgroundPicture->Mask() && Placement[0].Repeat && Placement[1].Repeat);
    TilesPending = false;
  }
  const bool DrawPicture = !TilesPending && BackgroundPicture && Tiles && Doc->ImagesShown;
  const bool Print = Doc->IsPrintCopy;
  // When a picture is printed the colour is not filled here but handed to PaintPrint below.
  if (Cell->HasBackground && !(Print && DrawPicture) && !IsEmpty(Visible)) {
    Canvas->Brush()->Color = Cell->BackgroundColor | PaletteRgbFlag;
    Canvas->Brush()->Style = bsSolid;
    Canvas->FillRect(Visible);
  }
  if (DrawPicture && !IsEmpty(Visible)) {
    if (!Print)
      Tiles->PaintScreen(Canvas, Area.Left, Area.Top, Visible, *BackgroundPicture, Placement);
    else
      Tiles->PaintPrint(Canvas, Area.Left, Area.Top, Visible, *BackgroundPicture, Placement,
                        Cell->HasBackground ? Cell->BackgroundColor : clNone, TilesOpaque);
  }
  Cell->PaintContent(Canvas, Clip, Width - PadLeft - PadRight - Spacing, X + PadLeft + Spacing,
                     Y + PadTop + VertOffset, CellPositionReference, CellPositionReference);
  if (Border) {
    Canvas->Pen()->Width = 1;
    Canvas->Pen()->Style = psSolid;
    DrawBevelBorder(Canvas, X + Spacing - 1, SY + Spacing - 1, X + Width, SY + Height, false, Print,
                    Doc->BackgroundColor, Lo, Hi);
  }
  if (Gaps) {
    // The bevel lies one pixel outside the cell, so with a border the cut grows by 1. For X 10,
    // spacing 4 and Width 50 it runs from 13 to 61, and the border colour leaves the bevel
    // visible.
    const int B = Border ? 1 : 0;
    const TRect Cut{X + Spacing - B, std::max(SY + Spacing - B, Lo), X + Width + B,
                    std::min(SY + Height + B, Hi)};
    // A cell beyond the vertical band gives an inverted rectangle, which must not become a region.
    if (!IsEmpty(Cut)) Gaps->Combine(*Gaps, TRegion::FromRect(Cut), RGN_DIFF);
  }
}

// ---------------------------------------------------------------- queries

ThtmlTable::TCaptionPart ThtmlTable::PartAt(int X, int Y) const {
  // The bottom edge is exclusive, so a point on the line between two blocks belongs to the lower
  // one.
  if (Y < TopY || Y >= BottomY) return TCaptionPart::None;
  const bool InCaption = CaptionOnTop ? Y < TopY + CaptionHeight : Y >= TopY + RowsHeight;
  if (InCaption) {
    // PaintedX is the left edge of the grid. The caption uses the full table width, so the
    // centring offset is taken back.
    const int Left = PaintedX - GridOffset;
    return X >= Left && X <= Left + FullWidth ? TCaptionPart::Caption : TCaptionPart::None;
  }
  return X >= PaintedX && X <= PaintedX + GridWidth ? TCaptionPart::Grid : TCaptionPart::None;
}

// Tests each cell by its own PaintY and Height instead of the row's bounds, so a cell that spans
// rows is found at any height within it.
TCellObj* ThtmlTable::CellAt(int X, int Y) const {
  for (TCellList* Row : Rows) {
    int X0 = PaintedX;
    for (int C = 0; C < Row->Count(); ++C) {
      TCellObj* Cell = Row->Items(C);
      if (Cell && X0 <= X && X < X0 + Cell->Width && Cell->Cell->PaintY <= Y &&
          Y < Cell->Cell->PaintY + Cell->Height)
        return Cell;
      if (C < MaxTableColumns) X0 += ColumnWidths[size_t(C)];
    }
  }
  return nullptr;
}

// Visits the non-empty cells row by row and stops at the first for which the visitor returns true.
// Visitors that look something up leave their result in a captured variable.
template <class Visit>
bool ThtmlTable::AnyCell(Visit&& visit) const {
  for (TCellList* Row : Rows)
    for (TCellObj* Cell : *Row)
      if (Cell && !Cell->Cell->Empty() && visit(*Cell->Cell)) return true;
  return false;
}

bool ThtmlTable::LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link,
                        TFormControlObj*& Control) {
  switch (PartAt(X, Y)) {
    case TCaptionPart::Caption:
      return Caption->Cell->LinkAt(Canvas, X, Y, Link, Control);
    case TCaptionPart::Grid:
      // Within the grid there may still be no cell under the point, for instance where a row is
      // short of columns.
      if (TCellObj* Cell = CellAt(X, Y)) return Cell->Cell->LinkAt(Canvas, X, Y, Link, Control);
      return false;
    default:
      return false;
  }
}

bool ThtmlTable::ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) {
  switch (PartAt(X, Y)) {
    case TCaptionPart::Caption:
      return Caption->Cell->ObjectAt(X, Y, Obj, XInside, YInside);
    case TCaptionPart::Grid:
      if (TCellObj* Cell = CellAt(X, Y)) return Cell->Cell->ObjectAt(X, Y, Obj, XInside, YInside);
      return false;
    default:
      return false;
  }
}

int ThtmlTable::PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY,
                           int& CaretHeight, bool& InText) {
  switch (PartAt(X, Y)) {
    case TCaptionPart::Caption:
      return Caption->Cell->PositionAt(Canvas, X, Y, CaretX, CaretY, CaretHeight, InText);
    case TCaptionPart::Grid:
      if (TCellObj* Cell = CellAt(X, Y))
        return Cell->Cell->PositionAt(Canvas, X, Y, CaretX, CaretY, CaretHeight, InText);
      return -1;
    default:
      return -1;
  }
}

bool ThtmlTable::PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) {
  // The position just after the last one is accepted, so a caret can stand at the end of the
  // table.
  if (PosCount == 0 || Pos > FirstPos + PosCount) return false;
  if (CaptionOnTop && Caption->Cell->PositionToXY(Canvas, Pos, X, Y)) return true;
  if (AnyCell([&](TCell& C) { return C.PositionToXY(Canvas, Pos, X, Y); })) return true;
  return !CaptionOnTop && Caption->Cell->PositionToXY(Canvas, Pos, X, Y);
}

bool ThtmlTable::CharAt(int Pos, char& Ch, TObject*& Obj) {
  if (PosCount == 0 || Pos < FirstPos || Pos > FirstPos + PosCount) return false;
  if (Caption->Cell->CharAt(Pos, Ch, Obj)) return true;
  return AnyCell([&](TCell& C) { return C.CharAt(Pos, Ch, Obj); });
}

// Caption and cells are asked in the order of their positions, so the first hit comes from the
// earliest part that has one. -1 means no match.
int ThtmlTable::SearchText(int Start, const std::string& Pattern, bool MatchCase) {
  int Found = -1;
  auto Try = [&](TCell& C) {
    Found = C.SearchText(Start, Pattern, MatchCase);
    return Found >= 0;
  };
  if (CaptionOnTop && Try(*Caption->Cell)) return Found;
  if (AnyCell(Try)) return Found;
  if (!CaptionOnTop && Try(*Caption->Cell)) return Found;
  return -1;
}

int ThtmlTable::DocToSourcePos(int Pos) {
  int Found = -1;
  auto Try = [&](TCell& C) {
    Found = C.DocToSourcePos(Pos);
    return Found >= 0;
  };
  if (CaptionOnTop && Try(*Caption->Cell)) return Found;
  if (AnyCell(Try)) return Found;
  if (!CaptionOnTop && Try(*Caption->Cell)) return Found;
  return -1;
}

// Forward, the caption is asked first wherever it stands, then the cells in order. With Previous
// the whole walk is reversed, which AnyCell cannot do, and the caption comes last.
int ThtmlTable::SourceToDocPos(int SourcePos, bool Previous) {
  if (!Previous) {
    int Found = Caption->Cell->SourceToDocPos(SourcePos, false);
    if (Found >= 0) return Found;
    AnyCell([&](TCell& C) {
      Found = C.SourceToDocPos(SourcePos, false);
      return Found >= 0;
    });
    return Found >= 0 ? Found : -1;
  }
  for (int R = Rows.Count() - 1; R >= 0; --R) {
    TCellList* Row = Rows.Items(R);
    for (int C = Row->Count() - 1; C >= 0; --C) {
      TCellObj* Cell = Row->Items(C);
      if (!Cell || Cell->Cell->Empty()) continue;
      const int Found = Cell->Cell->SourceToDocPos(SourcePos, true);
      if (Found >= 0) return Found;
    }
  }
  return Caption->Cell->SourceToDocPos(SourcePos, true);
}

void ThtmlTable::CopySelection() {
  if (CaptionOnTop) Caption->Cell->CopySelection();
  // Returning false keeps AnyCell going through the remaining cells, so the selection is copied
  // from them in reading order.
  AnyCell([](TCell& C) {
    C.CopySelection();
    return false;
  });
  if (!CaptionOnTop) Caption->Cell->CopySelection();
}
