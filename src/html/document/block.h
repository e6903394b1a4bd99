#pragma once
// TBlock: the box of a block-level element (paragraphs, DIV, FORM, headings, the body)
// around the child sections of its own cell: collapsed vertical margins, one border
// colour, paddings, a content width from `width` and `auto` margins, a minimum height,
// floats, clearance, relative and absolute positions with a z-index, visibility, a
// background colour and a tiled background picture. TBodyBlock is the block of BODY.

#include <memory>
#include <vector>

#include "html/core/layout_kinds.h"
#include "html/document/cells.h"
#include "html/style/lengths.h"
#include "platform/types.h"

class TBlockPicture;
class TCanvas;
class TProperties;
class TTiledBackground;

// The extra left room of the content of a list block (OL, UL, DIR, MENU).
inline constexpr int ListIndent = 35;
// Percentages of vertical margins count from this, as no height is known when
// the block is made.
inline constexpr int VerticalMarginBase = 400;
// The height base of the minimum and maximum widths.
inline constexpr int MeasureHeightBase = 400;

class TBlock : public TSectionBase {
 public:
  // Made by the reader for the current style entry and the cell that will hold the
  // block; the block is not added to that cell here.
  TBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell);
  // The copy for a print copy of the document.
  TBlock(TSectionList* ADocument, const TBlock& Source);
  ~TBlock() override;

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;

  // The element's box, one entry per style slot 8..29: colours, pixels, or
  // AutoLength where `auto` is unresolved.
  TBoxArray Box;
  std::unique_ptr<TBlockCell> ContentCell;
  int EmSize = 0;
  int ExSize = 0;
  TColor TextColor = clBlack;
  bool HasBorderStyle = false;
  ObjectAlignment FloatSide = ANone;
  TClearKind ClearSide = ckNone;
  // Set by the reader for the blocks of OL, UL, DIR and MENU.
  bool IsListBlock = false;
  TBackgroundPlacement Placement{};
  TBoxPosition Position = bpStatic;
  TBoxVisibility Visibility = bvVisible;
  bool BottomMarginIsDefault = false;
  // The style's box slots, shared by blocks of one look; every layout resolves the box
  // from them again, except the vertical margins, which stay as MergeTopMargin set them.
  std::shared_ptr<const TBoxValueArray> StyleValues;  // null: all empty
  const TBoxValueArray& BoxValues() const;
  TCellBasic* OwnerCell = nullptr;
  int ContentWidth = 0;
  int Clearance = 0;
  int ContentOffset = 0;
  bool TilesPending = false;
  std::unique_ptr<TBlockPicture> BackgroundPicture;
  std::unique_ptr<TTiledBackground> Tiles;
  int TopOffset = 0;
  int LeftOffset = 0;
  // The children in the order they paint: by z-index, document order among equals.
  std::vector<TSectionBase*> PaintOrder;
  bool TilesOpaque = false;
  int InnerBottom = 0;
  // The document Ys between which the block and everything inside it paint at
  // the last layout; painting skips the block when the clip misses them.
  int PaintedTop = 0;
  int PaintedBottom = 0;
  // Some box inside is positioned: its place depends on painting, so the block is
  // always painted.
  bool PositionedInside = false;

  // Resolves the vertical margins and collapses the top one with the previous
  // block of the owner cell. Vertical margins are resolved only here.
  void MergeTopMargin();
  // Returns the content width for the available width W and fixes the `auto`
  // width and horizontal margins in Box.
  virtual int ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount);
  // Extra space above the block that clears the floats its clear side names.
  int ClearanceHeight(int Y, IndentManager* Indents) const;
  void SortByZIndex();
  void PaintBlock(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int Y,
                  int HorzRef, int VertRef);
  void PaintChildren(TCanvas* Canvas, const TRect& Clip, int X, int HorzRef, int VertRef);

  void CopySelection() override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
  bool LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) override;
  bool ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) override;
  int PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                 bool& InText) override;
  int SearchText(int Start, const std::string& Pattern, bool MatchCase) override;
  int DocToSourcePos(int Pos) override;
  int SourceToDocPos(int SourcePos, bool Previous) override;
  bool PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) override;
  bool CharAt(int Pos, char& Ch, TObject*& Obj) override;
  void MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) override;
  void RegisterPositions() override;

  void CollectHeldObjects(THeldObjects& Held) const override;
  bool IsAbsolutelyPositioned() const override { return Position == bpAbsolute; }
  bool DropBottomMargin() override;

  bool IsFloated() const { return FloatSide == ALeft || FloatSide == ARight; }
  // A table block; its constructor collapses the top margin itself, once it knows
  // whether the table floats.
  virtual bool IsTableBlock() const { return false; }
  // The body's block: its picture is the document background.
  virtual bool IsBodyBlock() const { return false; }

 protected:
  // The children's Ys of the last layout, for PaintedTop and PaintedBottom.
  void GatherPaintedExtent(int BoxTop, int BoxBottom);
  // Sums of the horizontal margins, paddings and borders.
  int HorizontalExtras() const;
  // The minimum and maximum widths of the content, measured once for a canvas: they do
  // not depend on the room a layout gives, so later layouts take them as they are.
  void ContentWidths(TCanvas* Canvas, int& Min, int& Max);
  // The constructor of the kinds: OwnPicture is false for the body, whose picture is
  // the document background; the margins are left for the kind to collapse.
  TBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell, bool OwnPicture);

 private:
  // True for a block in the flow that shows nothing and takes no height of its
  // own, so that the margins before and after it collapse through it.
  bool CollapsesThrough() const;

  struct TMeasuredWidths {
    const TCanvas* Canvas = nullptr;
    bool ImagesShown = false;
    unsigned Generation = 0;
    int Min = 0;
    int Max = 0;
  };
  TMeasuredWidths FMeasured;
};

// The block of BODY: the whole width of the document, its margins, borders and
// paddings around the page's content; its background is the document's.
class TBodyBlock : public TBlock {
 public:
  TBodyBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell);
  TBodyBlock(TSectionList* ADocument, const TBodyBlock& Source);

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
  bool IsBodyBlock() const override { return true; }
};
