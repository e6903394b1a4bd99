#pragma once
// Input as the user gives it, sent through the window system's own delivery (application
// filters, key preview, the focused control): for tests of windows.

#include <cstdint>

#include "platform/types.h"

class TControl;

namespace platform {

// Presses and releases a key (a virtual key code) on Target, with Shift held down as given;
// Text is the character the key types (windows-1251), 0 for none.
void SimulateKey(TControl* Target, uint16_t Key, char Text = 0, TShiftState Shift = {});
// Presses and releases the left mouse button at a point of Target's client area.
void SimulateClick(TControl* Target, int X, int Y);
// Two clicks in quick succession at a point of Target's client area: a double click.
void SimulateDoubleClick(TControl* Target, int X, int Y);
// The mouse rests on Target (the window system asks for its tool tip), then leaves it.
void SimulateHover(TControl* Target);
void SimulateLeave(TControl* Target);
// Presses the left button at a point of Target's client area, moves the mouse by (DX, DY)
// with the button held and releases it there.
void SimulateDrag(TControl* Target, int X, int Y, int DX, int DY);
// One step of a mouse gesture at a point of Target's client area (a point outside it too, as
// when the mouse is held and dragged out): the screen cursor goes there first. A move carries
// the buttons pressed and not yet released.
void SimulateMouseDown(TControl* Target, TMouseButton Button, int X, int Y);
void SimulateMouseMove(TControl* Target, int X, int Y);
void SimulateMouseUp(TControl* Target, TMouseButton Button, int X, int Y);
// The window manager's close command on a top-level window.
void SimulateWindowClose(TControl* Window);

}  // namespace platform
