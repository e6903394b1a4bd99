#pragma once
// Client-side image maps: the areas of a MAP element, each a region of the
// picture with the link it leads to. The document keeps the maps of a page;
// a picture that names one with USEMAP asks it which area holds a point.

#include <string>
#include <vector>

#include "platform/types.h"

class TAttributeList;
class TUrlTarget;

// Coordinates are held within this, so that "+1" and "±r" stay in range.
inline constexpr int MaxMapCoordinate = 1 << 24;
// An area keeps at most this many numbers of its COORDS.
inline constexpr int MaxAreaCoords = 301;

enum TAreaShape : uint8_t { asRectangle, asCircle, asPolygon };

class TMapItem : public TObject {
 public:
  // The pixels of an area: a rectangle (right and bottom outside), the
  // ellipse inscribed in one, or a polygon filled by the winding rule. A
  // pixel belongs to an ellipse or polygon when its centre does.
  struct TArea {
    std::string Link;  // empty for NOHREF
    std::string Target;
    TAreaShape Shape = asRectangle;
    TRect Bounds{};                // rectangle and ellipse
    std::vector<TPoint> Points;    // polygon
    bool Contains(int X, int Y) const;
  };

  std::string MapName;  // the MAP element's NAME in upper case
  std::vector<TArea> Areas;

  // Adds the area of an AREA tag when its shape and coordinates make one.
  void AppendArea(TAttributeList* Attributes);
  // The link of the first area that holds the point (in pixels of the
  // picture); false outside every area and over an area without a link. On
  // true the caller owns the new target.
  virtual bool AreaAt(int X, int Y, TUrlTarget*& Target) const;
};

// The numbers of a COORDS text: commas and blanks separate them, a number
// that cannot be read counts as 0, an empty one ends the list.
std::vector<int> ReadAreaCoords(const std::string& Text);
