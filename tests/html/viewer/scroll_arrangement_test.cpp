/*
 * Checks the arithmetic that places the scroll bars and the drawing surface, and the arithmetic
 * that turns keys into scroll positions, on plain numbers without a window. A table of document
 * sizes and bar styles goes through ArrangeScrollGeometry, and one loop compares the bars, surface
 * and ranges of each result. The remaining tests cover the bars' own bounds, the key targets and
 * the clamping of extreme positions.
 */
#include "html/viewer/scroll_arrangement.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the input, then the expected bars, surface and horizontal range. vEnabled
// counts only in rows where vVisible is true.
struct ArrangeCase {
  const char* what;
  TScrollArrangementInput in;
  bool vVisible, vEnabled, hVisible;
  TBarBounds surface;
  int hMax;
};

// Viewer 400 x 300, bars 16 wide.
TScrollArrangementInput In(int dw, int dh, TScrollStyle bars, bool showV = false,
                           bool noBorder = false) {
  return {400, 300, 16, dw, dh, bars, showV, noBorder};
}

TEST(ScrollArrangementTest, BarsAndSurfaceFollowTheDocumentSize) {
  // The border takes 1 pixel on each side, leaving 398 x 298, and a bar takes 16 more, leaving 382
  // or 282. A document 390 wide fits 398 but not 382, so under ssBoth the vertical bar brings the
  // horizontal one with it. The expected hMax is the larger of surface width and document width,
  // with the document counted as at most 6000.
  const ArrangeCase cases[] = {
      {"short document, no bars",
       In(300, 100, ssVertical),
       false,
       true,
       false,
       {1, 1, 398, 298},
       398},
      {"exactly Hv - 2 high needs the vertical bar",
       In(300, 298, ssVertical),
       true,
       true,
       false,
       {1, 1, 382, 298},
       382},
      {"one pixel less does not",
       In(300, 297, ssVertical),
       false,
       true,
       false,
       {1, 1, 398, 298},
       398},
      {"htShowVScroll keeps a disabled bar",
       In(300, 100, ssVertical, true),
       true,
       false,
       false,
       {1, 1, 382, 298},
       382},
      {"ssBoth: narrower than the viewer but wider than less the bar",
       In(390, 1000, ssBoth),
       true,
       true,
       true,
       {1, 1, 382, 282},
       390},
      {"ssBoth: the near-tall rule brings the vertical bar",
       In(390, 290, ssBoth),
       true,
       true,
       true,
       {1, 1, 382, 282},
       390},
      {"ssVertical never shows the horizontal bar",
       In(2000, 1000, ssVertical),
       true,
       true,
       false,
       {1, 1, 382, 298},
       2000},
      {"wide documents stop at 6000",
       In(7000, 100, ssBoth),
       false,
       true,
       true,
       {1, 1, 398, 282},
       6000},
      {"ssNone shows nothing", In(7000, 7000, ssNone), false, true, false, {1, 1, 398, 298}, 6000},
      {"ssHorizontal only the horizontal bar",
       In(500, 7000, ssHorizontal),
       false,
       true,
       true,
       {1, 1, 398, 282},
       500},
      {"htNone puts the surface at the corner",
       In(300, 1000, ssVertical, false, true),
       true,
       true,
       false,
       {0, 0, 384, 300},
       384},
  };
  for (const ArrangeCase& c : cases) {
    // Names the table row in any failure reported from this pass of the loop.
    SCOPED_TRACE(c.what);
    const TScrollArrangement a = ArrangeScrollGeometry(c.in);
    EXPECT_EQ(a.VVisible, c.vVisible);
    if (a.VVisible) {
      EXPECT_EQ(a.VEnabled, c.vEnabled);
    }
    EXPECT_EQ(a.HVisible, c.hVisible);
    EXPECT_EQ(a.Surface.Left, c.surface.Left);
    EXPECT_EQ(a.Surface.Top, c.surface.Top);
    EXPECT_EQ(a.Surface.Width, c.surface.Width);
    EXPECT_EQ(a.Surface.Height, c.surface.Height);
    EXPECT_EQ(a.HMax, c.hMax);
    // Both page sizes are one more than the surface: a surface 298 high gives a VPage of 299.
    EXPECT_EQ(a.VPage, a.Surface.Height + 1);
    EXPECT_EQ(a.HPage, a.Surface.Width + 1);
    EXPECT_EQ(a.VLargeChange, a.Surface.Height - VScrollSmallChange);
    // The vertical range has no cap like the horizontal 6000: the document 7000 high keeps 7000.
    EXPECT_EQ(a.VMax, c.in.DocHeight);
  }
}

TEST(ScrollArrangementTest, BarBoundsSitInsideTheBorder) {
  const TScrollArrangement a = ArrangeScrollGeometry(In(1000, 1000, ssBoth));
  EXPECT_EQ(a.VBounds.Left, 400 - 16 - 1);
  EXPECT_EQ(a.VBounds.Top, 1);
  EXPECT_EQ(a.VBounds.Height, 298);
  EXPECT_EQ(a.HBounds.Left, 1);
  EXPECT_EQ(a.HBounds.Top, 300 - 16 - 1);
  // The horizontal bar starts at 1 and ends at 384, just short of the vertical bar's column: 1 +
  // 383 = 384 = 400 - 16.
  EXPECT_EQ(a.HBounds.Width, 384 - 1);
  EXPECT_EQ(a.HLargeChange, 384 - 20);
}

TEST(ScrollArrangementTest, KeysMoveWithinTheDocument) {
  // Document 1000 high, surface 200 high: positions run 0 .. 800.
  const int large = 200 - VScrollSmallChange;
  // Targets outside the range are cut to its ends: LineDown from 795 would reach 811 and stops at
  // 800, and LineUp from 10 would reach -6 and stops at 0.
  struct {
    TScrollKey key;
    int from, to;
  } const cases[] = {
      {TScrollKey::End, 0, 800},        {TScrollKey::Home, 500, 0},
      {TScrollKey::PageDown, 0, large}, {TScrollKey::PageDown, 700, 800},
      {TScrollKey::PageUp, 100, 0},     {TScrollKey::LineDown, 100, 116},
      {TScrollKey::LineUp, 10, 0},      {TScrollKey::LineDown, 795, 800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyScrollTarget(c.key, c.from, large, 1000, 200), c.to) << c.from;
  }
  // A document shorter than the surface stays at the top whatever is asked.
  for (TScrollKey k : {TScrollKey::End, TScrollKey::PageDown, TScrollKey::LineDown}) {
    // Here the last position would be 150 - 200 = -50, so the lower limit of 0 has to win over the
    // upper one.
    EXPECT_EQ(KeyScrollTarget(k, 0, large, 150, 200), 0);
  }
}

TEST(ScrollArrangementTest, ClampScrollTopHandlesExtremes) {
  EXPECT_EQ(ClampScrollTop(-5, 1000, 200), 0);
  EXPECT_EQ(ClampScrollTop(5000, 1000, 200), 800);
  // The requested position is far beyond 32 bits, so it must be limited before it is narrowed to
  // an int.
  EXPECT_EQ(ClampScrollTop(INT64_MAX / 2, 100000000, 200), 100000000 - 200);
  // 70000 does not fit in 16 bits but lies below the limit of 99800, so it must come back
  // unchanged.
  EXPECT_EQ(ClampScrollTop(70000, 100000, 200), 70000);
}

}  // namespace
