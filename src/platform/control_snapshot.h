#pragma once
// Pictures of controls as they look now, drawn offscreen with their child controls.

class TBitmap;
class TControl;

namespace platform {

// Paints Control and its visible child controls into Into, which takes the control's size.
void SnapshotControl(TControl* Control, TBitmap* Into);

}  // namespace platform
