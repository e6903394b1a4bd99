#pragma once

#include <cstdint>
#include <memory>

#include "platform/palette.h"

// The six levels of each channel of the display palette's colour cube.
inline constexpr uint8_t PaletteCubeLevels[6] = {55, 115, 165, 205, 235, 255};

// The display depth class of a screen depth (bits per pixel times planes): 4, 8 or 24.
uint8_t DisplayClassOf(int bitsTimesPlanes);

// The display palette of an 8-bit display: the system palette's first and last ten entries,
// a 6-level colour cube without white and 21 greys.
std::unique_ptr<TLogPalette> BuildDisplayPalette();

// A new palette with the entries of the given one; null in, null out.
std::unique_ptr<TLogPalette> CopyPaletteHandle(const TLogPalette* palette);
