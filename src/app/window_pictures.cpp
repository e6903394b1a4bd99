/*
 * Draws the reader's bars, panels, buttons and icons with canvas calls. A painter first calls
 * Start, which sizes the bitmap and fills it with a vertical gradient, and then draws shapes and
 * centred words over it. Words sets the font and the transparent text mode, so it has to run
 * before Centred, which measures with the current font. Coordinates are fixed pixels of each
 * picture, and the right and bottom edges of filled rectangles are exclusive.
 */
#include "app/window_pictures.h"

#include <string>

#include "app/form_parts.h"
#include "platform/graphics.h"

namespace {

const TColor kBarColour = kBarPurple;
const TColor kWordColour = kBoxCream;

// Moves each colour channel num/den of the way from a to b: num 0 gives a, num equal to den gives
// b, and den must not be 0. The difference is taken as int because it may be negative: from 200 to
// 120 at 20/39 it is -80 * 20 / 39 = -41, giving 159.
TColor Mix(TColor a, TColor b, int num, int den) {
  auto ch = [&](uint8_t x, uint8_t y) { return uint8_t(x + (int(y) - int(x)) * num / den); };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)),
             ch(GetBValue(a), GetBValue(b)));
}

// Format and size are set before the canvas is used, since the rows are painted straight into the
// new bitmap. Equal top and bottom colours give a flat ground.
void Start(TBitmap* p, int w, int h, TColor top, TColor bottom) {
  p->SetPixelFormat(pf32bit);
  p->SetSize(w, h);
  TCanvas* c = p->Canvas();
  c->Brush()->Style = bsSolid;
  for (int y = 0; y < h; ++y) {
    // Dividing by h - 1 makes the last row exactly the bottom colour; a picture one row high
    // divides by 1 instead of 0.
    c->Brush()->Color = Mix(top, bottom, y, h > 1 ? h - 1 : 1);
    c->FillRect(Rect(0, y, w, y + 1));
  }
}

// Without the transparent mode each word would stand on a block of background colour instead of on
// the gradient.
void Words(TCanvas* c, int height, bool bold, TColor colour) {
  c->SetFont(InterfaceFont(height, bold, colour));
  c->SetBkMode(TRANSPARENT);
}

// Text centred in a box.
void Centred(TCanvas* c, const TRect& r, const std::string& text) {
  // Text larger than the box gets a negative offset and sticks out evenly on both sides: 120
  // pixels in a box of 104 start 8 pixels left of it.
  const TSize s = c->TextExtent(text);
  c->TextOut(r.Left + (r.Width() - s.cx) / 2, r.Top + (r.Height() - s.cy) / 2, text);
}

}  // namespace

void PaintTopBar(TBitmap* Picture) {
  Start(Picture, 796, 23, Mix(kBarColour, clWhite, 1, 6), kBarColour);
  TCanvas* c = Picture->Canvas();
  Words(c, 11, true, kWordColour);
  // The captions are spelled as windows-1251 byte escapes, the encoding the text calls take here,
  // whatever encoding this source is saved in.
  Centred(c, Bounds(1, 1, 104, 20), "\xD1\xEE\xE4\xE5\xF0\xE6\xE0\xED\xE8\xE5");  // Содержание
  Centred(c, Bounds(106, 1, 67, 20), "\xC8\xED\xE4\xE5\xEA\xF1");                 // Индекс
  Centred(c, Bounds(174, 1, 65, 20), "\xCF\xE5\xF7\xE0\xF2\xFC");                 // Печать
  Centred(c, Bounds(240, 1, 82, 20), "\xC7\xE0\xEA\xEB\xE0\xE4\xEA\xE8");  // Закладки
  Centred(c, Bounds(323, 1, 61, 20), "\xC0\xED\xEE\xED\xF1");              // Анонс
  // The pen draws outlines and the brush fills them, so both get the same colour for solid shapes.
  c->Pen()->Color = kWordColour;
  c->Brush()->Color = kWordColour;
  // Loudspeaker at 741, 3.
  c->Polygon({Point(744, 8), Point(747, 8), Point(751, 5), Point(751, 15), Point(747, 12),
              Point(744, 12)});
  c->MoveTo(753, 7);
  c->LineTo(755, 10);
  c->LineTo(753, 13);
  // Window (minimise) at 760, 3.
  c->Brush()->Style = bsClear;
  // The clear brush lets the gradient show inside the frame; the brush must be solid again before
  // the title strip is filled.
  c->Rectangle(762, 5, 773, 16);
  c->Brush()->Style = bsSolid;
  c->FillRect(Rect(762, 5, 773, 7));
  // Cross at 779, 3.
  c->Pen()->Width = 2;
  c->MoveTo(782, 6);
  c->LineTo(791, 15);
  c->MoveTo(791, 6);
  c->LineTo(782, 15);
  // Back to one pixel, so that later lines on this canvas are not drawn thick.
  c->Pen()->Width = 1;
}

void PaintBottomBar(TBitmap* Picture) {
  Start(Picture, 796, 37, kBarColour, Mix(kBarColour, clBlack, 1, 3));
  TCanvas* c = Picture->Canvas();
  // The search box lies at 16, 11 of the bar's panel, which starts one pixel to the left.
  c->Brush()->Color = kBoxCream;
  // FrameRect draws its one-pixel border with the brush, not the pen, which is why the brush
  // colour is set above.
  c->FrameRect(Rect(13, 9, 163, 30));
  Words(c, 11, true, kWordColour);
  Centred(c, Bounds(172, 14, 46, 12), "\xCF\xEE\xE8\xF1\xEA");              // Поиск
  Centred(c, Bounds(230, 14, 73, 15), "\xC8\xED\xF2\xE5\xF0\xED\xE5\xF2");  // Интернет
}

void PaintMarksPanel(TBitmap* Picture) {
  Start(Picture, 91, 39, Mix(kBarColour, clWhite, 1, 5), kBarColour);
  TCanvas* c = Picture->Canvas();
  c->Brush()->Color = kWordColour;
  c->FrameRect(Rect(0, 0, 91, 39));
  Words(c, 11, true, kWordColour);
  Centred(c, Bounds(2, 2, 87, 17), "\xC4\xEE\xE1\xE0\xE2\xE8\xF2\xFC");       // Добавить
  Centred(c, Bounds(2, 20, 87, 17), "\xCD\xE0\xF1\xF2\xF0\xEE\xE8\xF2\xFC");  // Настроить
}

void PaintPagingBar(TBitmap* Picture) {
  Start(Picture, 121, 20, kPanelBrown, kPanelBrown);
  TCanvas* c = Picture->Canvas();
  c->Pen()->Color = kWordColour;
  c->Brush()->Color = kWordColour;
  // The two heads mirror each other across the 121 columns: the tips lie at 4 and 116, the bases
  // at 10 and 110.
  c->Polygon({Point(4, 10), Point(10, 5), Point(10, 15)});
  c->Polygon({Point(116, 10), Point(110, 5), Point(110, 15)});
  Words(c, 11, true, kWordColour);
  Centred(c, Bounds(10, 0, 50, 20), "\xED\xE0\xE7\xE0\xE4");  // назад
  Centred(c, Bounds(63, 0, 47, 20), "\xE4\xE0\xEB\xE5\xE5");  // далее
}

void PaintWaitPicture(TBitmap* Picture) {
  Start(Picture, 237, 38, kMarkSetRed, kBarColour);
  TCanvas* c = Picture->Canvas();
  c->Brush()->Color = kWordColour;
  c->FrameRect(Rect(0, 0, 237, 38));
  Words(c, 16, true, clYellow);
  Centred(c, Rect(0, 0, 237, 38), "\xCF\xCE\xC4\xCE\xC6\xC4\xC8\xD2\xC5 ...");  // ПОДОЖДИТЕ ...
}

void PaintBookMarkButton(TBitmap* Picture, int N) {
  Start(Picture, 19, 28, kBarColour, kBarColour);
  TCanvas* c = Picture->Canvas();
  c->Pen()->Color = kMarkSetRed;
  c->Brush()->Color = kMarkSetRed;
  // The point at 9, 21 cuts the notch between the ribbon's two tails, which reach down to 27.
  c->Polygon({Point(3, 0), Point(15, 0), Point(15, 27), Point(9, 21), Point(3, 27)});
  Words(c, 9, true, clYellow);
  // The number's box ends at 18, above the notch, so the digits stay on the solid part of the
  // ribbon.
  Centred(c, Rect(3, 2, 16, 18), std::to_string(N));
}

void PaintMediaIcon(TBitmap* Picture, TMediaIcon Kind) {
  Start(Picture, 24, 16, kPanelBrown, kPanelBrown);
  TCanvas* c = Picture->Canvas();
  c->Pen()->Color = kWordColour;
  c->Brush()->Color = kWordColour;
  // Each case starts with pen and brush in the word colour. A Kind outside the list leaves just
  // the plain ground.
  switch (Kind) {
    case miPicture:  // a picture frame with a hill
      c->Brush()->Style = bsClear;
      c->Rectangle(3, 1, 21, 15);
      c->Brush()->Style = bsSolid;
      c->Polygon({Point(5, 13), Point(10, 6), Point(14, 11), Point(16, 9), Point(19, 13)});
      break;
    case miSound:  // a loudspeaker
      c->Polygon(
          {Point(5, 6), Point(9, 6), Point(14, 2), Point(14, 14), Point(9, 10), Point(5, 10)});
      c->MoveTo(17, 5);
      c->LineTo(19, 8);
      c->LineTo(17, 11);
      break;
    case miVideo:  // a film strip
      c->FillRect(Rect(2, 2, 22, 14));
      c->Brush()->Color = kPanelBrown;
      // Punches pairs of holes at x = 4, 8, 12, 16 and 20 by painting the ground colour over the
      // strip.
      for (int x = 4; x < 21; x += 4) {
        c->FillRect(Rect(x, 3, x + 2, 5));
        c->FillRect(Rect(x, 11, x + 2, 13));
      }
      break;
    case miWebLink:  // a document with a globe
      c->Brush()->Style = bsClear;
      c->Rectangle(5, 1, 17, 15);
      c->Ellipse(8, 4, 15, 11);
      break;
    case miProgram:  // a window
      c->Brush()->Style = bsClear;
      c->Rectangle(3, 2, 21, 14);
      c->Brush()->Style = bsSolid;
      c->FillRect(Rect(3, 2, 21, 5));
      break;
  }
}

void PaintChooserBackground(TBitmap* Picture) {
  Start(Picture, 400, 171, RGB(40, 70, 170), RGB(10, 20, 70));
  TCanvas* c = Picture->Canvas();
  c->Brush()->Style = bsSolid;
  // Paints the title strip over the first 40 rows of the blue gradient; row 39 reaches the darker
  // red exactly.
  for (int y = 0; y < 40; ++y) {
    c->Brush()->Color = Mix(RGB(200, 30, 30), RGB(120, 10, 10), y, 39);
    c->FillRect(Rect(0, y, 400, y + 1));
  }
  c->Brush()->Color = kBoxCream;
  c->FrameRect(Rect(0, 0, 400, 171));
}

TFont InterfaceFont(int Height, bool Bold, TColor Colour) {
  TFont f;
  f.SetName("MS Sans Serif");
  // A negative height asks Windows for the height of the characters themselves, without the
  // internal leading of the cell.
  f.SetHeight(-Height);
  f.SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
  f.SetColor(Colour);
  return f;
}

void PaintSlideStrip(TBitmap* Picture) {
  const TColor panel = kPanelPurple;
  Start(Picture, 794, 20, Mix(panel, clWhite, 1, 5), Mix(panel, clBlack, 1, 3));
  TCanvas* c = Picture->Canvas();
  // A thin light rule under the title and one between title and note.
  c->Brush()->Style = bsSolid;
  c->Brush()->Color = Mix(panel, kWordColour, 1, 2);
  // The last row of the picture; the upright rule below takes column 428 from row 3 to row 16.
  c->FillRect(Rect(0, 19, 794, 20));
  c->FillRect(Rect(428, 3, 429, 17));
}
