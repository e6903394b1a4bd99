/*
 * Paints push buttons, check boxes and radio buttons pixel by pixel and turns Space, Enter and
 * clicks into calls of the virtual Click. A check box or radio button changes its mark in its own
 * Click and then runs the inherited one. Changes of focus, caption or mark only invalidate the
 * control, and Paint later redraws the whole client area from the current state, background first
 * and focus mark last.
 */
#include "platform/button_controls.h"

#include <algorithm>

namespace {

// The two-tone edge of a raised (or, pressed, sunken) button face.
void DrawBevel(TCanvas* c, const TRect& r, bool sunken) {
  // Swapping the two tones makes the same strokes look pressed in.
  const TColor light = sunken ? clBtnShadow : clWhite;
  const TColor dark = sunken ? clWhite : clBtnShadow;
  c->Pen()->Color = light;
  c->MoveTo(r.Left, r.Bottom - 1);
  c->LineTo(r.Left, r.Top);
  c->LineTo(r.Right - 1, r.Top);
  c->Pen()->Color = dark;
  // The pen still stands at the top right corner. As a line leaves out its end point, on a 10 by
  // 10 face the light stroke stops short of (9,0) and the dark one starts there.
  c->LineTo(r.Right - 1, r.Bottom - 1);
  c->LineTo(r.Left, r.Bottom - 1);
}

void DrawFocusMark(TCanvas* c, const TRect& r) {
  c->Pen()->Color = clGray;
  // The clear brush keeps what is already painted inside the frame.
  c->Brush()->Style = bsClear;
  c->Rectangle(r);
  c->Brush()->Style = bsSolid;
}

}  // namespace

// ---------------------------------------------------------------- TButtonControl

TButtonControl::TButtonControl(TWinControl* Parent) : TPressableControl(Parent) {
  SetTabStop(true);
}

void TButtonControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TPressableControl::KeyDown(Key, Shift);
  // Key was passed by reference, so a base handler that changes it stops the click.
  if (Key == VK_SPACE) Click();
}

void TButtonControl::DoEnter() {
  Invalidate();
  TPressableControl::DoEnter();
}

void TButtonControl::DoExit() {
  Invalidate();
  TPressableControl::DoExit();
}

void TCheckControl::SetChecked(bool Value) {
  // Setting the present value costs no repaint. A change repaints but does not call Click.
  if (Value == checked_) return;
  checked_ = Value;
  Invalidate();
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TWinControl* Parent) : TButtonControl(Parent) {
  SetColor(clBtnFace);
}

void TButton::SetCaption(const std::string& Caption) {
  TButtonControl::SetCaption(Caption);
  Invalidate();
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(r);
  // A held button looks raised again while the mouse is off it.
  const bool down = Pressed() && MouseOver();
  c->Pen()->Color = clBlack;
  c->Brush()->Style = bsClear;
  c->Rectangle(r);
  c->Brush()->Style = bsSolid;
  DrawBevel(c, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), down);
  c->SetFont(*Font());
  c->SetBkMode(TRANSPARENT);
  const int shift = down ? 1 : 0;
  const int x = (r.Width() - c->TextWidth(Caption())) / 2 + shift;
  // The height of a fixed letter keeps the text line in place whatever the caption. With height 25
  // and text height 13, y is 6, or 7 when down.
  const int y = (r.Height() - c->TextHeight("A")) / 2 + shift;
  c->TextOut(x, y, Caption());
  if (Focused()) DrawFocusMark(c, Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  TButtonControl::KeyDown(Key, Shift);
  if (Key == VK_RETURN) Click();
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TWinControl* Parent) : TCheckControl(Parent) {
  SetColor(clWindow);
}

void TCheckBox::Click() {
  SetChecked(!Checked());
  TCheckControl::Click();
}

void TCheckBox::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(r);
  DrawBevel(c, r, true);
  if (Checked()) {
    const int m = r.Height() / 2;
    c->Pen()->Color = clBlack;
    // Two strokes, one pixel apart, thicken the mark. At height 17, m is 8 and the first runs
    // (3,8), (5,10), (10,5).
    for (int d = 0; d < 2; ++d) {
      c->MoveTo(3, m + d);
      c->LineTo(5, m + 2 + d);
      c->LineTo(10, m - 3 + d);
    }
  }
  if (Focused()) DrawFocusMark(c, Rect(1, 1, r.Right - 1, r.Bottom - 1));
}

// ---------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TWinControl* Parent) : TCheckControl(Parent) {
  SetParentColor(true);
}

void TRadioButton::Click() {
  SetChecked(true);
  TCheckControl::Click();
}

void TRadioButton::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  c->Brush()->Color = Color();
  c->Brush()->Style = bsSolid;
  c->FillRect(r);
  // The circle is at most 13 pixels across and shrinks to fit a smaller control. At 13 the dot's
  // box runs from 4 to 8.
  const int size = std::min(13, std::min(r.Width(), r.Height()));
  c->Brush()->Color = clWindow;
  c->Pen()->Color = clBtnShadow;
  c->Ellipse(0, 0, size, size);
  if (Checked()) {
    c->Brush()->Color = clBlack;
    c->Pen()->Color = clBlack;
    c->Ellipse(size / 2 - 2, size / 2 - 2, size / 2 + 2, size / 2 + 2);
  }
  if (Focused()) {
    c->Pen()->Color = clGray;
    // Without the clear brush the focus ring would paint over the dot.
    c->Brush()->Style = bsClear;
    c->Ellipse(1, 1, size - 1, size - 1);
    c->Brush()->Style = bsSolid;
  }
}
