#pragma once
// Input as the user gives it, sent through the window system's own delivery (application
// filters, key preview, the focused control): for tests of windows.

#include <cstdint>

class TControl;

namespace platform {

// Presses and releases a key (a virtual key code) on Target; Text is the character the key
// types (windows-1251), 0 for none.
void SimulateKey(TControl* Target, uint16_t Key, char Text = 0);
// Presses and releases the left mouse button at a point of Target's client area.
void SimulateClick(TControl* Target, int X, int Y);
// The mouse rests on Target (the window system asks for its tool tip), then leaves it.
void SimulateHover(TControl* Target);
void SimulateLeave(TControl* Target);
// The window manager's close command on a top-level window.
void SimulateWindowClose(TControl* Window);

}  // namespace platform
