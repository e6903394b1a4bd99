#pragma once
// TBI_PlasmaButton: a push button with a soft glowing face that brightens under the mouse.

#include "platform/pressable_control.h"

class TBI_PlasmaButton : public TPressableControl {
 public:
  explicit TBI_PlasmaButton(TWinControl* Parent = nullptr);

  // The glow colours of the face, from the edges to the middle.
  TColor PlasmaColor = RGB(120, 120, 120);
  TColor PlasmaLight = RGB(235, 235, 235);

  void SetCaption(const std::string& Caption) override;
  void Paint() override;
};
