#pragma once
// TPressableControl: the mouse state that the reader's painted buttons share.

#include "platform/control.h"

// A custom control that keeps whether the mouse is over it and whether the left button went
// down on it, and repaints on each change.
class TPressableControl : public TCustomControl {
 public:
  bool MouseOver() const { return over_; }
  bool Pressed() const { return down_; }

  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 protected:
  // A sticky press lasts while the mouse is away and shows again when it comes back, and the
  // press itself puts the mouse over the control; otherwise leaving ends the press.
  explicit TPressableControl(TWinControl* Parent, bool StickyPress = false);

 private:
  bool stickyPress_;
  bool over_ = false;
  bool down_ = false;
};
