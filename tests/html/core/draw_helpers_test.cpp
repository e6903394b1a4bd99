/*
 * Draws text, bevels and frames into bitmaps in memory and reads pixels back to see where the ink
 * fell. Most tests paint on a Surface, which starts out white, so a pixel of another colour is
 * something drawn since. The monochrome test builds its own one-bit bitmap instead. Text positions
 * are worked out from the canvas's own metrics, so no particular font size is assumed.
 */
#include "html/core/draw_helpers.h"

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

class Surface {
 public:
  Surface(int W, int H) {
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(W, H);
    Canvas()->Brush()->Color = clWhite;
    // The wrapped text test relies on this style: it checks that the brush is solid again after
    // drawing.
    Canvas()->Brush()->Style = bsSolid;
    Canvas()->FillRect(Rect(0, 0, W, H));
  }
  TCanvas* Canvas() { return Bitmap.Canvas(); }
  // The mask keeps the three colour bytes, so a pixel compares equal to a plain colour whatever
  // its top byte holds.
  TColor At(int X, int Y) { return Canvas()->Pixels(X, Y) & 0xFFFFFF; }
  // X1 is exclusive, and a pixel that is not pure white counts, so the soft edges of smoothed
  // letters are ink too.
  bool RowHasInk(int Y, int X0, int X1) {
    for (int X = X0; X < X1; ++X)
      if (At(X, Y) != clWhite) return true;
    return false;
  }
  TBitmap Bitmap;
};

TEST(DrawHelpers, TextExtentOfMeasuresThatManyCharacters) {
  Surface S(10, 10);
  EXPECT_EQ(TextExtentOf(S.Canvas(), "abc", 0), 0);
  int One = TextExtentOf(S.Canvas(), "WWW", 1);
  int Three = TextExtentOf(S.Canvas(), "WWW", 3);
  EXPECT_GT(One, 0);
  EXPECT_EQ(Three, S.Canvas()->TextWidth("WWW"));
}

TEST(DrawHelpers, WrappedTextBreaksAtWordsAndStaysInside) {
  Surface S(200, 200);
  S.Canvas()->Font()->SetColor(clBlack);
  const int LineHeight = S.Canvas()->TextHeight("A");
  // The width includes the trailing blank, so a rectangle of WordWidth + 2 holds one word but
  // never two.
  const int WordWidth = S.Canvas()->TextWidth("WWWW ");
  // Room for one word per line: three lines.
  DrawWrappedText(S.Canvas(), 10, 10, 10 + WordWidth + 2, 10 + 3 * LineHeight, "WWWW WWWW WWWW");
  auto LineInk = [&](int Line) {
    for (int Y = 10 + Line * LineHeight; Y < 10 + (Line + 1) * LineHeight; ++Y)
      if (S.RowHasInk(Y, 0, 200)) return true;
    return false;
  };
  EXPECT_TRUE(LineInk(0));
  EXPECT_TRUE(LineInk(1));
  EXPECT_TRUE(LineInk(2));
  EXPECT_FALSE(LineInk(3));
  // 12 + WordWidth is the right edge given to the call, 10 + WordWidth + 2; no row may have ink
  // from there on.
  for (int Y = 0; Y < 200; ++Y) EXPECT_FALSE(S.RowHasInk(Y, 12 + WordWidth, 200)) << Y;
  // The background stays: the brush is clear while drawing and restored after.
  EXPECT_EQ(S.Canvas()->Brush()->Style, bsSolid);
}

TEST(DrawHelpers, WrappedTextInARectangleLowerThanALineDrawsNothing) {
  Surface S(100, 60);
  S.Canvas()->Font()->SetColor(clBlack);
  const int LineHeight = S.Canvas()->TextHeight("A");
  DrawWrappedText(S.Canvas(), 0, 0, 100, LineHeight - 1, "Alt text");
  for (int Y = 0; Y < 60; ++Y) EXPECT_FALSE(S.RowHasInk(Y, 0, 100));
}

TEST(DrawHelpers, BevelBorderIsClampedVertically) {
  Surface S(20, 3400);
  TCanvas* C = S.Canvas();
  // The 3400 rows then show logical -300 to 3099, enough to look past both clamped ends, -200 and
  // 3000, of a border asked for from -500 to 5000.
  C->SetWindowOrgEx(0, -300);  // logical -300 is the first device row
  C->Pen()->Width = 1;
  DrawBevelBorder(C, 5, -500, 15, 5000, true, false, clWhite);
  // Pixels are read in logical coordinates. Left side: from -200 to 3000.
  EXPECT_EQ(S.At(5, -250), clWhite);
  EXPECT_EQ(S.At(5, -190), clSilver);
  EXPECT_EQ(S.At(5, 2990), clSilver);
  EXPECT_EQ(S.At(5, 3050), clWhite);
  // Raised: the top is light, the right side and the bottom dark.
  const TColor Shadow = ColorToRGB(clBtnShadow) & 0xFFFFFF;
  EXPECT_EQ(S.At(10, -200), clSilver);
  EXPECT_EQ(S.At(15, 1000), Shadow);
  EXPECT_EQ(S.At(10, 3000), Shadow);

  // Sunken on a dark page: the top-left takes the shadow.
  DrawBevelBorder(C, 2, 10, 18, 40, false, false, clNavy);
  EXPECT_EQ(S.At(2, 20), Shadow);
  // The lit side is clBtnHighlight on this navy page, where the white page above got clSilver.
  EXPECT_EQ(S.At(18, 20), ColorToRGB(clBtnHighlight) & 0xFFFFFF);
}

TEST(DrawHelpers, ControlFrameIsWhiteInsideWithTwoToneSides) {
  Surface S(60, 40);
  // The red ground would show drawing outside the frame, and the green brush set next shows
  // whether the caller's colour is put back.
  S.Canvas()->Brush()->Color = clRed;
  S.Canvas()->FillRect(Rect(0, 0, 60, 40));
  S.Canvas()->Brush()->Color = clGreen;
  DrawControlFrame(S.Canvas(), 10, 10, 50, 30, true);
  EXPECT_EQ(S.At(30, 20), clWhite);
  EXPECT_EQ(S.At(10, 20), clSilver);
  EXPECT_EQ(S.At(30, 10), clSilver);
  const TColor Shadow = ColorToRGB(clBtnShadow) & 0xFFFFFF;
  EXPECT_EQ(S.At(48, 20), Shadow);
  EXPECT_EQ(S.At(30, 28), Shadow);
  EXPECT_EQ(S.At(55, 35), clRed);  // nothing outside
  EXPECT_EQ(S.Canvas()->Brush()->Color, clGreen);
  EXPECT_EQ(S.Canvas()->Pen()->Width, 1);
}

}  // namespace

namespace {

TEST(DrawHelpers, MonochromePrintCopyDrawsBlackBorders) {
  TBitmap B;
  B.SetPixelFormat(pf1bit);
  B.SetSize(40, 40);
  TCanvas* C = B.Canvas();
  // The black borders are expected of a device with one bit in one plane, so on another the test
  // is skipped, not failed.
  if (C->GetDeviceCaps(BITSPIXEL) != 1 || C->GetDeviceCaps(PLANES) != 1)
    GTEST_SKIP() << "bitmaps of one bit do not report a monochrome device";
  C->Brush()->Color = clWhite;
  C->FillRect(Rect(0, 0, 40, 40));
  DrawBevelBorder(C, 5, 5, 30, 30, true, true, clWhite);
  EXPECT_EQ(C->Pixels(5, 15) & 0xFFFFFF, clBlack);
  EXPECT_EQ(C->Pixels(30, 15) & 0xFFFFFF, clBlack);
  DrawControlFrame(C, 10, 10, 20, 20, false);
  EXPECT_EQ(C->Pixels(10, 15) & 0xFFFFFF, clBlack);
  EXPECT_EQ(C->Pixels(15, 15) & 0xFFFFFF, clWhite);
  EXPECT_EQ(C->Pen()->Width, 1);
}

}  // namespace
