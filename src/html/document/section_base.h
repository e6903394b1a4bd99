#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "html/core/id_objects.h"
#include "platform/types.h"

class IndentManager;
class TCanvas;
class TFontObj;
class TFormControlObj;
class TGIFImage;
class TImageObj;
class TPanelObj;
class TSectionBase;
class TSectionList;
class TUrlTarget;

// What a section holds that the document-wide lists may point at. The
// document collects it before a section is freed outside ClearDocument, so
// that no list keeps a pointer into freed memory.
struct THeldObjects {
  // Everything that can carry an id: sections, pictures, panels, controls.
  std::vector<const TObject*> Named;
  std::vector<const TSectionBase*> Sections;
  std::vector<const TFontObj*> LinkRuns;
  std::vector<const TImageObj*> Images;
  std::vector<const TGIFImage*> Pictures;
  std::vector<const TPanelObj*> Panels;
};

// Base of every section kind. Each operation answers "nothing here" by
// default, so that containers can ask their children in turn.
class TSectionBase : public TIDObject {
 public:
  TSectionList* Document = nullptr;
  int FlowHeight = 0;
  int ExtentHeight = 0;
  int FirstPos = 0;
  int PosCount = 0;
  int ZIndex = 0;
  int TopY = 0;
  int BottomY = 0;
  int ContentLeft = 0;
  int PaintTop = 0;
  int PaintBottom = 0;
  int LayoutY = 0;

  explicit TSectionBase(TSectionList* ADocument);
  // The copy made for another document (a print copy).
  TSectionBase(TSectionList* ADocument, const TSectionBase& Source);
  ~TSectionBase() override = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  int DocumentY() override { return TopY; }
  // A copy of this section for ADocument, made by the copy constructor of the
  // section's own kind.
  virtual TSectionBase* CreateDuplicate(TSectionList* ADocument) const;
  virtual void CopySelection() {}
  virtual int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width,
                            int Height, IndentManager* Indents, int& MaxWidth, int& Curs);
  virtual int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X,
                           int HorzRef, int VertRef);
  // The link target handed back is new and belongs to the caller.
  virtual bool LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) {
    return false;
  }
  virtual bool ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) { return false; }
  virtual int PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                         bool& InText) {
    return -1;
  }
  virtual int SearchText(int Start, const std::string& Pattern, bool MatchCase) { return -1; }
  virtual int DocToSourcePos(int Pos) { return -1; }
  virtual int SourceToDocPos(int SourcePos, bool Previous) { return -1; }
  virtual bool PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) { return false; }
  virtual bool CharAt(int Pos, char& Ch, TObject*& Obj) { return false; }
  virtual void MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) {
    MinWidth = 0;
    MaxWidth = 0;
  }
  virtual void RegisterPositions();

  // Hooks for the kinds of later stages; the defaults fit a section that
  // holds neither text nor children.
  //
  // Text sections build their source index when they are added to a cell.
  virtual void BuildSourceIndex() {}
  // True for a text section that holds no character and no anchor: the cell
  // drops it instead of keeping it.
  virtual bool IsEmptyParagraph() const { return false; }
  // Takes the section's runs out of the document's LinkRuns.
  virtual void ReleaseLinkFonts() {}
  // Adds this section and everything inside it (children included).
  virtual void CollectHeldObjects(THeldObjects& Held) const;
  // Boxes positioned absolutely stay out of their cell's flow extents.
  virtual bool IsAbsolutelyPositioned() const { return false; }
  // A box in the flow takes the cell's last bottom margin away and answers
  // true; every other kind answers false and is passed over.
  virtual bool DropBottomMargin() { return false; }
};
