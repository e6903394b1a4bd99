#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/types.h"

class TBitmap;

enum TJPEGPixelFormat : uint8_t { jf24Bit, jf8Bit };

// The component's JPEG picture: the data of one JPEG file, decoded on demand to a bitmap.
// Nothing here raises; a picture that cannot be decoded has no bitmap.
class TJpegMod : public TObject {
 public:
  TJpegMod();
  ~TJpegMod() override;

  // Keeps a copy of the data; false when it has no readable JPEG header.
  bool LoadFromMemory(const uint8_t* data, size_t size);
  bool LoadFromBytes(std::string bytes);
  // Reads the file through the path resolver (regular files only, size capped).
  bool LoadFromFile(const std::string& fileName);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Grayscale() const { return grayscale_; }

  TJPEGPixelFormat PixelFormat = jf24Bit;
  // With jf8Bit, the colours to decode onto; null lets the decoder choose its own.
  std::unique_ptr<TLogPalette> Palette;

  // Decodes the data: pf24bit, or pf8bit with a palette (greys for a greyscale picture).
  // Null when the data does not decode or is too large.
  std::unique_ptr<TBitmap> DecodeBitmap() const;

 private:
  std::string data_;
  int width_ = 0;
  int height_ = 0;
  bool grayscale_ = false;
};
