#pragma once
// Logical palettes and the system palette of an 8-bit display. On a true-colour screen they
// only matter where the display depth setting asks for a palette display; then pictures are
// reduced to a palette's colours once, when they are made.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

struct TPaletteEntry {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
  friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A logical palette of 1 to 256 entries.
class TLogPalette {
 public:
  explicit TLogPalette(std::vector<TPaletteEntry> entries);
  TLogPalette(const TLogPalette& other);
  TLogPalette& operator=(const TLogPalette&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  const std::vector<TPaletteEntry>& Entries() const { return entries_; }
  // The entries as colour values (red in the low byte).
  std::vector<TColor> Colors() const;
  // The entry closest to the colour (least squared distance in RGB; the first of equals).
  int NearestIndex(TColor color) const;

 private:
  std::vector<TPaletteEntry> entries_;
  // Nearest entries by 5 bits per channel, made on first use. The palette's own colours are
  // looked up first (chained by bucket), so that each maps to its own entry.
  struct Lookup {
    std::array<uint8_t, 32768> nearest;
    std::array<int16_t, 32768> firstExact;
    std::array<int16_t, 256> nextExact;
  };
  mutable std::unique_ptr<Lookup> lookup_;
  int SearchNearest(int r, int g, int b) const;
  void BuildLookup() const;
};

namespace platform {

// Entries first..first+count-1 of the system palette of a 256-colour display: the twenty
// static colours at 0..9 and 246..255, black with flags 0 elsewhere.
std::vector<TPaletteEntry> GetSystemPaletteEntries(int first, int count);

// The twenty static colours, the stock default palette.
const TLogPalette& DefaultPalette();

}  // namespace platform
