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
  if (entries_.size() > 256) {
    entries_.resize(256);
  }
}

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
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

int TLogPalette::NearestIndex(TColor color) const {
  if (entries_.empty()) {
    return 0;
  }
  color &= 0xFFFFFF;
  if (!nearestByBucket_) {
    exact_.clear();
    for (size_t i = entries_.size(); i-- > 0;) {
      exact_.emplace_back(ColorOf(entries_[i]), static_cast<uint8_t>(i));
    }
    // Sorted by colour; for equal colours the lowest index comes first.
    std::stable_sort(exact_.begin(), exact_.end(), [](const auto& a, const auto& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    auto table = std::make_unique<std::array<uint8_t, 32768>>();
    for (int i = 0; i < 32768; ++i) {
      const int r = ((i & 31) << 3) | 4;
      const int g = (((i >> 5) & 31) << 3) | 4;
      const int b = (((i >> 10) & 31) << 3) | 4;
      (*table)[static_cast<size_t>(i)] = static_cast<uint8_t>(SearchNearest(r, g, b));
    }
    nearestByBucket_ = std::move(table);
  }
  auto it = std::lower_bound(exact_.begin(), exact_.end(), color,
                             [](const auto& e, TColor c) { return e.first < c; });
  if (it != exact_.end() && it->first == color) {
    return it->second;
  }
  const int bucket =
      (GetRValue(color) >> 3) | ((GetGValue(color) >> 3) << 5) | ((GetBValue(color) >> 3) << 10);
  return (*nearestByBucket_)[static_cast<size_t>(bucket)];
}

namespace platform {

std::vector<TPaletteEntry> GetSystemPaletteEntries(int first, int count) {
  std::vector<TPaletteEntry> result;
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
