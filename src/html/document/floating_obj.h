#pragma once
// TFloatingObj: an object that takes one marker character of a text section and
// a box on one of its lines (a picture, a panel), maybe floated to an edge. Line
// breaking and painting need only what is here; the kinds of object add how
// they are sized and drawn.

#include <cstdint>
#include <string>

#include "html/core/id_objects.h"
#include "html/core/layout_kinds.h"

class TCanvas;
class TFontObj;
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

// ALIGN of an object: "TOP", "MIDDLE"/"ABSMIDDLE", "LEFT", "RIGHT" (any case).
// False, and the alignment untouched, for any other value.
bool ParseObjectAlign(const std::string& Value, ObjectAlignment& Alignment);
// An HSPACE or VSPACE value: its absolute value, at most MaxObjectSpace (the
// most negative integer included).
int ObjectSpace(int Value);
// A WIDTH or HEIGHT in pixels, held within 0..MaxObjectSize.
int ObjectSize(int Value);

// The document Y of the top of an object's box on a line that starts at LineTop
// with its text baseline at Baseline; Run is the font of the line at the object.
// A float stands at the line top, like a top-aligned object.
int ObjectTopOnLine(ObjectAlignment Alignment, int LineTop, int Baseline, const TFontObj* Run,
                    int ObjectHeight, int TopSpace, int BottomSpace);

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
  TFloatingObj& operator=(const TFloatingObj&) = delete;
  int32_t DocumentY() override { return DrawnY; }

  bool IsFloat() const { return Alignment == ALeft || Alignment == ARight; }
  // Sets the displayed size for the available width before a layout.
  virtual void ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                           TFontObj* run) {}
  // Percentage widths are left out of the minimum width.
  virtual bool WidthIsPercent() const { return false; }
  // The copy that a print copy of the document holds.
  virtual TFloatingObj* CopyFor(TSectionList* document) const { return new TFloatingObj(*this); }
};
