/*
 * Paints a button as one-pixel rows blended between two colours, with a frame and a centred
 * caption on top. The hover and press state comes from the base class, which asks for the
 * repaints.
 */
#include "platform/plasma_button.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Goes from a at num 0 to b at num equal to den, which must not be 0.
TColor Mix(TColor a, TColor b, int num, int den) {
  auto ch = [&](uint8_t x, uint8_t y) { return uint8_t(x + (int(y) - int(x)) * num / den); };
  return RGB(ch(GetRValue(a), GetRValue(b)), ch(GetGValue(a), GetGValue(b)),
             ch(GetBValue(a), GetBValue(b)));
}

}  // namespace

TBI_PlasmaButton::TBI_PlasmaButton(TWinControl* Parent) : TPressableControl(Parent) {
  SetTabStop(true);
  SetCursor(crHandPoint);
}

void TBI_PlasmaButton::SetCaption(const std::string& Caption) {
  TCustomControl::SetCaption(Caption);
  Invalidate();
}

void TBI_PlasmaButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  const int h = std::max(1, r.Height());
  // Without the mouse the middle is two thirds of the way to the light colour: 120 and 235 give
  // 196.
  const TColor light = MouseOver() ? PlasmaLight : Mix(PlasmaColor, PlasmaLight, 2, 3);
  // Horizontal bands: dark at the edges, light in the middle.
  for (int y = 0; y < h; ++y) {
    // For h = 20 this is 20 at row 0 (pure PlasmaColor) and 0 at row 10 (pure light).
    const int fromMiddle = std::abs(2 * y - h);
    c->Brush()->Style = bsSolid;
    c->Brush()->Color = Mix(light, PlasmaColor, fromMiddle, h);
    c->FillRect(Rect(r.Left, y, r.Right, y + 1));
  }
  c->Brush()->Color = Pressed() ? clBlack : PlasmaColor;
  c->FrameRect(r);
  c->SetFont(*Font());
  c->SetBkMode(TRANSPARENT);
  const TSize size = c->TextExtent(Caption());
  const int shift = Pressed() ? 1 : 0;
  c->TextOut((r.Width() - size.cx) / 2 + shift, (h - size.cy) / 2 + shift, Caption());
}
