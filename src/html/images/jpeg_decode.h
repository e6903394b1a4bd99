#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg {

using ColorMap = std::vector<std::array<uint8_t, 3>>;  // red, green, blue

// Options of one decoding pass.
struct DecodeOptions {
  // Decode to one byte per pixel: greys for a greyscale picture, otherwise palette indices.
  bool eightBit = false;
  // With eightBit, the colours to decode onto; empty lets the decoder choose 256 of its own.
  ColorMap palette;
  // Pictures with more pixels than this are refused before any row is allocated, as are
  // pictures the data is too short to hold.
  int64_t maxPixels = 0;
};

// Where the decoded rows go.
class PictureTarget {
 public:
  virtual ~PictureTarget() = default;
  // Called once the size is known. bytesPerPixel 3: blue, green, red per pixel; 1: an index
  // into colorMap, or a grey level when colorMap is empty. False stops the decoding.
  virtual bool Begin(int width, int height, int bytesPerPixel, const ColorMap& colorMap) = 0;
  // Row y (top-down) of width × bytesPerPixel bytes.
  virtual uint8_t* Row(int y) = 0;
};

// Reads only the header; false when the data is no JPEG libjpeg can read.
bool ReadHeader(const uint8_t* data, size_t size, int& width, int& height, bool& grayscale);

// Decodes a whole picture into the target. Never ends the process: an error of the library or
// a refused size gives false. Exceptions of the target pass on.
bool Decode(const uint8_t* data, size_t size, const DecodeOptions& options, PictureTarget& target);

}  // namespace jpeg
