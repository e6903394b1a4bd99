/*
 * Turns mouse events into two flags that derived buttons read when they paint. The flags change
 * before the base handler is called, so code reached from there sees the new state.
 */
#include "platform/pressable_control.h"

TPressableControl::TPressableControl(TWinControl* Parent, bool StickyPress)
    : TCustomControl(Parent), stickyPress_(StickyPress) {}

void TPressableControl::MouseEnter() {
  over_ = true;
  Invalidate();
  TCustomControl::MouseEnter();
}

void TPressableControl::MouseLeave() {
  over_ = false;
  // A sticky press keeps down_ here, so Pressed stays true while the mouse is away.
  if (!stickyPress_) down_ = false;
  Invalidate();
  TCustomControl::MouseLeave();
}

void TPressableControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    down_ = true;
    if (stickyPress_) over_ = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TPressableControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  down_ = false;
  Invalidate();
  TCustomControl::MouseUp(Button, Shift, X, Y);
}
