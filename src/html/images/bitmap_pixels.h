#pragma once
// Reading the colours of a bitmap's pixels, whatever its pixel format.

#include <vector>

#include "platform/types.h"

class TBitmap;

// Reads the bitmap's rows as colour values (red in the low byte).
class TPixelReader {
 public:
  explicit TPixelReader(const TBitmap& bitmap);
  ~TPixelReader();
  TPixelReader(const TPixelReader&) = delete;
  TPixelReader& operator=(const TPixelReader&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Colours of row y (0 is the top row); Width() entries. An out-of-range row gives black.
  void ReadRow(int y, std::vector<TColor>& out) const;
  TColor Pixel(int x, int y) const;

 private:
  const TBitmap* bitmap_;
  TBitmap* converted_ = nullptr;  // a 32-bit copy for formats read no other way
  std::vector<TColor> palette_;
  int width_ = 0;
  int height_ = 0;
  int format_ = 0;
};
