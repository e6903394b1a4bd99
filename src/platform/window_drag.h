#pragma once
// Borderless windows that move like a title bar: a press on the window itself, or on a
// disabled control of it, and a drag with the left button move the whole window.

class TForm;

namespace platform {

// From now on Form moves when dragged where no enabled control takes the mouse.
void DragAnywhere(TForm* Form);

}  // namespace platform
