#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

class TBitmap;
class TCanvas;
class TLogPalette;

struct TBitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: rows bottom-up
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// Bytes of one row: ((bitCount * width + 31) div 32) * 4, in 64 bits.
int64_t DibRowSize(int64_t width, int bitCount);

// Writes one bitmap row (in the bitmap's own layout: one byte per pixel at 4 bits) into a DIB
// row of that bit count (1, 4, 8 or 24); 4-bit pixels are packed two to a byte.
void PackDibRow(const uint8_t* line, int bitCount, int width, uint8_t* dst);

// Largest pixel block a DIB may have; larger ones are refused before allocating.
inline constexpr int64_t kMaxDibBytes = 256LL * 1024 * 1024;

// A device-independent copy of a bitmap: a header with its colour table, and the rows.
// Making one raises EOutOfMemory when the rows cannot be had (too large or unreadable).
class TDib : public TObject {
 public:
  explicit TDib(const TBitmap& bitmap);
  ~TDib() override;
  TDib(const TDib&) = delete;
  TDib& operator=(const TDib&) = delete;

  void SetupHeader(const TBitmap& bitmap);
  // Allocates the rows; a size above kMaxDibBytes or below 0 raises EOutOfMemory.
  void AllocBits(int64_t size);
  void FreeBits();
  // Reads all rows of the bitmap into the bits, converting to the header's bit count with the
  // bitmap's own colours; raises EOutOfMemory when there is no row to read.
  void FetchBits(const TBitmap& bitmap);
  // Draws the whole DIB stretched to the rectangle.
  void StretchTo(TCanvas* dc, int x, int y, int width, int height, uint32_t rop);
  // Draws part of the DIB (source rectangle in top-down rows) stretched to the rectangle.
  void StretchPart(TCanvas* dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                   uint32_t rop);
  // A bitmap in the display's own format: over DisplayPalette on an 8-bit display.
  std::unique_ptr<TBitmap> CreateDdb() const;

  // The colour of pixel (x, y), y counted from the top.
  TColor PixelColor(int x, int y) const;

  TBitmapInfoHeader Header;
  std::vector<TColor> ColorTable;
  int32_t HeaderSize = 0;
  std::unique_ptr<uint8_t[]> Bits;
  int32_t BitsSize = 0;

 private:
  const uint8_t* Row(int y) const;
  int64_t rowSize_ = 0;
  // The DIB as a bitmap for drawing, made on first use.
  std::unique_ptr<TBitmap> drawable_;
};
