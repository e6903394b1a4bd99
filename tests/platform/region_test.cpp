/*
 * Checks TRegion as geometry, through Contains, Box and Combine, and then as a shape filled on a
 * bitmap.
 */
#include "platform/region.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"

TEST(Region, ShapesContainTheirPoints) {
  // Right and bottom edges are exclusive: (19, 19) is inside and x = 20 is not.
  TRegion rect = TRegion::FromRect(Rect(10, 10, 20, 20));
  TRegion circle = TRegion::FromEllipse(Rect(0, 0, 21, 21));
  // The slanted side runs along x + y = 20, so (16, 1) with sum 17 is inside and (15, 15) with sum
  // 30 is outside.
  TRegion triangle = TRegion::FromPolygon({{0, 0}, {20, 0}, {0, 20}});
  struct Case {
    const TRegion* region;
    TPoint p;
    bool inside;
  } cases[] = {
      {&rect, {10, 10}, true},    {&rect, {19, 19}, true},   {&rect, {20, 15}, false},
      {&rect, {9, 15}, false},    {&circle, {10, 10}, true}, {&circle, {1, 1}, false},
      {&circle, {10, 1}, true},   {&triangle, {2, 2}, true}, {&triangle, {15, 15}, false},
      {&triangle, {16, 1}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.region->Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_EQ(rect.Box(), Rect(10, 10, 20, 20));
  // Two points enclose no area, and the ellipse below has zero width, so both regions are empty.
  EXPECT_TRUE(TRegion::FromPolygon({{0, 0}, {5, 5}}).Empty());
  EXPECT_TRUE(TRegion::FromEllipse(Rect(5, 5, 5, 9)).Empty());
  // Huge coordinates from pages do not break region building.
  TRegion big = TRegion::FromRect(Rect(-2147483647, 0, 2147483647, 10));
  // The width here is 4294967294, more than a 32-bit int can hold.
  EXPECT_TRUE(big.Contains(TPoint{0, 5}));
}

TEST(Region, CombineAndFill) {
  TRegion outer = TRegion::FromRect(Rect(0, 0, 10, 10));
  TRegion inner = TRegion::FromRect(Rect(2, 2, 8, 8));
  TRegion border;
  EXPECT_EQ(border.Combine(outer, inner, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(border.Contains(5, 5));
  EXPECT_TRUE(border.Contains(1, 5));
  TRegion both;
  EXPECT_EQ(both.Combine(outer, inner, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(both.Box(), Rect(2, 2, 8, 8));
  TRegion none;
  EXPECT_EQ(none.Combine(inner, TRegion::FromRect(Rect(50, 50, 60, 60)), RGN_AND), NULLREGION);
  // Offset moves the region in place: the frame point (1, 5) is now at (6, 5).
  border.Offset(5, 0);
  EXPECT_TRUE(border.Contains(6, 5));
  TBitmap b;
  b.SetSize(20, 12);
  b.Canvas()->FillRgn(border, clRed);
  int red = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      if (b.Canvas()->Pixels(x, y) == clRed) ++red;
  // The 10 by 10 square less its 6 by 6 hole leaves 64 red pixels, and the bitmap is large enough
  // to clip none.
  EXPECT_EQ(red, 100 - 36);
}
