#pragma once
// TRegion: an area of device pixels made of rectangles, ellipses and polygons, as the window
// system's regions (image maps, borders, clipping).

#include <memory>
#include <vector>

#include "platform/types.h"

enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ALTERNATE = 1, WINDING = 2 };

namespace platform {
struct RegionImpl;
}

class TRegion : public TObject {
 public:
  TRegion();
  ~TRegion() override;
  TRegion(const TRegion& other);
  TRegion& operator=(const TRegion& other);

  // Right and bottom are outside, as for every rectangle.
  static TRegion FromRect(const TRect& r);
  // The ellipse inscribed in r.
  static TRegion FromEllipse(const TRect& r);
  static TRegion FromPolygon(const std::vector<TPoint>& points, int fillMode = ALTERNATE);

  bool Empty() const;
  bool Contains(const TPoint& p) const;
  bool Contains(int x, int y) const { return Contains(TPoint{x, y}); }
  TRect Box() const;
  void Offset(int dx, int dy);
  // this := a op b (RGN_COPY takes a); returns a region kind (NULLREGION, SIMPLEREGION, ...).
  int Combine(const TRegion& a, const TRegion& b, int op);
  std::vector<TRect> Rects() const;

  platform::RegionImpl* Impl() const { return d_.get(); }

 private:
  std::unique_ptr<platform::RegionImpl> d_;
};
