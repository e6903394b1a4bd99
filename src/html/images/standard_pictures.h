#pragma once

#include <memory>

class TBitmap;

// The component's own pictures, drawn in code: 16 by 16 pixels.
// Shown while a picture is pending and when pictures are switched off.
std::unique_ptr<TBitmap> MakePlaceholderBitmap();
// Shown when a picture cannot be loaded.
std::unique_ptr<TBitmap> MakeBrokenImageBitmap();
// The mask of the broken picture: white in the four rounded corners.
std::unique_ptr<TBitmap> MakeBrokenImageMask();

// Screen cursor indices the viewer uses.
enum : int {
  HandCursor = 1,
  ThickIBeamCursor = 2,
  UpDownCursor = 3,
  UpOnlyCursor = 4,
  DownOnlyCursor = 5,
};

// Installs the five cursors (32 by 32, monochrome) in the screen's cursor table.
void InstallPictureCursors();
