#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpeg {

// Options of one decoding pass.
struct DecodeOptions {
  // Decode to one byte per pixel: greys for a greyscale picture, otherwise palette indices.
  bool eightBit = false;
  // With eightBit, the colours to decode onto (red, green, blue); empty lets the decoder
  // choose 256 colours of its own.
  std::vector<std::array<uint8_t, 3>> palette;
  // Pictures with more pixels than this are refused before any row is allocated.
  int64_t maxPixels = 0;
};

// The decoded rows, top-down, without padding.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  // 3: red, green, blue per pixel; 1: a grey level or a palette index per pixel.
  int bytesPerPixel = 0;
  bool grayscale = false;
  // Filled when the pixels are palette indices.
  std::vector<std::array<uint8_t, 3>> colorMap;
  std::vector<uint8_t> pixels;
};

// Reads only the header; false when the data is no JPEG libjpeg can read.
bool ReadHeader(const uint8_t* data, size_t size, int& width, int& height, bool& grayscale);

// Decodes a whole picture. Never raises and never ends the process: any error of the
// library, a refused size or an allocation failure gives false.
bool Decode(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedPicture& out);

}  // namespace jpeg
