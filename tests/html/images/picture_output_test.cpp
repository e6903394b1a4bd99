/*
 * Checks drawing a picture through a mask, on screen and for print, by reading pixels back from a
 * target bitmap. One fixture supplies picture, mask and a lime target twice the picture's size, so
 * lime left over means that nothing was drawn there. The run computation is also tested alone,
 * with plain functions in place of a mask, because its rounding decides which source row each
 * printed row shows.
 */
#include "html/images/picture_output.h"

#include <gtest/gtest.h>

#include "html/images/bitmap_pixels.h"
#include "platform/bitmap.h"

namespace {

// A picture of 4 × 2: left half red, right half blue; its mask is white (transparent) at
// column 1 of the top row.
struct Fixture {
  // In the mask black means opaque, and only pixel (1, 0) is white. Drawn at 8 × 4, that pixel
  // covers target columns 2 and 3 of rows 0 and 1.
  Fixture() {
    image.SetPixelFormat(pf24bit);
    image.SetSize(4, 2);
    mask.SetPixelFormat(pf1bit);
    mask.SetSize(4, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        image.Canvas()->SetPixels(x, y, x < 2 ? clRed : clBlue);
        mask.Canvas()->SetPixels(x, y, x == 1 && y == 0 ? clWhite : clBlack);
      }
    }
    target.SetPixelFormat(pf32bit);
    target.SetSize(8, 4);
    target.Canvas()->Brush()->Color = clLime;
    target.Canvas()->FillRect(Rect(0, 0, 8, 4));
  }
  TBitmap image;
  TBitmap mask;
  TBitmap target;
};

TEST(StretchMasked, DrawsOnlyTheOpaquePixels) {
  Fixture f;
  StretchMasked(f.target.Canvas(), &f.image, &f.mask, 0, 0, 8, 4);
  TPixelReader out(f.target);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Halving the target position gives the picture pixel: (3, 1) comes from (1, 0), which is
      // transparent and stays lime, while (3, 2) comes from (1, 1) and is red.
      const TColor expected = (x / 2 == 1 && y / 2 == 0) ? clLime : (x < 4 ? clRed : clBlue);
      EXPECT_EQ(out.Pixel(x, y), expected) << x << "," << y;
    }
  }
}

// The target starts white and must be white throughout afterwards, although seven of the picture's
// eight pixels are opaque.
TEST(StretchMasked, DrawsNothingOnAMonochromeTarget) {
  Fixture f;
  TBitmap mono;
  mono.SetPixelFormat(pf1bit);
  mono.SetSize(8, 4);
  mono.Canvas()->Brush()->Color = clWhite;
  mono.Canvas()->FillRect(Rect(0, 0, 8, 4));
  StretchMasked(mono.Canvas(), &f.image, &f.mask, 0, 0, 8, 4);
  TPixelReader out(mono);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(out.Pixel(x, y), clWhite);
    }
  }
}

TEST(MaskedRuns, FollowTheOpaquePixelsOfEachSourceRow) {
  auto none = [](int, int) { return false; };
  auto all = [](int, int) { return true; };
  // Rows 0 and 2 alternate, starting opaque; row 1 is opaque at its last column only.
  auto pattern = [](int col, int row) { return row == 1 ? col == 3 : col % 2 == 0; };

  EXPECT_TRUE(MaskedRuns(4, 3, 0, 0, 8, 6, none).empty());

  // Three source rows spread over five target rows give a step of (3 - 1) / (5 - 1) = 0.5. Target
  // rows that land on the same source row join into one run, with heights 2, 1 and 2 that add up
  // to 5.
  std::vector<TMaskedRun> runs = MaskedRuns(4, 3, 10, 20, 8, 5, all);
  ASSERT_EQ(runs.size(), 3u);  // one run per source row
  for (const TMaskedRun& r : runs) {
    EXPECT_EQ(r.sourceColumn, 0);
    EXPECT_EQ(r.sourceLength, 4);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.width, 8);
  }
  // Rows 0..4 map to source rows 0, 0.5→0, 1, 1.5→2, 2 (halves to even).
  EXPECT_EQ(runs[0].top, 20);
  EXPECT_EQ(runs[0].height, 2);
  EXPECT_EQ(runs[1].sourceRow, 1);
  EXPECT_EQ(runs[1].height, 1);
  EXPECT_EQ(runs[2].sourceRow, 2);
  EXPECT_EQ(runs[2].height, 2);

  // At equal size nothing is scaled, so the runs follow the pattern: columns 0 and 2 of row 0,
  // column 3 of row 1, then columns 0 and 2 of row 2, five in all.
  runs = MaskedRuns(4, 3, 0, 0, 4, 3, pattern);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].sourceColumn, 0);
  EXPECT_EQ(runs[1].sourceColumn, 2);
  EXPECT_EQ(runs[2].sourceRow, 1);
  EXPECT_EQ(runs[2].sourceColumn, 3);
  EXPECT_EQ(runs[2].sourceLength, 1);
}

// The step used above divides by the target height less one, which is 0 for a single target row,
// so that height is a case of its own. A size of 0 on either side gives no runs.
TEST(MaskedRuns, DegenerateSizesPrintNothingOrOneRow) {
  auto all = [](int, int) { return true; };
  EXPECT_TRUE(MaskedRuns(0, 3, 0, 0, 8, 6, all).empty());
  EXPECT_TRUE(MaskedRuns(4, 0, 0, 0, 8, 6, all).empty());
  EXPECT_TRUE(MaskedRuns(4, 3, 0, 0, 0, 6, all).empty());
  EXPECT_TRUE(MaskedRuns(4, 3, 0, 0, 8, 0, all).empty());
  // One destination row shows the top source row; one source row fills every band.
  std::vector<TMaskedRun> runs = MaskedRuns(4, 3, 0, 0, 8, 1, all);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].sourceRow, 0);
  runs = MaskedRuns(4, 1, 0, 0, 8, 7, all);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].height, 7);
}

// Here rows are mapped by (2 - 1) / (4 - 1), so target rows 0 and 1 show source row 0, and rows 2
// and 3 show row 1. Pixel (2, 3) is red because the mask is transparent in the top row only.
TEST(PrintMaskedRuns, PrintsTheOpaquePartsAsCopies) {
  Fixture f;
  PrintMaskedRuns(f.target.Canvas(), 0, 0, 8, 4, &f.image, f.mask.Canvas());
  TPixelReader out(f.target);
  // Row 0 of the picture covers target rows 0..1 (scale 1/3: rows 0 and 1 map to source 0).
  EXPECT_EQ(out.Pixel(0, 0), clRed);
  EXPECT_EQ(out.Pixel(2, 0), clLime);
  EXPECT_EQ(out.Pixel(3, 1), clLime);
  EXPECT_EQ(out.Pixel(4, 0), clBlue);
  EXPECT_EQ(out.Pixel(2, 3), clRed);
  EXPECT_EQ(out.Pixel(7, 3), clBlue);
}

// No mask is passed, so pixel (2, 0), which the masked tests leave lime, gets the picture's red.
TEST(StretchPaletteDib, PrintsTheWholePicture) {
  Fixture f;
  StretchPaletteDib(f.target.Canvas(), 0, 0, 8, 4, &f.image);
  TPixelReader out(f.target);
  EXPECT_EQ(out.Pixel(2, 0), clRed);
  EXPECT_EQ(out.Pixel(7, 3), clBlue);
}

// Transparent parts come out white, not lime: the whole rectangle is written and the target's
// earlier content does not show through.
TEST(StretchMaskedDib, PrintsTransparentPartsWhite) {
  Fixture f;
  StretchMaskedDib(f.target.Canvas(), 0, 0, 8, 4, &f.image, f.image.Canvas(), f.mask.Canvas());
  TPixelReader out(f.target);
  EXPECT_EQ(out.Pixel(2, 0), clWhite);
  EXPECT_EQ(out.Pixel(0, 0), clRed);
  EXPECT_EQ(out.Pixel(6, 2), clBlue);
}

}  // namespace
