#pragma once
// The picture module's shared state: the display depth class, the display palette, the
// standard pictures, the cursors and the pending-image stream. It is made on first use (or by
// PictureModuleStart) and lives until PictureModuleEnd.

#include <cstdint>

class TBitmap;
class TLogPalette;
class TMemoryStream;

// 4, 8 or 24: the screen's bits per pixel rounded to a class (a 32-bit screen counts as 24).
uint8_t DisplayBitsPerPixel();
// The palette of an 8-bit display; null on other displays.
TLogPalette* DisplayPalette();

TBitmap* PlaceholderBitmap();
TBitmap* BrokenImageBitmap();
TBitmap* BrokenImageMask();
// An empty stream that an image request handler returns to say "not available yet".
TMemoryStream* PendingImageStream();

// Reads the display depth, builds the palette, makes the pictures, installs the cursors and
// makes the stream. Does nothing when the module has started already.
void PictureModuleStart();
// Frees what PictureModuleStart made; a later use starts the module again (so that a changed
// display depth setting takes effect).
void PictureModuleEnd();
