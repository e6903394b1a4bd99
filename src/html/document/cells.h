#pragma once

#include <memory>
#include <string>

#include "html/core/free_list.h"
#include "html/document/section_base.h"
#include "platform/types.h"

// The origin that sections laid out straight in a cell get for boxes
// positioned absolutely inside them.
inline constexpr int CellPositionReference = 1000;
// The paint top a block cell starts from before its children lower it.
inline constexpr int NoPaintTop = 990000;

// An ordered list of sections: the content of a table cell, of a box or of
// the document itself. The sections are owned.
class TCellBasic : public TFreeList<TSectionBase> {
 public:
  TSectionList* Document;
  int StartY = 0;
  // Float bands of the children's layout: owned by a TCell, lent by the
  // enclosing box for a TBlockCell.
  IndentManager* Indents = nullptr;
  int FirstPos = 0;
  int PosCount = 0;
  bool HasBackground = false;
  TColor BackgroundColor = clNone;
  int LowestBottom = 0;
  int PaintTop = 0;
  int PaintBottom = 0;
  std::string OwnerTag;

  explicit TCellBasic(TSectionList* ADocument);
  // Copies every section for ADocument with its own CreateDuplicate.
  TCellBasic(TSectionList* ADocument, const TCellBasic& Source);
  ~TCellBasic() override = default;

  // Lays the sections out one below the other; a section that raises
  // EProcessError is reported and dropped. Returns the total height.
  virtual int ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth,
                            int& Curs);
  virtual void MeasureWidths(TCanvas* Canvas, int& Minimum, int& Maximum);
  // Returns the Y below the last section, Y itself for an empty cell.
  virtual int PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y,
                           int HorzRef, int VertRef);
  virtual bool LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control);

  bool ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside);
  int PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                 bool& InText);
  void RegisterPositions();
  int SearchText(int Start, const std::string& Pattern, bool MatchCase);
  int DocToSourcePos(int Pos);
  int SourceToDocPos(int SourcePos, bool Previous);
  bool PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y);
  bool CharAt(int Pos, char& Ch, TObject*& Obj);
  void CopySelection();

  // Takes the section over; an empty text paragraph is freed instead, and
  // nothing of it stays in the document's lists.
  void AddSection(TSectionBase* Section);
  void DropLastBottomMargin();
  // Collects everything the sections hold, for a container being dropped.
  void CollectHeldObjects(THeldObjects& Held) const;

 protected:
  // Frees the section at Index after taking it out of the document's lists.
  void DropSection(int Index);
  void CopySectionsFrom(const TCellBasic& Source);
};

// A cell with float bands of its own: a table cell, and the document.
class TCell : public TCellBasic {
 public:
  int PaintY = 0;

  explicit TCell(TSectionList* ADocument);
  TCell(TSectionList* ADocument, const TCell& Source);
  ~TCell() override;

  int ComputeLayout(TCanvas* Canvas, int Y, int Width, int Height, int& MaxWidth,
                    int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, int ClipWidth, int X, int Y, int HorzRef,
                   int VertRef) override;

 private:
  std::unique_ptr<IndentManager> FOwnIndents;
};

// The children of a box, laid out with the box's float bands.
class TBlockCell : public TCellBasic {
 public:
  int ContentHeight = 0;

  using TCellBasic::TCellBasic;

  int LayoutBlockCell(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width,
                      int Height, int& MaxWidth, int& Curs);
};
