/*
 * Sorts screen depths into classes and builds or copies logical palettes, each returned as a new
 * object the caller owns.
 */
#include "html/images/display_palette.h"

#include <vector>

uint8_t DisplayClassOf(int bitsTimesPlanes) {
  if (bitsTimesPlanes <= 4) {
    return 4;
  }
  if (bitsTimesPlanes <= 8) {
    return 8;
  }
  // Everything above 8 bits lands here, 16-bit screens included.
  return 24;
}

std::unique_ptr<TLogPalette> BuildDisplayPalette() {
  std::vector<TPaletteEntry> entries = platform::GetSystemPaletteEntries(0, 10);
  // Blue varies slowest and red fastest; white is left to the system entries.
  for (uint8_t b : PaletteCubeLevels) {
    for (uint8_t g : PaletteCubeLevels) {
      for (uint8_t r : PaletteCubeLevels) {
        if (r == 255 && g == 255 && b == 255) {
          continue;
        }
        entries.push_back(TPaletteEntry{r, g, b, 0});
      }
    }
  }
  // The greys the cube lacks.
  for (int level = 135; level <= 250; level += 5) {
    // The cube already holds these three greys; 24 steps less 3 leave 21.
    if (level == 165 || level == 205 || level == 235) {
      continue;
    }
    const auto v = static_cast<uint8_t>(level);
    entries.push_back(TPaletteEntry{v, v, v, 0});
  }
  // Appended last: 10 low entries, 215 cube colours and 21 greys precede them, so they keep their
  // system indices, 246 to 255.
  std::vector<TPaletteEntry> high = platform::GetSystemPaletteEntries(246, 10);
  entries.insert(entries.end(), high.begin(), high.end());
  return std::make_unique<TLogPalette>(std::move(entries));
}

std::unique_ptr<TLogPalette> CopyPaletteHandle(const TLogPalette* palette) {
  // A palette without entries counts as none and also gives null.
  if (palette == nullptr || palette->Count() == 0) {
    return nullptr;
  }
  return std::make_unique<TLogPalette>(*palette);
}
