/*
 * Decodes bitmap rows into colour values. The constructor settles the source once, either the
 * caller's bitmap or a private 32-bit copy, and ReadRow then decodes by the format fixed there.
 * Unless a copy was made, the caller's bitmap is read through a pointer and must outlive the
 * reader.
 */
#include "html/images/bitmap_pixels.h"

#include "platform/bitmap.h"

TPixelReader::TPixelReader(const TBitmap& bitmap) : bitmap_(&bitmap) {
  width_ = bitmap.Width();
  height_ = bitmap.Height();
  format_ = bitmap.PixelFormat();
  switch (format_) {
    case pf1bit:
    case pf4bit:
    case pf8bit:
      palette_ = bitmap.PaletteColors();
      break;
    case pf24bit:
    case pf32bit:
    case pfDevice:
      break;
    default:
      converted_ = new TBitmap();
      converted_->Assign(&bitmap);
      converted_->SetPixelFormat(pf32bit);
      bitmap_ = converted_;
      format_ = pf32bit;
      break;
  }
  if (format_ == pf1bit && palette_.size() < 2) {
    palette_ = {clBlack, clWhite};
  }
}

TPixelReader::~TPixelReader() {
  delete converted_;
}

void TPixelReader::ReadRow(int y, std::vector<TColor>& out) const {
  out.assign(static_cast<size_t>(width_), clBlack);
  const uint8_t* line = y >= 0 && y < height_ ? bitmap_->ScanLine(y) : nullptr;
  if (line == nullptr) {
    return;
  }
  auto indexed = [this](size_t index) {
    return index < palette_.size() ? palette_[index] & 0xFFFFFF : clBlack;
  };
  for (size_t x = 0; x < out.size(); ++x) {
    switch (format_) {
      case pf1bit:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        out[x] = indexed((line[x / 8] >> (7 - x % 8)) & 1);
        break;
      case pf4bit:
      case pf8bit:
        // A 4-bit row holds one byte per pixel here, so both formats index alike.
        out[x] = indexed(line[x]);
        break;
      case pf24bit:
        out[x] = RGB(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
        break;
      default:
        out[x] = RGB(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
        break;
    }
  }
}

TColor TPixelReader::Pixel(int x, int y) const {
  if (x < 0 || x >= width_) {
    return clBlack;
  }
  // Decodes a whole row for one pixel, so loops should use ReadRow.
  std::vector<TColor> row;
  ReadRow(y, row);
  return row[static_cast<size_t>(x)];
}
