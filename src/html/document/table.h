#pragma once
// Tables: the cells (TCellObj), the rows (TCellList) and the table section
// (ThtmlTable) with its grid of spans, its column widths, its layout of rows,
// caption and cells, its painting and its answers to hit tests and position
// queries. The TABLE element's own box is a TTableBlock (table_block.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "html/core/free_list.h"
#include "html/document/cells.h"
#include "html/document/section_base.h"
#include "html/style/lengths.h"
#include "platform/types.h"

class TAttributeList;
class TBlockPicture;
class TCanvas;
class TProperties;
class TRegion;
class TTiledBackground;

// More columns than this and the table is refused.
inline constexpr int MaxTableColumns = 200;
// A column span wider than the widest table is cut to one past it before the
// grid is built, so that a huge COLSPAN is refused by the column limit instead
// of being spread out first.
inline constexpr int MaxColumnSpan = MaxTableColumns + 1;
inline constexpr int MaxCellPadding = 50;
inline constexpr int MaxCellSpacing = 40;
// Room the bevels of a bordered table add to its cell spacing.
inline constexpr int BorderSpacing = 2;
// Percentages of cells and tables are held in tenths of a percent.
inline constexpr int PerMille = 1000;

// Vertical alignment of a cell's content.
enum TCellAlignment : uint8_t {
  caTop = 1,
  caMiddle = 2,
  caBottom = 3,
  // VALIGN=bottom as the reader reads it; placed as caBottom.
  caBottomAttribute = 4,
};

// Where a row's cells will most likely be laid out for good: a trial made
// there, for a cell without tables inside, is its final layout too when the
// guess comes true.
struct TTrialPlacement {
  bool Known = false;
  int RowTop = 0;
  int Curs = 0;
};

// One cell of a row, or a placeholder for a grid position that a span covers
// (column span 0).
class TCellObj {
 public:
  // Placeholders and the caption are made without attributes and style.
  TCellObj(TSectionList* ADocument, uint8_t AAlignment, TAttributeList* Attributes,
           TProperties* Style);
  // The copy for a print copy of the document.
  TCellObj(TSectionList* ADocument, const TCellObj& Source);
  ~TCellObj();
  TCellObj(const TCellObj&) = delete;
  TCellObj& operator=(const TCellObj&) = delete;

  int ColSpan = 1;
  int RowSpan = 1;
  int Width = 0;
  int Height = 0;
  int ContentHeight = 0;
  int HeightAttribute = 0;
  int VertOffset = 0;
  uint8_t Alignment = caTop;
  int WidthAttribute = 0;
  bool WidthInPercent = false;
  int EmSize = 0;
  int ExSize = 0;
  TBackgroundPlacement Placement{};
  int PadTop = -1;
  int PadRight = -1;
  int PadBottom = -1;
  int PadLeft = -1;
  std::unique_ptr<TCell> Cell;
  bool TilesPending = false;
  std::unique_ptr<TBlockPicture> BackgroundPicture;
  std::unique_ptr<TTiledBackground> Tiles;
  TBoxValueArray StyleValues;
  bool TilesOpaque = false;

  bool IsPlaceholder() const { return ColSpan == 0; }
  // The content's height at Width, from a trial layout that touches nothing
  // else; kept while the width and the layout pass stay the same, so that a
  // table laid out again inside its enclosing cell does not lay out its cells
  // again on trial. The trial is made at the place Guess names, and moves the
  // guessed position on by what the content holds.
  int TrialHeight(TCanvas* Canvas, int AvailableWidth, int Spacing, TTrialPlacement& Guess);
  // The content's minimum and maximum widths, measured once for a canvas: they do not
  // depend on the room a layout gives.
  void ContentWidths(TCanvas* Canvas, int& Min, int& Max);
  void LayoutCell(TCanvas* Canvas, int Y, int& Curs, int Spacing);
  // How far the last trial moved the position on: what the content holds.
  int TrialAdvance() const { return FTrial.Advance; }
  void PaintCell(TCanvas* Canvas, const TRect& Clip, int X, int Y, int Spacing, bool Border,
                 TRegion* Gaps);

 private:
  struct TTrial {
    const TCanvas* Canvas = nullptr;
    int Width = -1;
    unsigned Generation = 0;
    unsigned Pass = 0;
    bool ImagesShown = false;
    int Height = 0;
    // The place of the trial and how far it moved the position on.
    int Y = 0;
    int Curs = 0;
    int Advance = 0;
    // Made at a guessed place with no table inside: it serves as the final layout
    // when that is asked for the same place.
    bool Reusable = false;
  };
  bool SameTrial(const TCanvas* Canvas, int AvailableWidth) const;
  TTrial FTrial;
  struct TMeasured {
    const TCanvas* Canvas = nullptr;
    unsigned Generation = 0;
    bool ImagesShown = false;
    bool Valid = false;
    int Min = 0;
    int Max = 0;
  };
  TMeasured FMeasured;
};

// One row: its cells in grid order, null where a column span covers a
// position.
class TCellList : public TFreeList<TCellObj> {
 public:
  TCellList(TAttributeList* Attributes, TProperties* Style);
  TCellList(TSectionList* ADocument, const TCellList& Source);

  int RowHeight = 0;
  int SpanHeight = 0;
  bool HasBackground = false;
  TColor BackgroundColor = clNone;
  std::string BackgroundName;
  TBackgroundPlacement Placement{};

  // The tallest cell of the row that spans Level rows, laid out on trial.
  int RowHeightForSpan(TCanvas* Canvas, const int* Widths, int Spacing, int Level,
                       bool& DeeperSpans, TTrialPlacement& Guess);
  void LayoutRow(TCanvas* Canvas, int Y, int& Curs, int Spacing);
  int PaintRow(TCanvas* Canvas, const TRect& Clip, const int* Widths, int X, int Y, int Spacing,
               bool Border, TRegion* Gaps, int RowIndex);
};

// A cell of the grid with the column it starts in.
struct TGridCell {
  TCellObj* Cell;
  int Column;
};

class ThtmlTable : public TSectionBase {
 public:
  // The style is not used: the table block holds the element's box.
  ThtmlTable(TSectionList* ADocument, TAttributeList* Attributes, TProperties* Style,
             TCellBasic* AEnclosingCell);
  ThtmlTable(TSectionList* ADocument, const ThtmlTable& Source);
  ~ThtmlTable() override;

  TFreeList<TCellList> Rows;
  std::unique_ptr<TCellObj> Caption;
  bool GridBuilt = false;
  bool Border = false;
  bool CaptionOnTop = true;
  int GridOffset = 0;
  int ColumnCount = 0;
  int GridWidth = 0;
  int FullWidth = 0;
  // Set by the table block; 0 while the table is measured.
  int Width = 0;
  int Height = 0;
  bool FixedCellWidth = false;
  int CaptionHeight = 0;
  int RowsHeight = 0;
  int CellPadding = 1;
  int CellSpacing = 2;
  int CaptionMinWidth = 0;
  std::array<int, MaxTableColumns + 1> ColumnWidths{};
  std::array<int, MaxTableColumns + 1> ColumnPercents{};
  int PaintedX = 0;
  int PaintedY = 0;
  bool CellBackgroundGiven = false;
  bool BorderColorGiven = false;
  TColor CellBackgroundColor = clNone;
  TColor BorderColor = clNone;
  TCellBasic* EnclosingCell = nullptr;

  // Spreads the spans into a rectangular grid, once; raises EProcessError for
  // a table of more than MaxTableColumns columns.
  void BuildGrid();
  void ColumnMinMax(TCanvas* Canvas, int& MinSum, int& MaxSum, int* Mins, int* Maxs);
  void DistributeWidths(TCanvas* Canvas, int Available, bool Stretch, int* Mins, int* Maxs);
  void ColumnMinMaxPercent(TCanvas* Canvas, int& MinSum, int& MaxSum, int* Mins, int* Maxs,
                           int Base);
  void DistributePercentWidths(const int* Maxs, const int* Mins, int Target);
  // The column widths for the room the indent manager leaves at Y.
  void ComputeColumnWidths(TCanvas* Canvas, int Y, IndentManager* Indents);

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  void MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int AvailWidth,
                    int AvailHeight, IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
  void PaintTable(TCanvas* Canvas, const TRect& Clip, int X, int Y);
  bool LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) override;
  bool ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) override;
  int PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                 bool& InText) override;
  bool PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) override;
  bool CharAt(int Pos, char& Ch, TObject*& Obj) override;
  int SearchText(int Start, const std::string& Pattern, bool MatchCase) override;
  int DocToSourcePos(int Pos) override;
  int SourceToDocPos(int SourcePos, bool Previous) override;
  void CopySelection() override;
  void CollectHeldObjects(THeldObjects& Held) const override;

 private:
  // The cells of the grid (placeholders left out) in row order, left to right,
  // ordered by column span: the order in which the column widths take them.
  const std::vector<TGridCell>& CellsBySpan();
  std::vector<TGridCell> FCellsBySpan;

  enum class TCaptionPart { None, Caption, Grid };
  // Where a point lies: in the caption, in the grid's span, or nowhere.
  TCaptionPart PartAt(int X, int Y) const;
  // The cell painted under the point, or null.
  TCellObj* CellAt(int X, int Y) const;
  // Every cell with content in document order (caption excluded).
  template <class Visit>
  bool AnyCell(Visit&& visit) const;
};
