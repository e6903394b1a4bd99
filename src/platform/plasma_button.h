#pragma once
// TBI_PlasmaButton: a push button with a soft glowing face that brightens under the mouse.

#include "platform/control.h"

class TBI_PlasmaButton : public TCustomControl {
 public:
  explicit TBI_PlasmaButton(TWinControl* Parent = nullptr);

  // The glow colours of the face, from the edges to the middle.
  TColor PlasmaColor = RGB(120, 120, 120);
  TColor PlasmaLight = RGB(235, 235, 235);

  void SetCaption(const std::string& Caption) override;
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  bool over_ = false;
  bool down_ = false;
};
