#pragma once
// The inline objects of a text section as line breaking and painting see them:
// pictures and panels (one marker character and a box on a line, maybe floated)
// and form controls (one marker character and a hosted window control).
//
// These are the smallest forms the text sections need. Pictures are boxes of the
// size their attributes give; the picture, panel and form-control code replaces
// these classes with the real ones (same names and fields).

#include <cstdint>
#include <string>

#include "html/core/free_list.h"
#include "html/core/id_objects.h"
#include "html/core/layout_kinds.h"
#include "html/document/form_controls.h"
#include "platform/types.h"

class TAttributeList;
class TCanvas;
class TProperties;
class TCellBasic;
class TFontObj;
class TFormControlObj;
class TMapItem;
class TSectionList;

// Answer of the distance queries when no object or control follows.
inline constexpr int NoFurtherObject = 9999;
// A page may ask for any size; WIDTH and HEIGHT are held within this, so that
// sums of sizes stay in range.
inline constexpr int MaxObjectSize = 32000;
// HSPACE and VSPACE are held within this.
inline constexpr int MaxObjectSpace = 40;
// The room left beside a floating picture or panel when none is asked for.
inline constexpr int FloatSpace = 3;

class TFloatingObj : public TIDObject {
 public:
  int TextPosition = 0;  // index of the marker character in the section's buffer
  int ObjectHeight = 0;  // without the vertical spaces
  int ObjectWidth = 0;   // without the horizontal spaces
  ObjectAlignment Alignment = ABottom;
  int FloatX = 0;  // set when a float is registered with the indent manager
  int LeftSpace = 0;
  int RightSpace = 0;
  int TopSpace = 0;
  int BottomSpace = 0;
  int DrawnY = 0;
  int LineTop = 0;  // top of the line that holds it, set by line layout

  TFloatingObj() = default;
  TFloatingObj(const TFloatingObj& source);
  int32_t DocumentY() override { return DrawnY; }

  bool IsFloat() const { return Alignment == ALeft || Alignment == ARight; }
  // Sets the displayed size for the available width before a layout.
  virtual void ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                           TFontObj* run) {}
  // Percentage widths are left out of the minimum width.
  virtual bool WidthIsPercent() const { return false; }
};

// A picture of the running text: a box of its attribute size, framed.
class TImageObj : public TFloatingObj {
 public:
  TImageObj(TSectionList* document, int position, TAttributeList* attributes);
  TImageObj(TSectionList* document, const TImageObj& source);

  // The style's vertical alignment and float side; a float wins.
  void ApplyImageStyle(TProperties* style);
  void ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                   TFontObj* run) override;
  bool WidthIsPercent() const override { return WidthInPercent; }
  // Paints the box; Y values are document coordinates.
  void PaintImage(TCanvas* canvas, int x, int topY, int baselineY, TFontObj* run);

  TSectionList* Document = nullptr;
  TCellBasic* Cell = nullptr;
  int SpecifiedWidth = 0;
  int SpecifiedHeight = 0;
  bool WidthInPercent = false;
  int DrawnX = 0;
  bool ServerMap = false;  // ISMAP: a click adds the point to the link
  bool ClientMap = false;  // USEMAP: the areas of a map are the links
  std::string MapName;     // upper case, without its "#"
  bool Bordered = false;   // drawn with a one-pixel link border
  // The control of an image input that this picture stands for.
  TFormControlObj* ImageButton = nullptr;
};

// A panel: a box the host application fills.
class TPanelObj : public TFloatingObj {
 public:
  TPanelObj(TSectionList* document, int position, TAttributeList* attributes);
  TPanelObj(TSectionList* document, const TPanelObj& source);
  TSectionList* Document = nullptr;
  bool Painted = false;
  bool ShownFlag = true;
  std::string AltText;
  int PanelLeft = -400;
  int PanelTop = -400;
  int PanelMoves = 0;  // times the panel changed place
  // Moves the panel only when its place changes.
  void PlacePanel(int x, int y);
  void PrintPanelPlaceholder(TCanvas* canvas, int x, int y);
};

class TImageObjList : public TFreeList<TFloatingObj> {
 public:
  TImageObjList() = default;
  TImageObjList(TSectionList* document, const TImageObjList& source);

  TFloatingObj* ObjectAtPosition(int position) const;
  int HeightAtPosition(int position, ObjectAlignment& alignment, TFloatingObj*& entry) const;
  int WidthAtPosition(int position, ObjectAlignment& alignment, int& leftSpace, int& rightSpace,
                      TFloatingObj*& entry) const;
  int DistanceToNextObject(int position) const;
  // Index of the first entry at or after the position (Count() when none).
  int FirstAtOrAfter(int position) const;

  // The picture under a point (document coordinates as painted) and the point
  // inside it; panels are passed over. ImageHit also tells the picture's map
  // kinds and finds its client-side map in the document.
  bool ImageHit(int x, int y, TImageObj*& image, TMapItem*& map, bool& inMap, bool& serverMap,
                int& textPosition, int& yOffset, int& xOffset) const;
  bool ImageAtPoint(int x, int y, int& yOffset, int& xOffset, TImageObj*& image) const;
};

