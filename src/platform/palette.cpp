/*
 * Maps colours to palette indices and supplies the fixed colours of a 256-colour display.
 * NearestIndex builds a table on its first call and then answers from it: first it looks for an
 * entry equal to the colour, then it takes the entry stored for the colour's bucket. The entries
 * do not change after construction, so the table never has to be rebuilt.
 */
#include "platform/palette.h"

#include <algorithm>
#include <climits>

namespace {

constexpr TPaletteEntry kStaticLow[10] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
};
constexpr TPaletteEntry kStaticHigh[10] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
    {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
    {0, 255, 255, 0},   {255, 255, 255, 0},
};

TColor ColorOf(const TPaletteEntry& e) {
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

}  // namespace

TLogPalette::TLogPalette(std::vector<TPaletteEntry> entries) : entries_(std::move(entries)) {
  // The lookup stores indices in a byte and has 256 chain slots, so entries beyond 256 are
  // dropped.
  if (entries_.size() > 256) {
    entries_.resize(256);
  }
}

// The lookup is not copied; the copy builds its own when it is first asked for a nearest entry.
TLogPalette::TLogPalette(const TLogPalette& other) : entries_(other.entries_) {}

std::vector<TColor> TLogPalette::Colors() const {
  std::vector<TColor> colors;
  colors.reserve(entries_.size());
  for (const TPaletteEntry& e : entries_) {
    colors.push_back(ColorOf(e));
  }
  return colors;
}

int TLogPalette::SearchNearest(int r, int g, int b) const {
  int best = 0;
  int bestDistance = INT_MAX;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const int dr = entries_[i].peRed - r;
    const int dg = entries_[i].peGreen - g;
    const int db = entries_[i].peBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    // Strictly less, so that the lowest index wins among equally distant entries.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

namespace {
// Packs the top 5 bits of each channel, red lowest. RGB(255, 128, 8) gives 31 + 16 * 32 + 1 * 1024
// = 1567.
int BucketOf(TColor color) {
  return (GetRValue(color) >> 3) | ((GetGValue(color) >> 3) << 5) | ((GetBValue(color) >> 3) << 10);
}
}  // namespace

void TLogPalette::BuildLookup() const {
  auto lookup = std::make_unique<Lookup>();
  lookup->firstExact.fill(-1);
  lookup->nextExact.fill(-1);
  // Chained from the highest index down, so the first of equal colours is found first.
  for (size_t i = entries_.size(); i-- > 0;) {
    const int bucket = BucketOf(ColorOf(entries_[i]));
    lookup->nextExact[i] = lookup->firstExact[static_cast<size_t>(bucket)];
    lookup->firstExact[static_cast<size_t>(bucket)] = static_cast<int16_t>(i);
  }
  // Each bucket is judged by the middle of its range: bucket 31 stands for red 252, green 4, blue
  // 4.
  for (int i = 0; i < 32768; ++i) {
    const int r = ((i & 31) << 3) | 4;
    const int g = (((i >> 5) & 31) << 3) | 4;
    const int b = (((i >> 10) & 31) << 3) | 4;
    lookup->nearest[static_cast<size_t>(i)] = static_cast<uint8_t>(SearchNearest(r, g, b));
  }
  lookup_ = std::move(lookup);
}

int TLogPalette::NearestIndex(TColor color) const {
  if (entries_.empty()) {
    return 0;
  }
  if (!lookup_) {
    BuildLookup();
  }
  // Palette colours are built with a zero high byte, so a colour with bits there would never
  // compare equal.
  color &= 0xFFFFFF;
  const auto bucket = static_cast<size_t>(BucketOf(color));
  for (int i = lookup_->firstExact[bucket]; i >= 0;
       i = lookup_->nextExact[static_cast<size_t>(i)]) {
    if (ColorOf(entries_[static_cast<size_t>(i)]) == color) {
      return i;
    }
  }
  return lookup_->nearest[bucket];
}

namespace platform {

std::vector<TPaletteEntry> GetSystemPaletteEntries(int first, int count) {
  std::vector<TPaletteEntry> result;
  // Indices outside 0 to 255 are skipped, so the result can be shorter than count: first -2 with
  // count 5 yields entries 0 to 2.
  for (int i = std::max(first, 0); i < first + count && i < 256; ++i) {
    if (i < 10) {
      result.push_back(kStaticLow[i]);
    } else if (i >= 246) {
      result.push_back(kStaticHigh[i - 246]);
    } else {
      result.push_back(TPaletteEntry{});
    }
  }
  return result;
}

const TLogPalette& DefaultPalette() {
  static const TLogPalette palette([] {
    std::vector<TPaletteEntry> entries(kStaticLow, kStaticLow + 10);
    entries.insert(entries.end(), kStaticHigh, kStaticHigh + 10);
    return entries;
  }());
  return palette;
}

}  // namespace platform
