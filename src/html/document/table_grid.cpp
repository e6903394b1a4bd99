// Tables: cells, rows and the table made from the page's attributes and styles,
// the grid of spans and the column widths. Layout of rows and cells, painting
// and the queries are in table_layout.cpp.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "html/core/attributes.h"
#include "html/core/process_error.h"
#include "html/document/block_background.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"
#include "html/document/table.h"
#include "html/style/colors.h"
#include "html/style/properties.h"

namespace {

// Room below which a table's columns are not squeezed.
constexpr int MinTableRoom = 20;
// The width an auto-width table asks for when its percentage columns take all
// of it but other columns need room too.
constexpr int FullPercentWidth = 30000;
// The percentage columns of an auto-width table are scaled down at most this
// often before the plain rule takes over.
constexpr int MaxPercentRescales = 1000;
// Passes that take percentage columns down to their minimums.
constexpr int MaxShrinkPasses = 4;

// Half the int range is the bound so that adding or subtracting two clamped values still fits in
// an int.
int Clamped(int64_t V) {
  return int(std::clamp<int64_t>(V, INT_MIN / 2, INT_MAX / 2));
}

// MulDiv that never sees a zero divisor.
int Share(int A, int B, int C) {
  return C == 0 ? 0 : MulDiv(A, B, C);
}

bool HasPercent(const std::string& Text) {
  return Text.find('%') != std::string::npos;
}

void SumColumns(const int* Mins, const int* Maxs, int Count, int& MinSum, int& MaxSum) {
  int64_t Lo = 0, Hi = 0;
  for (int C = 0; C < Count; ++C) {
    Lo += Mins[C];
    Hi += Maxs[C];
  }
  MinSum = Clamped(Lo);
  MaxSum = Clamped(Hi);
}

void ContentWidths(TCanvas* Canvas, TCellObj& Cell, int Pad, int& Min, int& Max) {
  Cell.ContentWidths(Canvas, Min, Max);
  Min = Clamped(int64_t(Min) + Pad);
  Max = Clamped(int64_t(Max) + Pad);
}

}  // namespace

// ---------------------------------------------------------------- TCellObj

TCellObj::TCellObj(TSectionList* ADocument, uint8_t AAlignment, TAttributeList* Attributes,
                   TProperties* Style)
    : Alignment(AAlignment), Cell(std::make_unique<TCell>(ADocument)) {
  std::string PictureName;
  if (Attributes)
    for (TAttribute* A : *Attributes) {
      switch (A->Symbol) {
        case symRowSpan:
          // A large ROWSPAN needs no cap here because BuildGrid trims it to the rows that remain.
          // COLSPAN is capped at once, since each extra column becomes an entry in the row.
          if (A->IntValue > 1) RowSpan = A->IntValue;
          break;
        case symColSpan:
          if (A->IntValue > 1) ColSpan = std::min(A->IntValue, MaxColumnSpan);
          break;
        case symWidth:
          if (HasPercent(A->Value)) {
            // Percentages are stored in tenths, 25% as 250. One out of range is dropped whole,
            // flag included, so the cell counts as having no width from it.
            if (A->IntValue >= 1 && A->IntValue <= 100) {
              WidthAttribute = A->IntValue * 10;
              WidthInPercent = true;
            }
          } else if (A->IntValue > 0) {
            WidthAttribute = A->IntValue;
          }
          break;
        case symHeight:
          HeightAttribute = A->IntValue;
          break;
        case symBgColor: {
          TColor Color = clNone;
          Cell->HasBackground = ParseColor(A->Value, false, Color);
          if (Cell->HasBackground) Cell->BackgroundColor = Color;
          break;
        }
        case symBackground:
          PictureName = A->Value;
          break;
        default:
          break;
      }
    }
  if (!Style) return;
  Style->BoxVariantArray(StyleValues);
  EmSize = Style->EmPixels;
  ExSize = Style->ExPixels;
  TBoxArray Box;
  int AutoCount = 0;
  // Against a base of 100 a percentage comes out as its own number.
  TBoxValueArray Values = StyleValues;
  // The border styles are zeroed in the working copy alone; StyleValues still holds them.
  for (int Slot = piBorderTopStyle; Slot <= piBorderLeftStyle; ++Slot)
    Values[Slot] = TPropertyValue::Integer(0);
  ResolveBoxArray(Values, 100, 0, EmSize, ExSize, AutoCount, Box);
  const int W = Box[piWidth];
  if (W > 0 && W != AutoLength) {
    // After resolving against 100, both 50% and 50 pixels read as 50, so the original text has to
    // tell them apart.
    const TPropertyValue& Given = StyleValues[piWidth];
    if (Given.IsText() && HasPercent(Given.AsText())) {
      // 100% and more would leave nothing for the other columns.
      if (W < 100) {
        WidthAttribute = W * 10;
        WidthInPercent = true;
      }
    } else {
      // The flag is cleared because a WIDTH attribute may have set it, and a pixel count would
      // then be read as tenths of a percent.
      WidthAttribute = W;
      WidthInPercent = false;
    }
  }
  if (Box[piHeight] > 0 && Box[piHeight] != AutoLength) HeightAttribute = Box[piHeight];
  const TColor Own = Style->OwnBackgroundColor();
  if (Own != clNone) {
    Cell->HasBackground = true;
    Cell->BackgroundColor = Own;
  }
  std::string Url;
  // A style value of "none" removes the picture named by the BACKGROUND attribute, while a style
  // that says nothing leaves it.
  if (Style->BackgroundImageUrl(Url)) PictureName = Url == "none" ? std::string() : Url;
  if (!PictureName.empty()) {
    BackgroundPicture = std::make_unique<TBlockPicture>(PictureName);
    Style->BackgroundPlacement(EmSize, ExSize, Placement);
  }
  TBoxArray Pads;
  ResolvePaddingArray(StyleValues, EmSize, ExSize, Pads);
  // A side that is still negative here counts as not given, and BuildGrid replaces it with the
  // table's CellPadding.
  PadTop = Pads[piPaddingTop];
  PadRight = Pads[piPaddingRight];
  PadBottom = Pads[piPaddingBottom];
  PadLeft = Pads[piPaddingLeft];
}

// The measured widths are left out of the copy: they belong to the source's canvas and document
// state, so the copy measures again.
TCellObj::TCellObj(TSectionList* ADocument, const TCellObj& Source)
    : ColSpan(Source.ColSpan),
      RowSpan(Source.RowSpan),
      Width(Source.Width),
      Height(Source.Height),
      ContentHeight(Source.ContentHeight),
      HeightAttribute(Source.HeightAttribute),
      VertOffset(Source.VertOffset),
      Alignment(Source.Alignment),
      WidthAttribute(Source.WidthAttribute),
      WidthInPercent(Source.WidthInPercent),
      EmSize(Source.EmSize),
      ExSize(Source.ExSize),
      Placement(Source.Placement),
      PadTop(Source.PadTop),
      PadRight(Source.PadRight),
      PadBottom(Source.PadBottom),
      PadLeft(Source.PadLeft),
      Cell(std::make_unique<TCell>(ADocument, *Source.Cell)),
      StyleValues(Source.StyleValues) {
  // Colour and picture are carried over on condition that the target document prints backgrounds.
  // Without a target document they are dropped.
  const bool Backgrounds = ADocument && ADocument->PrintBackgrounds;
  Cell->HasBackground = Backgrounds && Source.Cell->HasBackground;
  Cell->BackgroundColor = Cell->HasBackground ? Source.Cell->BackgroundColor : clNone;
  if (Backgrounds && Source.BackgroundPicture)
    BackgroundPicture = std::make_unique<TBlockPicture>(*Source.BackgroundPicture);
}

TCellObj::~TCellObj() = default;

void TCellObj::ContentWidths(TCanvas* Canvas, int& Min, int& Max) {
  TSectionList* Doc = Cell->Document;
  const unsigned Generation = Doc ? Doc->WidthsGeneration : 0;
  const bool Shown = Doc && Doc->ImagesShown;
  // One layout asks for the same widths several times, first to measure the table and then to set
  // its columns, so the last answer is kept. It holds while the canvas, the document's widths
  // generation and its image setting stay the same. A null canvas measures afresh each time.
  if (!Canvas || !FMeasured.Valid || FMeasured.Canvas != Canvas ||
      FMeasured.Generation != Generation || FMeasured.ImagesShown != Shown) {
    Cell->MeasureWidths(Canvas, FMeasured.Min, FMeasured.Max);
    FMeasured = TMeasured{Canvas, Generation, Shown, true, FMeasured.Min, FMeasured.Max};
  }
  Min = FMeasured.Min;
  Max = FMeasured.Max;
}

// ---------------------------------------------------------------- TCellList

TCellList::TCellList(TAttributeList* Attributes, TProperties* Style) {
  if (Attributes)
    for (TAttribute* A : *Attributes) {
      if (A->Symbol == symBgColor) {
        TColor Color = clNone;
        HasBackground = ParseColor(A->Value, false, Color);
        if (HasBackground) BackgroundColor = Color;
      } else if (A->Symbol == symBackground) {
        BackgroundName = A->Value;
      }
    }
  if (!Style) return;
  const TColor Own = Style->OwnBackgroundColor();
  if (Own != clNone) {
    HasBackground = true;
    BackgroundColor = Own;
  }
  std::string Url;
  // The row keeps just the name; BuildGrid makes a picture from it for each cell that has none of
  // its own. "none" in the style clears the attribute's name.
  if (Style->BackgroundImageUrl(Url)) BackgroundName = Url == "none" ? std::string() : Url;
  if (!BackgroundName.empty())
    Style->BackgroundPlacement(Style->EmPixels, Style->ExPixels, Placement);
}

TCellList::TCellList(TSectionList* ADocument, const TCellList& Source)
    : RowHeight(Source.RowHeight),
      SpanHeight(Source.SpanHeight),
      HasBackground(Source.HasBackground),
      BackgroundColor(Source.BackgroundColor),
      BackgroundName(Source.BackgroundName),
      Placement(Source.Placement) {
  // Null entries are copied as null because they hold grid columns open. Dropping one would shift
  // the cells after it, and a copied grid is not built again.
  for (TCellObj* Cell : Source) Add(Cell ? new TCellObj(ADocument, *Cell) : nullptr);
}

// ---------------------------------------------------------------- ThtmlTable

ThtmlTable::ThtmlTable(TSectionList* ADocument, TAttributeList* Attributes, TProperties* Style,
                       TCellBasic* AEnclosingCell)
    : TSectionBase(ADocument),
      Caption(std::make_unique<TCellObj>(ADocument, caTop, nullptr, nullptr)),
      EnclosingCell(AEnclosingCell) {
  if (Attributes)
    for (TAttribute* A : *Attributes) {
      switch (A->Symbol) {
        case symBorder:
          Border = A->IntValue > 0;
          break;
        case symCellPadding:
          if (A->IntValue >= 0) CellPadding = std::min(A->IntValue, MaxCellPadding);
          break;
        case symCellSpacing:
          if (A->IntValue >= 0) CellSpacing = std::min(A->IntValue, MaxCellSpacing);
          break;
        case symBorderColor:
          BorderColorGiven = ParseColor(A->Value, false, BorderColor);
          break;
        default:
          break;
      }
    }
  // This waits until the loop is over so that BORDER and CELLSPACING work in either order, and so
  // that the cap on the attribute does not swallow the extra spacing.
  if (Border) CellSpacing += BorderSpacing;
}

// GridBuilt travels with the rows because their spans are already spread out; building again would
// insert the fillers twice. The list sorted by span is not copied, since its pointers lead to the
// source's cells, and CellsBySpan makes a new one on demand.
ThtmlTable::ThtmlTable(TSectionList* ADocument, const ThtmlTable& Source)
    : TSectionBase(ADocument, Source),
      Caption(std::make_unique<TCellObj>(ADocument, *Source.Caption)),
      GridBuilt(Source.GridBuilt),
      Border(Source.Border),
      CaptionOnTop(Source.CaptionOnTop),
      GridOffset(Source.GridOffset),
      ColumnCount(Source.ColumnCount),
      GridWidth(Source.GridWidth),
      FullWidth(Source.FullWidth),
      Width(Source.Width),
      Height(Source.Height),
      FixedCellWidth(Source.FixedCellWidth),
      CaptionHeight(Source.CaptionHeight),
      RowsHeight(Source.RowsHeight),
      CellPadding(Source.CellPadding),
      CellSpacing(Source.CellSpacing),
      CaptionMinWidth(Source.CaptionMinWidth),
      ColumnWidths(Source.ColumnWidths),
      ColumnPercents(Source.ColumnPercents) {
  for (TCellList* Row : Source.Rows) Rows.Add(new TCellList(ADocument, *Row));
  // Unless the target document prints backgrounds, the table's cell and border colours keep their
  // defaults.
  if (ADocument && ADocument->PrintBackgrounds) {
    CellBackgroundGiven = Source.CellBackgroundGiven;
    CellBackgroundColor = Source.CellBackgroundColor;
    BorderColorGiven = Source.BorderColorGiven;
    BorderColor = Source.BorderColor;
  }
}

ThtmlTable::~ThtmlTable() = default;

TSectionBase* ThtmlTable::CreateDuplicate(TSectionList* ADocument) const {
  return new ThtmlTable(ADocument, *this);
}

void ThtmlTable::CollectHeldObjects(THeldObjects& Held) const {
  TSectionBase::CollectHeldObjects(Held);
  Caption->Cell->CollectHeldObjects(Held);
  for (TCellList* Row : Rows)
    for (TCellObj* Cell : *Row)
      if (Cell) Cell->Cell->CollectHeldObjects(Held);
}

// ---------------------------------------------------------------- the grid

void ThtmlTable::BuildGrid() {
  // A nested table without a colour of its own takes the one of the cell around it. This comes
  // before the GridBuilt test because ResolveContentWidth sets CellBackgroundGiven anew at each
  // layout. Print copies are left out, as their copy constructor has already decided on
  // backgrounds.
  if (Document && !Document->IsPrintCopy && !CellBackgroundGiven && EnclosingCell &&
      EnclosingCell->HasBackground) {
    CellBackgroundGiven = true;
    CellBackgroundColor = EnclosingCell->BackgroundColor;
  }
  // The steps below insert entries into the rows, so running them a second time would spread each
  // span again.
  if (GridBuilt) return;
  ColumnCount = 0;
  FixedCellWidth = false;
  for (TCellList* Row : Rows) {
    // A row that cannot fit is refused before its spans are spread out.
    int64_t Entries = 0;
    // An entry counts for its span, and a null or zero-span entry for one: spans of 3 and 1 plus a
    // null make 5. Checking the sum first bounds how many fillers are created.
    for (TCellObj* Cell : *Row) Entries += Cell && Cell->ColSpan > 0 ? Cell->ColSpan : 1;
    if (Entries > MaxTableColumns) throw EProcessError("Table has too many Columns");
    // Colours are settled from the inside out: the cell's own first, then the row's here, then the
    // table's further down. Each step fills only cells that have none yet.
    if (Row->HasBackground)
      for (TCellObj* Cell : *Row)
        if (Cell && !Cell->Cell->HasBackground) {
          Cell->Cell->HasBackground = true;
          Cell->Cell->BackgroundColor = Row->BackgroundColor;
        }
    // Going from right to left keeps the indexes of the cells still to be visited valid while
    // fillers are inserted after the current one.
    for (int I = Row->Count() - 1; I >= 0; --I) {
      TCellObj* Cell = Row->Items(I);
      if (!Cell || Cell->IsPlaceholder()) continue;
      for (int* Pad : {&Cell->PadTop, &Cell->PadRight, &Cell->PadBottom, &Cell->PadLeft})
        if (*Pad < 0) *Pad = CellPadding;
      if (!Row->BackgroundName.empty() && !Cell->BackgroundPicture) {
        Cell->BackgroundPicture = std::make_unique<TBlockPicture>(Row->BackgroundName);
        Cell->Placement = Row->Placement;
      }
      // One pixel width anywhere in the table sets this flag, which makes an auto-width table use
      // ColumnMinMax in place of the percentage rules.
      if (Cell->WidthAttribute > 0 && !Cell->WidthInPercent) FixedCellWidth = true;
      if (CellBackgroundGiven && !Cell->Cell->HasBackground) {
        Cell->Cell->HasBackground = true;
        Cell->Cell->BackgroundColor = CellBackgroundColor;
      }
      for (int N = 1; N < Cell->ColSpan; ++N) {
        // Within a single row a null is enough to hold the column. A cell that also spans rows
        // needs real fillers with the same RowSpan, so that the pass below reserves places under
        // each of its columns: a 2 by 2 cell puts two placeholders in the next row.
        TCellObj* Filler = nullptr;
        if (Cell->RowSpan > 1) {
          Filler = new TCellObj(Document, caTop, nullptr, nullptr);
          Filler->ColSpan = 0;
          Filler->RowSpan = Cell->RowSpan;
        }
        Row->Insert(I + 1, Filler);
      }
    }
    ColumnCount = std::max(ColumnCount, Row->Count());
  }
  const int RowCount = Rows.Count();
  // Both spans are zero, so when the loop below reaches a placeholder it does not spread it
  // further.
  auto Placeholder = [this] {
    auto* P = new TCellObj(Document, caTop, nullptr, nullptr);
    P->ColSpan = 0;
    P->RowSpan = 0;
    return P;
  };
  // Columns go from left to right and rows from top to bottom, so a lower row has been shifted by
  // the spans above before its own entry in that column is looked at. If A spans two rows and the
  // next row starts with C, that row becomes placeholder, C, and C is then handled in the second
  // column.
  for (int C = 0; C < ColumnCount; ++C)
    for (int R = 0; R < RowCount; ++R) {
      TCellList* Row = Rows.Items(R);
      if (C >= Row->Count() || !Row->Items(C)) continue;
      TCellObj* Cell = Row->Items(C);
      // A span may not reach past the last row: 5 at the third of four rows becomes 2.
      Cell->RowSpan = std::min(Cell->RowSpan, RowCount - R);
      for (int Below = R + 1; Below < R + Cell->RowSpan; ++Below) {
        // A row shorter than C is first filled up with placeholders, so that the insertion lands
        // exactly in column C.
        TCellList* Next = Rows.Items(Below);
        while (Next->Count() < C) Next->Add(Placeholder());
        Next->Insert(C, Placeholder());
      }
    }
  // Placeholders have made rows longer, so the count and the limit are taken again. The width
  // arrays have a fixed size based on MaxTableColumns and rely on this check. GridBuilt is set
  // last, so a refused table does not count as built.
  ColumnCount = 0;
  for (TCellList* Row : Rows) ColumnCount = std::max(ColumnCount, Row->Count());
  if (ColumnCount > MaxTableColumns) throw EProcessError("Table has too many Columns");
  GridBuilt = true;
}

// ---------------------------------------------------------------- column widths

const std::vector<TGridCell>& ThtmlTable::CellsBySpan() {
  // The list is made once, after the grid exists, and then reused. It holds bare pointers to the
  // cells in Rows, so the rows must not lose or replace cells afterwards.
  if (!FCellsBySpan.empty() || !GridBuilt) return FCellsBySpan;
  for (TCellList* Row : Rows)
    for (int C = 0; C < Row->Count() && C < ColumnCount; ++C) {
      TCellObj* Cell = Row->Items(C);
      if (Cell && !Cell->IsPlaceholder()) FCellsBySpan.push_back({Cell, C});
    }
  // Narrow spans come first so that a wide cell is spread over columns whose single cells are
  // already counted. The stable sort keeps row order among equal spans, which makes the result
  // repeatable.
  std::stable_sort(
      FCellsBySpan.begin(), FCellsBySpan.end(),
      [](const TGridCell& A, const TGridCell& B) { return A.Cell->ColSpan < B.Cell->ColSpan; });
  return FCellsBySpan;
}

// Finds the column limits from content and pixel widths, leaving percentages aside. Mins and Maxs
// must each have room for MaxTableColumns + 1 entries, as the fill clears them whole.
void ThtmlTable::ColumnMinMax(TCanvas* Canvas, int& MinSum, int& MaxSum, int* Mins, int* Maxs) {
  std::fill(Mins, Mins + MaxTableColumns + 1, 0);
  std::fill(Maxs, Maxs + MaxTableColumns + 1, 0);
  for (const TGridCell& E : CellsBySpan()) {
    TCellObj& Cell = *E.Cell;
    // Each cell carries one CellSpacing; the single gap left over at the table's edge is added by
    // the callers.
    const int Pad = CellSpacing + Cell.PadLeft + Cell.PadRight;
    int M = 0, X = 0;
    ContentWidths(Canvas, Cell, Pad, M, X);
    // A pixel width fixes the maximum to the minimum: 100 with a pad of 10 gives 110 for both, or
    // more if the content cannot be that narrow.
    if (Cell.WidthAttribute > 0 && !Cell.WidthInPercent) {
      M = std::max(M, Clamped(int64_t(Cell.WidthAttribute) + Pad));
      X = M;
    }
    const int C = E.Column;
    const int K = std::min(Cell.ColSpan, ColumnCount - C);
    if (K <= 1) {
      Mins[C] = std::max(Mins[C], M);
      Maxs[C] = std::max(Maxs[C], X);
      continue;
    }
    // Raises the spanned columns until they add up to Wanted, in proportion to what they have: 30
    // and 60 with 120 wanted become 40 and 80. If they are all zero there is no proportion to
    // follow, and the first column takes the whole width.
    auto Widen = [&](int* Arr, int Wanted) {
      int64_t S = 0;
      for (int I = C; I < C + K; ++I) S += Arr[I];
      if (S >= Wanted) return;
      if (S > 0)
        for (int I = C; I < C + K; ++I) Arr[I] += MulDiv(Arr[I], Wanted - int(S), int(S));
      else
        Arr[C] = Wanted;
    };
    Widen(Mins, M);
    Widen(Maxs, X);
  }
  SumColumns(Mins, Maxs, ColumnCount, MinSum, MaxSum);
}

void ThtmlTable::DistributeWidths(TCanvas* Canvas, int Available, bool Stretch, int* Mins,
                                  int* Maxs) {
  int MinSum = 0, MaxSum = 0;
  ColumnMinMax(Canvas, MinSum, MaxSum, Mins, Maxs);
  // When even the minimums do not fit, they are used as they are and the grid becomes wider than
  // the room.
  if (MinSum >= Available) {
    for (int C = 0; C < ColumnCount; ++C) ColumnWidths[C] = Mins[C];
  } else if (MaxSum <= Available && !Stretch) {
    for (int C = 0; C < ColumnCount; ++C) ColumnWidths[C] = Maxs[C];
  } else {
    // Each column gets its minimum plus a part of the spare room, by how much it could still grow.
    // Minimums of 50 and 50, maximums of 100 and 200 and a room of 200 give 75 and 125.
    const int D = MaxSum - MinSum;
    const int E = Available - MinSum;
    for (int C = 0; C < ColumnCount; ++C) {
      if (D > 0)
        ColumnWidths[C] = Mins[C] + MulDiv(Maxs[C] - Mins[C], E, D);
      else if (MinSum > 0)
        ColumnWidths[C] = Mins[C] + MulDiv(Mins[C], E, MinSum);
      else
        // Columns with nothing in them share the room alike.
        ColumnWidths[C] = E / ColumnCount;
    }
  }
}

// Finds the column limits as ColumnMinMax does, but also fills ColumnPercents, which the
// distribution steps read afterwards. Pixel widths are turned into shares of Base, and a Base of
// zero leaves them without a share.
void ThtmlTable::ColumnMinMaxPercent(TCanvas* Canvas, int& MinSum, int& MaxSum, int* Mins,
                                     int* Maxs, int Base) {
  std::fill(Mins, Mins + MaxTableColumns + 1, 0);
  std::fill(Maxs, Maxs + MaxTableColumns + 1, 0);
  ColumnPercents.fill(0);
  int* Pct = ColumnPercents.data();
  for (const TGridCell& E : CellsBySpan()) {
    TCellObj& Cell = *E.Cell;
    int P = 0;
    if (Cell.WidthAttribute > 0) {
      if (Cell.WidthInPercent)
        P = Cell.WidthAttribute;
      else if (Base > 0)
        P = std::min(PerMille, MulDiv(Cell.WidthAttribute, PerMille, Base));
    }
    int M = 0, X = 0;
    ContentWidths(Canvas, Cell, CellSpacing + Cell.PadLeft + Cell.PadRight, M, X);
    const int C = E.Column;
    const int K = std::min(Cell.ColSpan, ColumnCount - C);
    if (K <= 1) {
      Maxs[C] = std::max(Maxs[C], X);
      Mins[C] = std::max(Mins[C], M);
      Pct[C] = std::max(Pct[C], P);
      continue;
    }
    const int End = C + K;
    // Sp is the share the spanned columns already claim, and Z the number of them that claim none.
    int64_t SmaxL = 0, SminL = 0, SpL = 0;
    int Z = 0;
    for (int I = C; I < End; ++I) {
      SmaxL += Maxs[I];
      SminL += Mins[I];
      if (Pct[I] > 0)
        SpL += Pct[I];
      else
        ++Z;
    }
    const int Smax = Clamped(SmaxL), Smin = Clamped(SminL), Sp = Clamped(SpL);
    const int Gm = M - Smin;
    const int GM = X - Smax;
    if (P > 0 || Sp > 0) {
      // What the cell asks for beyond Sp is divided among the columns without a share: 600 asked,
      // 200 taken and two open columns give 200 each.
      const int ShareOfRest = Z > 0 ? std::max(0, (P - Sp) / Z) : 0;
      if (Z == 0 && P > Sp) {
        // With no open column the existing shares are scaled up: 200 and 300 under a cell of 1000
        // become 400 and 600. Sp is above zero here because each of the columns has a share.
        for (int I = C; I < End; ++I) Pct[I] = MulDiv(Pct[I], P, Sp);
      } else if (ShareOfRest > 0) {
        for (int I = C; I < End; ++I)
          if (Pct[I] == 0) Pct[I] = ShareOfRest;
      }
      const int T = std::max(Sp, P);
      if (Gm > 0) {
        if (Z > 0) {
          int64_t W0 = 0;
          int Open = 0;
          for (int I = C; I < End; ++I)
            if (Pct[I] == 0) {
              W0 += Maxs[I];
              ++Open;
            }
          for (int I = C; I < End; ++I) {
            if (Pct[I] != 0) continue;
            // Columns that hold nothing yet share the growth alike.
            Mins[I] += W0 > 0 ? MulDiv(Gm, Maxs[I], Clamped(W0)) : Gm / Open;
          }
        } else {
          // When all columns have shares, the cell's minimum is cut up by those shares, and a
          // column that is already wider keeps its width.
          for (int I = C; I < End; ++I) Mins[I] = std::max(Share(M, Pct[I], T), Mins[I]);
        }
      }
      if (GM > 0) {
        if (Z > 0) {
          for (int I = C; I < End; ++I)
            if (Pct[I] == 0) Maxs[I] += GM / Z;
        } else {
          for (int I = C; I < End; ++I) Maxs[I] = std::max(Share(X, Pct[I], T), Maxs[I]);
        }
      }
    } else {
      // Without any percentage the columns grow in proportion: minimums of 30 and 60 under a cell
      // of 120 become 40 and 80. Empty columns split it evenly.
      if (Gm > 0)
        for (int I = C; I < End; ++I) Mins[I] = Smin > 0 ? MulDiv(M, Mins[I], Smin) : M / K;
      if (GM > 0)
        for (int I = C; I < End; ++I) Maxs[I] = Smax > 0 ? MulDiv(X, Maxs[I], Smax) : X / K;
    }
  }
  SumColumns(Mins, Maxs, ColumnCount, MinSum, MaxSum);
}

// Fills ColumnWidths so that the columns add up to Target. Percentage columns get their share
// first and the others their minimum; the difference from Target is then spread or taken back. It
// reads ColumnPercents, so ColumnMinMaxPercent must have run before.
void ThtmlTable::DistributePercentWidths(const int* Maxs, const int* Mins, int Target) {
  std::array<bool, MaxTableColumns + 1> Fixed{};
  int64_t Sp = 0, F = 0;
  int Z = 0;
  const int* Pct = ColumnPercents.data();
  for (int C = 0; C < ColumnCount; ++C) {
    if (Pct[C] > 0) {
      const int V = MulDiv(Target, Pct[C], PerMille);
      // A share that does not exceed the minimum, such as 150 against 180, gives way to it. The
      // column is then marked Fixed, so the later steps that hand out or take back by percentage
      // leave it alone.
      if (V > Mins[C]) {
        ColumnWidths[C] = V;
        Sp += Pct[C];
      } else {
        ColumnWidths[C] = Mins[C];
        Fixed[C] = true;
      }
    } else {
      ColumnWidths[C] = Mins[C];
      ++Z;
      F += Maxs[C] - Mins[C];
    }
  }
  auto Excess = [&] {
    int64_t S = 0;
    for (int C = 0; C < ColumnCount; ++C) S += ColumnWidths[C];
    return Clamped(S - Target);
  };
  int D = Excess();
  if (D < 0) {
    if (Z > 0) {
      // Open columns grow by the gap between their minimum and maximum as long as the missing
      // width is at most about twice the sum of those gaps. With gaps of 50 in all, 100 missing is
      // spread that way, while 102 is split evenly.
      const bool ByFlexibility = F > 0 && -int64_t(D) / 2 <= F;
      for (int C = 0; C < ColumnCount; ++C) {
        if (Pct[C] > 0) continue;
        ColumnWidths[C] += ByFlexibility ? MulDiv(-D, Maxs[C] - Mins[C], Clamped(F)) : -D / Z;
      }
    } else if (Sp > 0) {
      for (int C = 0; C < ColumnCount; ++C)
        if (Pct[C] > 0 && !Fixed[C]) ColumnWidths[C] += MulDiv(-D, Pct[C], Clamped(Sp));
    }
  } else if (D > 0) {
    // Taking back width by percentage could push a column under its minimum. Such a column is set
    // to the minimum and fixed, and its part of D and Sp is removed, which raises the burden on
    // the rest. They must therefore be tested again, until a pass fixes nothing or the pass limit
    // is reached.
    for (int Pass = 0; Pass < MaxShrinkPasses && Sp > 0; ++Pass) {
      bool Marked = false;
      for (int C = 0; C < ColumnCount; ++C) {
        if (Pct[C] <= 0 || Fixed[C] || Sp <= 0) continue;
        if (ColumnWidths[C] - MulDiv(D, Pct[C], Clamped(Sp)) < Mins[C]) {
          Fixed[C] = true;
          D -= ColumnWidths[C] - Mins[C];
          ColumnWidths[C] = Mins[C];
          Sp -= Pct[C];
          Marked = true;
        }
      }
      if (!Marked) break;
    }
    if (Sp > 0)
      for (int C = 0; C < ColumnCount; ++C)
        if (Pct[C] > 0 && !Fixed[C]) ColumnWidths[C] -= MulDiv(D, Pct[C], Clamped(Sp));
  }
  // MulDiv and the divisions round, so the sum can still miss Target. A shortfall goes to the
  // first column, where subtracting the negative D widens it; an excess comes off the first column
  // that is not Fixed.
  D = Excess();
  if (ColumnCount == 0) return;
  if (D <= 0) {
    ColumnWidths[0] -= D;
  } else {
    for (int C = 0; C < ColumnCount; ++C)
      if (!Fixed[C]) {
        ColumnWidths[C] -= D;
        break;
      }
  }
}

void ThtmlTable::MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) {
  BuildGrid();
  std::array<int, MaxTableColumns + 1> Mins{}, Maxs{};
  int MinSum = 0, MaxSum = 0;
  // Pixel widths can be added up directly while the table has no width. Once Width is set, they
  // are weighed as shares of it together with the percentages.
  if (FixedCellWidth && Width == 0)
    ColumnMinMax(Canvas, MinSum, MaxSum, Mins.data(), Maxs.data());
  else
    ColumnMinMaxPercent(Canvas, MinSum, MaxSum, Mins.data(), Maxs.data(), Width);
  // Each column already includes one CellSpacing, and this adds the closing one: three columns
  // have four gaps. A Width that is set acts as a lower bound for both results.
  MinWidth = std::max(Clamped(int64_t(MinSum) + CellSpacing), Width);
  MaxWidth = std::max(Clamped(int64_t(MaxSum) + CellSpacing), Width);
  int CaptionMax = 0;
  Caption->Cell->MeasureWidths(Canvas, CaptionMinWidth, CaptionMax);
  // Both results are raised to the caption's minimum. Its maximum is not used, so a long caption
  // does not widen the table.
  MinWidth = std::max(CaptionMinWidth, MinWidth);
  MaxWidth = std::max(CaptionMinWidth, MaxWidth);
}

void ThtmlTable::ComputeColumnWidths(TCanvas* Canvas, int Y, IndentManager* M) {
  const int Room = M ? M->RightEdgeAt(Y) - M->LeftEdgeAt(Y) : 0;
  const bool WidthGiven = Width > 0;
  // The closing gap is taken off first, so A is what the columns may share. The lower bound keeps
  // it positive for the divisions and shares below, even when there is no IndentManager and Room
  // is zero.
  const int A = std::max(MinTableRoom, (WidthGiven ? Width : Room) - CellSpacing);
  BuildGrid();
  std::array<int, MaxTableColumns + 1> Mins{}, Maxs{};
  int* Pct = ColumnPercents.data();
  // Each way out of this method ends here, because GridWidth and FullWidth must match the final
  // ColumnWidths. A caption with a wider minimum makes FullWidth larger than GridWidth.
  auto FinishWidths = [&] {
    int64_t S = CellSpacing;
    for (int C = 0; C < ColumnCount; ++C) S += ColumnWidths[C];
    GridWidth = Clamped(S);
    int CaptionMax = 0;
    Caption->Cell->MeasureWidths(Canvas, CaptionMinWidth, CaptionMax);
    FullWidth = std::max(GridWidth, CaptionMinWidth);
  };
  if (FixedCellWidth && !WidthGiven) {
    DistributeWidths(Canvas, A, false, Mins.data(), Maxs.data());
    return FinishWidths();
  }
  int MinSum = 0, MaxSum = 0;
  ColumnMinMaxPercent(Canvas, MinSum, MaxSum, Mins.data(), Maxs.data(), A);
  if (MinSum >= A) {
    for (int C = 0; C < ColumnCount; ++C) ColumnWidths[C] = Mins[C];
    return FinishWidths();
  }
  if (WidthGiven) {
    DistributePercentWidths(Maxs.data(), Mins.data(), A);
    return FinishWidths();
  }
  // From here on the table has no width of its own, so one is sought that suits the percentages.
  // If they add up to nothing or to more than the whole, the plain rule at the end decides.
  int64_t T = 0;
  for (int C = 0; C < ColumnCount; ++C) T += Pct[C];
  if (T > 0 && T <= PerMille) {
    int64_t P0 = 0;
    int N = 0;
    for (int C = 0; C < ColumnCount; ++C) {
      if (Pct[C] > 0)
        N = std::max(N, MulDiv(Maxs[C], PerMille, Pct[C]));
      else
        P0 += Maxs[C];
    }
    const int Rest = Clamped(P0);
    // The columns without a share must fit in what the percentages leave: 300 beside a total of
    // 40% needs 500. At 100% nothing is left for them and no width would do, so a fixed large one
    // stands in.
    const int R = T < PerMille ? MulDiv(Rest, PerMille, PerMille - int(T))
                  : Rest > 0   ? FullPercentWidth
                               : 0;
    const int W = std::max(N, R);
    if (W <= A) {
      // Q is the part of W left to the columns without a share, divided by their maximums. With W
      // at 500 and 40% taken, it is 300.
      const int Q = MulDiv(W, PerMille - int(T), PerMille);
      for (int C = 0; C < ColumnCount; ++C)
        ColumnWidths[C] = Pct[C] > 0 ? MulDiv(W, Pct[C], PerMille) : Share(Maxs[C], Q, Rest);
      return FinishWidths();
    }
    // The wished-for width does not fit, so the percentages are lowered until their columns fit
    // beside the minimums of the rest. With A at 400, a share of 500 and other minimums of 300,
    // the share falls to 251 in one round, and its column ends at 100.
    for (int Round = 0; Round < MaxPercentRescales; ++Round) {
      int64_t O = 0, PW = 0;
      bool PercentLeft = false;
      for (int C = 0; C < ColumnCount; ++C) {
        if (Pct[C] > 0) {
          // The one taken off leaves room for MulDiv rounding up.
          const int V = MulDiv(A, Pct[C], PerMille) - 1;
          if (Mins[C] > V) {
            // A column that needs more than its share loses the percentage for good and counts
            // with its minimum from now on.
            Pct[C] = 0;
            O += Mins[C];
          } else {
            PW += V;
            PercentLeft = true;
          }
        } else {
          O += Mins[C];
        }
      }
      if (!PercentLeft || PW <= 0) break;
      if (PW + O <= A) {
        // Equal limits pin the percentage columns to their shares, so the plain rule below spreads
        // just the remaining room over the others. The sums must be renewed for it.
        for (int C = 0; C < ColumnCount; ++C)
          if (Pct[C] > 0) Mins[C] = Maxs[C] = MulDiv(A, Pct[C], PerMille);
        SumColumns(Mins.data(), Maxs.data(), ColumnCount, MinSum, MaxSum);
        break;
      }
      for (int C = 0; C < ColumnCount; ++C)
        if (Pct[C] > 0) Pct[C] = int(int64_t(Pct[C]) * (A - O) / PW);
    }
  }
  // Equal sums are caught here also because their difference is the divisor in the other branch.
  if (MaxSum <= A || MaxSum == MinSum) {
    for (int C = 0; C < ColumnCount; ++C) ColumnWidths[C] = Maxs[C];
  } else {
    // Here the room lies below the maximums, and each column gets its minimum plus a part of the
    // spare room, as in DistributeWidths.
    for (int C = 0; C < ColumnCount; ++C)
      ColumnWidths[C] = Mins[C] + MulDiv(Maxs[C] - Mins[C], A - MinSum, MaxSum - MinSum);
  }
  FinishWidths();
}
