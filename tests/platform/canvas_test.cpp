/*
 * Exercises TCanvas by painting on small bitmaps and reading the pixels back. Sheet makes the
 * surface, a test draws on it, and the box and count helpers or BitmapRgb32 turn the result into
 * something that can be compared exactly, in some tests with an image painted through Qt directly.
 * The helpers read through Pixels, which is subject to the canvas's clip, so a test that needs the
 * whole sheet clears the clip before measuring. The tests build their own sheets and share no
 * state.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "platform/bitmap.h"
#include "platform/qt_bridge.h"
#include "platform/region.h"

namespace {

// A white bitmap of the given size.
std::unique_ptr<TBitmap> Sheet(int w, int h, TColor color = clWhite) {
  // The canvas keeps the solid brush used for this fill, so a test that sets no brush of its own
  // goes on painting with the sheet's colour.
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  b->Canvas()->Brush()->Color = color;
  b->Canvas()->FillRect(Rect(0, 0, w, h));
  return b;
}

// Bounding box of the pixels that pass the test.
template <typename PixelTest>
TRect BoxOf(TCanvas* c, int w, int h, PixelTest test) {
  // Starts inside out so that the first match sets all four sides. Right and Bottom are one past
  // the last match: a lone pixel at (3,4) gives 3, 4, 4, 5. With no match the result stays w, h,
  // 0, 0, which is not an empty box at the origin.
  TRect box{w, h, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (test(c->Pixels(x, y))) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// Bounding box of the pixels that differ from white.
TRect InkBox(TCanvas* c, int w, int h) {
  // Pixels outside the clip read as clNone and would count as ink here, so clear the clip before
  // calling this.
  return BoxOf(c, w, h, [](TColor pixel) { return pixel != clWhite; });
}

// Bounding box of the pixels of one colour.
TRect ColorBox(TCanvas* c, int w, int h, TColor color) {
  return BoxOf(c, w, h, [color](TColor pixel) { return pixel == color; });
}

// Counts exact matches only; a blended pixel at the edge of a smoothed glyph belongs to neither
// colour.
int CountColor(TCanvas* c, int w, int h, TColor color) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c->Pixels(x, y) == color) ++n;
  return n;
}

}  // namespace

// Each case holds the same text twice, as single-byte characters for the canvas and as UTF-8 for
// Qt. The first one expects DEFAULT_CHARSET to read bytes as Cyrillic, as RUSSIAN_CHARSET does,
// while ANSI_CHARSET reads 0xE9 as a Western letter.
TEST(CanvasText, BytesDrawTheSameGlyphsAsQtDrawsForTheUnicodeText) {
  struct Case {
    const char* face;
    std::string bytes;
    const char* utf8;
    TFontCharset charset;
  } cases[] = {
      {"Arial", "\xC6\xF3\xEA \xA8\xB8", "Жук Ёё", DEFAULT_CHARSET},
      {"Times New Roman", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет", RUSSIAN_CHARSET},
      {"Courier New", "caf\xE9", "café", ANSI_CHARSET},
  };
  for (const Case& c : cases) {
    auto a = Sheet(120, 40);
    TCanvas* cv = a->Canvas();
    cv->Font()->SetName(c.face);
    cv->Font()->SetHeight(-20);
    cv->Font()->SetCharset(c.charset);
    cv->Font()->SetColor(clBlack);
    cv->Brush()->Style = bsClear;
    cv->TextOut(3, 4, c.bytes);
    int ascent = cv->Font()->Metrics().tmAscent;

    QImage expected(120, 40, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi. The image's resolution affects how Qt sizes and lays
    // out text, so it has to agree with the bitmap's for the pixels to match.
    expected.setDotsPerMeterX(3780);
    expected.setDotsPerMeterY(3780);
    expected.fill(Qt::white);
    {
      QPainter p(&expected);
      p.setFont(platform::QtFont(*cv->Font()));
      p.setPen(Qt::black);
      // Qt places text by its baseline and TextOut by the top of the cell, so the ascent is added
      // to y.
      p.drawText(QPointF(3, 4 + ascent), QString::fromUtf8(c.utf8));
    }
    QImage got = platform::BitmapRgb32(a.get());
    EXPECT_EQ(got, expected) << c.face;
    TRect ink = InkBox(cv, 120, 40);
    // Guards against two blank images passing as equal.
    EXPECT_GT(ink.Right - ink.Left, 20) << c.face;
    // Measured width matches what Qt lays out.
    QFontMetrics fm(platform::QtFont(*cv->Font()));
    EXPECT_EQ(cv->TextWidth(c.bytes), fm.horizontalAdvance(QString::fromUtf8(c.utf8))) << c.face;
  }
}

TEST(CanvasText, AlignmentPlacesTheTextCell) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-20);
  TTextMetric tm = font.Metrics();
  // The ink of "Ж" stays within the cell placed by the alignment flags.
  struct Case {
    unsigned align;
    // Held in half widths, as the value is multiplied by w and then halved. With w = 15, right
    // alignment (-2) puts the cell's left at 50 - 15 = 35, and centring (-1) at 50 - 7 = 43, since
    // the division drops the fraction.
    int cellLeftFromX;  // in multiples of the text width: 0, -1/2 or -1
    int cellTopFromY;   // 0 top, -ascent baseline, -height bottom
  } cases[] = {
      {TA_LEFT | TA_TOP, 0, 0},
      {TA_LEFT | TA_BASELINE, 0, -tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 0, -tm.tmHeight},
      {TA_RIGHT | TA_TOP, -2, 0},
      {TA_CENTER | TA_TOP, -1, 0},
  };
  for (const Case& c : cases) {
    auto b = Sheet(100, 100);
    TCanvas* cv = b->Canvas();
    cv->Font()->Assign(font);
    cv->Font()->SetColor(clBlack);
    cv->SetTextAlign(c.align);
    // An opaque background makes the whole cell visible as red, whatever the shape of the glyph,
    // so its box can be compared with the computed cell.
    cv->SetBkMode(OPAQUE);
    cv->SetBkColor(clRed);
    cv->ExtTextOut(50, 50, 0, nullptr, "\xC6");
    int w = cv->TextWidth("\xC6");
    TRect cell = Bounds(50 + c.cellLeftFromX * w / 2, 50 + c.cellTopFromY, w, tm.tmHeight);
    // The opaque background covers exactly the cell.
    EXPECT_EQ(ColorBox(cv, 100, 100, clRed), cell) << c.align;
    EXPECT_EQ(cv->Pixels(cell.Left, cell.Top), clRed) << c.align;
  }
}

TEST(CanvasText, TransparentOpaqueAndClippedOutput) {
  auto b = Sheet(100, 40);
  TCanvas* cv = b->Canvas();
  cv->Font()->SetHeight(-16);
  cv->Font()->SetColor(clBlack);
  cv->Brush()->Color = clYellow;
  // TextOut takes the brush: a solid brush paints the background...
  cv->TextOut(0, 0, "WWW");
  EXPECT_GT(CountColor(cv, 100, 40, clYellow), 20);
  // ...and a clear one leaves it.
  auto t = Sheet(100, 40);
  t->Canvas()->Font()->SetHeight(-16);
  t->Canvas()->Brush()->Style = bsClear;
  t->Canvas()->TextOut(0, 0, "WWW");
  EXPECT_EQ(CountColor(t->Canvas(), 100, 40, clYellow), 0);
  EXPECT_GT(100 * 40 - CountColor(t->Canvas(), 100, 40, clWhite), 20);

  // ETO_OPAQUE fills the rectangle, ETO_CLIPPED keeps the text inside it.
  auto e = Sheet(100, 40);
  TCanvas* ec = e->Canvas();
  ec->Font()->SetHeight(-30);
  ec->SetBkMode(TRANSPARENT);
  ec->SetBkColor(clLime);
  TRect r = Rect(10, 5, 30, 25);
  // The text starts left of and above the rectangle and is taller than it, so unclipped glyphs
  // would spill out. The fill covers all of r, which makes the ink box equal to r exactly.
  ec->ExtTextOut(5, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWW");
  TRect ink = InkBox(ec, 100, 40);
  EXPECT_EQ(ink, r);
  EXPECT_EQ(ec->Pixels(10, 5) == clLime || ec->Pixels(10, 5) != clWhite, true);
}

TEST(CanvasText, ExplicitAdvancesPlaceEachCharacter) {
  auto b = Sheet(200, 30);
  TCanvas* cv = b->Canvas();
  cv->Font()->SetHeight(-16);
  cv->SetBkMode(TRANSPARENT);
  // Each advance replaces the natural width, so the third letter starts at 2 * 50 = 100 and its
  // narrow ink ends before 120.
  int dx[3] = {50, 50, 50};
  cv->ExtTextOut(0, 0, 0, nullptr, "III", dx);
  TRect ink = InkBox(cv, 200, 30);
  EXPECT_GE(ink.Right, 100);
  EXPECT_LT(ink.Right, 120);
}

TEST(CanvasClip, IntersectExcludeSaveAndRestore) {
  auto b = Sheet(50, 50);
  TCanvas* cv = b->Canvas();
  TRect box;
  EXPECT_EQ(cv->GetClipBox(box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(0, 0, 50, 50));
  // The saved state covers the clip and the brush, as the checks after RestoreDC show. Restoring
  // uses up the level, so a second RestoreDC with the same number fails.
  int saved = cv->SaveDC();
  EXPECT_EQ(cv->IntersectClipRect(10, 10, 40, 40), SIMPLEREGION);
  // Cutting a hole makes the region complex, yet its bounding box stays 10..40. The fill then
  // reaches 30 * 30 - 10 * 10 = 800 pixels.
  EXPECT_EQ(cv->ExcludeClipRect(20, 20, 30, 30), COMPLEXREGION);
  cv->GetClipBox(box);
  EXPECT_EQ(box, Rect(10, 10, 40, 40));
  EXPECT_FALSE(cv->PtVisible(25, 25));
  EXPECT_TRUE(cv->PtVisible(15, 25));
  cv->Brush()->Color = clBlue;
  cv->FillRect(Rect(0, 0, 50, 50));
  EXPECT_EQ(CountColor(cv, 50, 50, clBlue), 30 * 30 - 10 * 10);
  EXPECT_EQ(cv->Pixels(25, 25), clNone);  // clipped away
  EXPECT_TRUE(cv->RestoreDC(saved));
  EXPECT_EQ(cv->Pixels(25, 25), clWhite);
  cv->GetClipBox(box);
  EXPECT_EQ(box, Rect(0, 0, 50, 50));
  EXPECT_FALSE(cv->RestoreDC(saved));
  // Disjoint clips leave nothing.
  cv->IntersectClipRect(0, 0, 5, 5);
  EXPECT_EQ(cv->IntersectClipRect(10, 10, 20, 20), NULLREGION);
  cv->Brush()->Color = clBlue;  // RestoreDC brought back the white brush
  // Paints nothing under the empty clip, so after the clip is removed the count is still the 800
  // pixels of the first fill.
  cv->FillRect(Rect(0, 0, 50, 50));
  cv->SelectClipRect(nullptr);
  EXPECT_EQ(CountColor(cv, 50, 50, clBlue), 30 * 30 - 10 * 10);
  TRegion ring = TRegion::FromRect(Rect(0, 0, 4, 4));
  cv->SelectClipRgn(&ring);
  cv->FillRect(Rect(0, 0, 50, 50));
  // The region's right and bottom edges are exclusive: pixel 3 is inside and pixel 4 is not.
  EXPECT_EQ(cv->Pixels(3, 3), clBlue);
  EXPECT_EQ(cv->Pixels(4, 4), clNone);
}

TEST(CanvasClip, OriginsMoveDrawingAndClipBoxes) {
  auto b = Sheet(50, 50);
  TCanvas* cv = b->Canvas();
  cv->SetWindowOrgEx(10, 0);
  cv->SetViewportOrgEx(0, 5);
  cv->Brush()->Color = clRed;
  // Device position is logical minus window origin plus viewport origin: x is 10 - 10 + 0 = 0 and
  // y is 0 - 0 + 5 = 5.
  cv->FillRect(Rect(10, 0, 12, 2));  // device (0,5)-(2,7)
  // Both origins go back to zero so that the coordinates read below are device pixels.
  cv->SetWindowOrgEx(0, 0);
  cv->SetViewportOrgEx(0, 0);
  EXPECT_EQ(cv->Pixels(0, 5), clRed);
  EXPECT_EQ(cv->Pixels(1, 6), clRed);
  EXPECT_EQ(cv->Pixels(2, 7), clWhite);
  cv->SetWindowOrgEx(0, 100);
  cv->IntersectClipRect(0, 100, 10, 110);  // device 0,0-10,10
  TRect box;
  cv->GetClipBox(box);
  // The clip box is reported in logical units, so the origin of 100 shows up again in the result.
  EXPECT_EQ(box, Rect(0, 100, 10, 110));
  // Anisotropic mapping scales logical units.
  auto m = Sheet(40, 40);
  TCanvas* mc = m->Canvas();
  mc->SetMapMode(MM_ANISOTROPIC);
  mc->SetWindowExtEx(10, 10);
  // 40 device units for 10 logical ones is a factor of 4, so the 5 x 5 square becomes 20 x 20.
  // MM_TEXT is restored before counting so that one unit is one pixel again.
  mc->SetViewportExtEx(40, 40);
  mc->Brush()->Color = clRed;
  mc->FillRect(Rect(0, 0, 5, 5));
  mc->SetMapMode(MM_TEXT);
  EXPECT_EQ(CountColor(mc, 40, 40, clRed), 20 * 20);
}

TEST(CanvasShapes, RectanglesAndLinesLeaveOutTheirEnd) {
  auto b = Sheet(20, 20);
  TCanvas* cv = b->Canvas();
  cv->Pen()->Color = clBlack;
  cv->Brush()->Color = clRed;
  cv->Rectangle(2, 2, 8, 8);
  EXPECT_EQ(InkBox(cv, 20, 20), Rect(2, 2, 8, 8));
  EXPECT_EQ(cv->Pixels(2, 2), clBlack);
  EXPECT_EQ(cv->Pixels(7, 7), clBlack);
  EXPECT_EQ(cv->Pixels(4, 4), clRed);
  auto l = Sheet(20, 20);
  l->Canvas()->MoveTo(1, 10);
  // The end point is not painted, so the ink stops at x = 10, but the pen position moves to 11. A
  // following LineTo therefore paints that pixel as its first.
  l->Canvas()->LineTo(11, 10);
  EXPECT_EQ(InkBox(l->Canvas(), 20, 20), Rect(1, 10, 11, 11));
  EXPECT_EQ(l->Canvas()->PenPos(), Point(11, 10));
  auto f = Sheet(20, 20);
  f->Canvas()->Brush()->Color = clBlue;
  f->Canvas()->FrameRect(Rect(1, 1, 6, 6));
  // FrameRect draws a one-pixel border with the brush, not the pen: 5 * 5 - 3 * 3 = 16 pixels.
  EXPECT_EQ(CountColor(f->Canvas(), 20, 20, clBlue), 16);
}

TEST(CanvasShapes, FocusRectTwiceRestores) {
  auto b = Sheet(20, 20);
  TCanvas* cv = b->Canvas();
  cv->DrawFocusRect(Rect(2, 2, 12, 12));
  int changed = 20 * 20 - CountColor(cv, 20, 20, clWhite);
  // The outline of a 10 x 10 square has 36 pixels. The bounds leave room for a dotted line but
  // rule out a filled square. Drawing inverts pixels, so the same call again undoes it.
  EXPECT_GT(changed, 10);
  EXPECT_LT(changed, 40);
  cv->DrawFocusRect(Rect(2, 2, 12, 12));
  EXPECT_EQ(CountColor(cv, 20, 20, clWhite), 400);
}

TEST(CanvasBlt, RasterOperationsCombinePixels) {
  // S is the source, D the destination and P the brush pattern. Their mixed bits show which
  // operation ran: in red, S and D give 0xF0 & 0x3C = 0x30 for SRCAND and 0xCC for SRCINVERT.
  const TColor S = RGB(0xF0, 0x0F, 0x33), D = RGB(0x3C, 0xC3, 0x55), P = RGB(0x11, 0x22, 0x44);
  struct Case {
    uint32_t rop;
    TColor expected;
  } cases[] = {
      {SRCCOPY, S},
      {SRCAND, S & D},
      {SRCPAINT, S | D},
      {SRCINVERT, S ^ D},
      {SRCERASE, S & (~D & 0xFFFFFF)},
      {NOTSRCCOPY, ~S & 0xFFFFFF},
      {NOTSRCERASE, ~(S | D) & 0xFFFFFF},
      {MERGEPAINT, (~S & 0xFFFFFF) | D},
      {MERGECOPY, S & P},
      {PATCOPY, P},
      {PATINVERT, P ^ D},
      {DSTINVERT, ~D & 0xFFFFFF},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
  };
  auto src = Sheet(2, 2, S);
  for (const Case& c : cases) {
    auto dst = Sheet(4, 4, D);
    dst->Canvas()->Brush()->Color = P;
    ASSERT_TRUE(dst->Canvas()->BitBlt(1, 1, 2, 2, src->Canvas(), 0, 0, c.rop));
    EXPECT_EQ(dst->Canvas()->Pixels(1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(dst->Canvas()->Pixels(2, 2), c.expected) << std::hex << c.rop;
    // The 2 x 2 transfer at (1,1) ends before (3,3), so both outer corners must keep the old
    // colour.
    EXPECT_EQ(dst->Canvas()->Pixels(0, 0), D) << std::hex << c.rop;
    EXPECT_EQ(dst->Canvas()->Pixels(3, 3), D) << std::hex << c.rop;
  }
}

TEST(CanvasBlt, MasksWorkThroughMonochromeBitmaps) {
  // A picture with a transparent colour (green) becomes a mask: white where transparent.
  auto pic = Sheet(4, 1, clGreen);
  pic->Canvas()->SetPixels(1, 0, clRed);
  pic->Canvas()->SetPixels(3, 0, clBlue);
  TBitmap mask;
  mask.SetMonochrome(true);
  mask.SetSize(4, 1);
  pic->Canvas()->SetBkColor(clGreen);
  // Going from colour to one bit, a pixel equal to the source's background colour becomes 1 and
  // any other becomes 0. That is why SetBkColor is called on pic and not on the mask.
  mask.Canvas()->BitBlt(0, 0, 4, 1, pic->Canvas(), 0, 0, SRCCOPY);
  const uint8_t* row = mask.ScanLine(0);
  EXPECT_EQ(row[0] & 0xF0, 0xA0);  // bits 1 0 1 0
  // The classic masked draw: picture's transparent pixels black, then AND mask, OR picture.
  auto back = Sheet(4, 1, clYellow);
  auto work = Sheet(4, 1);
  work->Canvas()->BitBlt(0, 0, 4, 1, pic->Canvas(), 0, 0, SRCCOPY);
  work->Canvas()->SetTextColor(clWhite);  // mono 0 → white
  work->Canvas()->SetBkColor(clBlack);    // mono 1 → black
  // Going from one bit to colour uses the destination's colours, text for 0 and background for 1.
  // Here the transparent pixels turn black and the others are kept, so the later OR adds nothing
  // where the background must show.
  work->Canvas()->BitBlt(0, 0, 4, 1, mask.Canvas(), 0, 0, SRCAND);
  back->Canvas()->SetTextColor(clBlack);
  back->Canvas()->SetBkColor(clWhite);
  // The opposite colours punch black holes where the picture goes. Pixel 1 becomes yellow AND
  // black = black, then OR red = red; pixel 0 stays yellow through both steps.
  back->Canvas()->BitBlt(0, 0, 4, 1, mask.Canvas(), 0, 0, SRCAND);
  back->Canvas()->BitBlt(0, 0, 4, 1, work->Canvas(), 0, 0, SRCPAINT);
  EXPECT_EQ(back->Canvas()->Pixels(0, 0), clYellow);
  EXPECT_EQ(back->Canvas()->Pixels(1, 0), clRed);
  EXPECT_EQ(back->Canvas()->Pixels(2, 0), clYellow);
  EXPECT_EQ(back->Canvas()->Pixels(3, 0), clBlue);
}

TEST(CanvasBlt, StretchTakesTheNearestPixelAndMirrors) {
  auto src = Sheet(2, 1, clRed);
  src->Canvas()->SetPixels(1, 0, clBlue);
  auto dst = Sheet(4, 2);
  dst->Canvas()->StretchBlt(0, 0, 4, 2, src->Canvas(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(dst->Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(dst->Canvas()->Pixels(2, 0), clBlue);
  EXPECT_EQ(dst->Canvas()->Pixels(3, 1), clBlue);
  // A negative width runs leftwards from x = 3 and includes it, so pixels 3 down to 0 are covered
  // and the source appears mirrored.
  dst->Canvas()->StretchBlt(3, 0, -4, 1, src->Canvas(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst->Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(dst->Canvas()->Pixels(3, 0), clRed);
  // Copying onto itself with overlap reads the pixels as they were.
  auto self = Sheet(3, 1, clRed);
  self->Canvas()->SetPixels(0, 0, clBlue);
  // Pixel 2 must receive the old red of pixel 1. Copying in place from left to right would already
  // have overwritten that with blue.
  self->Canvas()->BitBlt(1, 0, 2, 1, self->Canvas(), 0, 0, SRCCOPY);
  EXPECT_EQ(self->Canvas()->Pixels(1, 0), clBlue);
  EXPECT_EQ(self->Canvas()->Pixels(2, 0), clRed);
  // Clipping limits a transfer.
  auto clip = Sheet(4, 1);
  clip->Canvas()->IntersectClipRect(0, 0, 1, 1);
  clip->Canvas()->BitBlt(0, 0, 2, 1, src->Canvas(), 0, 0, SRCCOPY);
  clip->Canvas()->SelectClipRect(nullptr);
  EXPECT_EQ(clip->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(clip->Canvas()->Pixels(1, 0), clWhite);
}

TEST(CanvasDraw, TransparentBitmapsLeaveTheirColourOut) {
  auto pic = Sheet(3, 3, clFuchsia);
  pic->Canvas()->SetPixels(1, 1, clBlack);
  // Draw leaves the colour out only while this flag is set; after SetTransparent(false) the
  // fuchsia pixels are copied like the rest.
  pic->SetTransparent(true);  // automatic: the bottom-left pixel's colour
  EXPECT_EQ(pic->TransparentColor(), clFuchsia);
  auto dst = Sheet(6, 6, clAqua);
  dst->Canvas()->Draw(2, 2, pic.get());
  EXPECT_EQ(dst->Canvas()->Pixels(3, 3), clBlack);
  EXPECT_EQ(dst->Canvas()->Pixels(2, 2), clAqua);
  EXPECT_EQ(CountColor(dst->Canvas(), 6, 6, clFuchsia), 0);
  pic->SetTransparent(false);
  dst->Canvas()->StretchDraw(Rect(0, 0, 6, 6), pic.get());
  // Stretching 3 x 3 to 6 x 6 turns each pixel into a 2 x 2 block: one black pixel gives 4, and
  // eight fuchsia ones give 32.
  EXPECT_EQ(CountColor(dst->Canvas(), 6, 6, clBlack), 4);
  EXPECT_EQ(CountColor(dst->Canvas(), 6, 6, clFuchsia), 32);
}

TEST(CanvasText, DrawnTextMatchesCharacterByCharacterPlacement) {
  // Ligature candidates must not be joined: measuring adds byte advances, so drawing must too.
  for (const char* face : {"MS Sans Serif", "Times New Roman", "Arial"}) {
    // Holds ligature candidates (fi, ffi) and pairs that fonts often kern (AV, To). Either feature
    // would shift glyphs in the whole string but not in the one placed by single widths.
    std::string text = "office fiffle AV To";
    auto whole = Sheet(300, 40);
    auto single = Sheet(300, 40);
    for (TBitmap* b : {whole.get(), single.get()}) {
      b->Canvas()->Font()->SetName(face);
      b->Canvas()->Font()->SetHeight(-22);
      b->Canvas()->SetBkMode(TRANSPARENT);
    }
    whole->Canvas()->ExtTextOut(2, 2, 0, nullptr, text);
    std::vector<int> dx;
    for (char ch : text) dx.push_back(single->Canvas()->TextWidth(std::string(1, ch)));
    single->Canvas()->ExtTextOut(2, 2, 0, nullptr, text, dx.data());
    EXPECT_EQ(platform::BitmapRgb32(whole.get()), platform::BitmapRgb32(single.get())) << face;
  }
}

// Font and brush changes reach the context at the next text call, which is why one stands before
// each group of checks. A clear brush gives a transparent background; a solid one gives an opaque
// background in its own colour.
TEST(CanvasText, FontAndBrushChangesReachTheContextLikeSelectingThem) {
  auto b = Sheet(10, 10);
  TCanvas* cv = b->Canvas();
  cv->Font()->SetColor(clRed);
  cv->Brush()->Style = bsClear;
  cv->TextOut(0, 0, "");
  EXPECT_EQ(cv->GetTextColor(), clRed);
  EXPECT_EQ(cv->GetBkMode(), TRANSPARENT);
  cv->SetTextColor(clBlue);  // an explicit colour holds until the font changes
  cv->ExtTextOut(0, 0, 0, nullptr, "");
  EXPECT_EQ(cv->GetTextColor(), clBlue);
  cv->Font()->SetHeight(-30);  // a new font is selected with its own colour
  cv->ExtTextOut(0, 0, 0, nullptr, "");
  EXPECT_EQ(cv->GetTextColor(), clRed);
  cv->Brush()->Style = bsSolid;
  cv->Brush()->Color = clLime;
  cv->ExtTextOut(0, 0, 0, nullptr, "");
  EXPECT_EQ(cv->GetBkMode(), OPAQUE);
  EXPECT_EQ(cv->GetBkColor(), clLime);
}

TEST(CanvasSurface, AnOutsidePainterDrawsLikeABitmapCanvas) {
  // A printer page is an outside painter; draw the same things both ways and compare.
  auto pic = Sheet(4, 4, clBlue);
  // Runs unchanged on both surfaces and leaves its clip set, so it is called once per canvas. The
  // last fill lies partly outside the clip, so only x below 60 and y from 22 to 24 turn red.
  auto draw = [&](TCanvas* c) {
    c->Brush()->Color = clYellow;
    c->FillRect(Rect(2, 2, 30, 20));
    c->Font()->SetName("Arial");
    c->Font()->SetHeight(-14);
    c->Brush()->Style = bsClear;
    c->TextOut(5, 5, "\xC6\xE8\xEB");  // "Жил"
    c->Brush()->Style = bsSolid;
    c->StretchDraw(Rect(40, 2, 48, 10), pic.get());
    c->BitBlt(50, 2, 4, 4, pic->Canvas(), 0, 0, SRCCOPY);
    c->IntersectClipRect(0, 0, 60, 25);
    c->Brush()->Color = clRed;
    c->FillRect(Rect(0, 22, 80, 40));
  };
  auto viaBitmap = Sheet(80, 40);
  draw(viaBitmap->Canvas());
  QImage page(80, 40, QImage::Format_RGB32);
  page.setDotsPerMeterX(3780);
  page.setDotsPerMeterY(3780);
  page.fill(Qt::white);
  {
    // The inner block ends the painter before the page is compared, and the canvas is detached
    // while the painter still exists.
    QPainter painter(&page);
    TCanvas c;
    platform::AttachCanvasToPainter(&c, &painter, page.size(), true);
    EXPECT_TRUE(c.IsPrinter());
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 80);
    draw(&c);
    platform::DetachCanvas(&c);
  }
  EXPECT_EQ(page, platform::BitmapRgb32(viaBitmap.get()));
}

TEST(CanvasText, UpdateCurrentPositionChainsOutput) {
  auto b = Sheet(100, 30);
  TCanvas* cv = b->Canvas();
  cv->SetTextAlign(TA_UPDATECP);
  cv->MoveTo(10, 5);
  // With TA_UPDATECP the coordinates passed in are ignored: text starts at the pen position, which
  // then moves right by the text width with y unchanged.
  cv->ExtTextOut(0, 0, 0, nullptr, "AB");
  int w = cv->TextWidth("AB");
  EXPECT_EQ(cv->PenPos(), Point(10 + w, 5));
}

TEST(CanvasLimits, ExtremeCoordinatesNeitherOverflowNorCrash) {
  auto b = Sheet(10, 10);
  TCanvas* cv = b->Canvas();
  // The distance from lo to hi does not fit in an int, so widths have to be computed in a wider
  // type or capped. Many calls below have no check of their own; they pass by returning.
  const int lo = INT32_MIN, hi = INT32_MAX;
  cv->Brush()->Color = clRed;
  cv->FillRect(Rect(lo, lo, hi, hi));
  EXPECT_EQ(CountColor(cv, 10, 10, clRed), 100);
  cv->Rectangle(lo, lo, hi, hi);
  cv->Ellipse(lo, 0, hi, 5);
  cv->RoundRect(lo, lo, hi, hi, hi, hi);
  cv->MoveTo(lo, lo);
  cv->LineTo(hi, hi);
  cv->Polygon({{lo, lo}, {hi, 0}, {0, hi}});
  cv->FrameRect(Rect(lo, lo, hi, hi));
  cv->DrawFocusRect(Rect(lo, lo, hi, hi));
  cv->TextOut(hi, hi, "abc");
  cv->TextOut(lo, lo, "abc");
  TRect r = Rect(lo, lo, hi, hi);
  cv->ExtTextOut(hi, lo, ETO_CLIPPED | ETO_OPAQUE, &r, "x");
  cv->IntersectClipRect(lo, lo, hi, hi);
  cv->ExcludeClipRect(lo, lo, 0, 0);
  // Mapping subtracts this origin, and 0 - INT32_MIN is 2147483648, one more than an int can hold.
  cv->SetWindowOrgEx(lo, hi);
  cv->FillRect(Rect(0, 0, 5, 5));
  cv->SetWindowOrgEx(0, 0);
  EXPECT_FALSE(cv->PtVisible(lo, hi));
  auto src = Sheet(4, 4);
  cv->StretchBlt(lo, lo, hi, hi, src->Canvas(), lo, lo, hi, hi, SRCCOPY);
  cv->BitBlt(hi, hi, hi, hi, src->Canvas(), hi, hi, SRCAND);
  cv->SetTextAlign(TA_UPDATECP);
  cv->MoveTo(hi, 0);
  for (int i = 0; i < 4; ++i) cv->ExtTextOut(0, 0, 0, nullptr, std::string(200, 'W'));
  // Four long strings in a row, starting from the largest x, must not push the pen past 2^28, an
  // eighth of the int range. That leaves room for further additions.
  EXPECT_LE(cv->PenPos().x, 1 << 28);
}

TEST(CanvasText, ControlCharactersTakeNoRoom) {
  auto a = Sheet(200, 30);
  auto b = Sheet(200, 30);
  for (TBitmap* s : {a.get(), b.get()}) {
    s->Canvas()->Font()->SetHeight(-16);
    s->Canvas()->SetBkMode(TRANSPARENT);
  }
  // The literal is split because "\x1Fd" would be read as one longer hex escape. Its length of 11
  // counts ten characters and the closing zero, so a zero byte has to take no room either.
  a->Canvas()->ExtTextOut(2, 2, 0, nullptr,
                          std::string("ab\tc\x01\x1F"
                                      "d\r\ne",
                                      11));
  b->Canvas()->ExtTextOut(2, 2, 0, nullptr, "abcde");
  EXPECT_EQ(a->Canvas()->TextWidth(std::string("ab\tc\x01\x1F"
                                               "d\r\ne",
                                               11)),
            b->Canvas()->TextWidth("abcde"));
  EXPECT_EQ(platform::BitmapRgb32(a.get()), platform::BitmapRgb32(b.get()));
}
