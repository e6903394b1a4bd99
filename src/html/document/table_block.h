#pragma once
// TTableBlock: the box of a TABLE element around its one table. The TABLE
// attributes give the table's width and height, its alignment, the space
// around a floated table and a background.

#include "html/document/block.h"

class TAttributeList;
class ThtmlTable;

// Most room kept beside and above a floated table.
inline constexpr int MaxTableHSpace = 40;
inline constexpr int MaxTableVSpace = 200;
// A table's HEIGHT may ask for a little more than its room.
inline constexpr int MaxTableHeightPercent = 110;

class TTableBlock : public TBlock {
 public:
  // The reader adds the table to the block's content cell itself.
  TTableBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell,
              ThtmlTable* ATable, TAttributeList* Attributes);
  TTableBlock(TSectionList* ADocument, const TTableBlock& Source);

  ThtmlTable* Table = nullptr;
  int WidthAttribute = 0;
  bool WidthInPercent = false;
  int HeightAttribute = 0;
  bool HeightInPercent = false;
  TColor BgColorAttribute = clNone;
  bool BgColorGiven = false;
  int HSpace = 3;
  int VSpace = 0;
  bool Centered = false;

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  void MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) override;
  int ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount) override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
  void RegisterPositions() override;
  bool IsTableBlock() const override { return true; }
};
