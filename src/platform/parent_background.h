#pragma once
// Transparent controls: a control's paint buffer is its own, so a control that should let its
// parent show through first draws what the parent shows under it.

class TCustomControl;

// Draws the parent's colour and, on a picture layer, the part of its picture under Control.
void PaintParentBackground(TCustomControl* Control);
