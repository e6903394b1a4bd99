#pragma once
// The screen's colour depth as the picture code sees it. It is a setting so that palette
// displays can be tried on a true-colour screen: the environment variable
// READER_DISPLAY_DEPTH (bits per pixel) or SetScreenBitsPerPixel override the screen.

namespace platform {

// Bits per pixel times colour planes of the screen (planes are always 1 here).
int ScreenBitsPerPixel();

// Overrides the screen's depth; 0 goes back to the environment or the screen.
void SetScreenBitsPerPixel(int bitsPerPixel);

}  // namespace platform
