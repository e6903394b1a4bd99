/*
 * Makes small BMP, JPEG and GIF files in memory for the tests. The BMP makers share one header
 * writer and differ in the body they append, which may on purpose not match the size claimed. JPEG
 * goes through libjpeg, whose calls must keep their order, while the GIF is put together byte by
 * byte. Pixels come from callbacks that count y from the top, whatever order the file stores its
 * rows in.
 */
#include "picture_fixtures.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

namespace fixtures {

namespace {

// Writes the lowest bytes first, as BMP and GIF expect: 40 in 4 bytes is 28 00 00 00.
void Put(std::string& s, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

// The 14-byte file header and 40-byte info header. Sizes are written as given and not checked
// against each other, which is what lets callers claim false ones.
std::string BmpHeaders(int32_t width, int32_t height, int bitCount, uint32_t tableBytes,
                       uint32_t imageBytes, uint32_t compression = 0) {
  std::string s = "BM";
  Put(s, 14 + 40 + tableBytes + imageBytes, 4);
  Put(s, 0, 4);
  Put(s, 14 + 40 + tableBytes, 4);
  Put(s, 40, 4);
  Put(s, static_cast<uint32_t>(width), 4);
  // A negative height keeps its two's complement bits, which is how BMP marks rows stored
  // top-down.
  Put(s, static_cast<uint32_t>(height), 4);
  Put(s, 1, 2);
  Put(s, static_cast<uint32_t>(bitCount), 2);
  Put(s, compression, 4);
  Put(s, imageBytes, 4);
  Put(s, 2835, 4);
  Put(s, 2835, 4);
  // Each table entry takes 4 bytes, so three colours are recorded as 12 / 4 = 3.
  Put(s, bitCount <= 8 ? tableBytes / 4 : 0, 4);
  Put(s, 0, 4);
  return s;
}

}  // namespace

std::string Bmp24(int width, int height, const PixelFn& pixel, bool topDown) {
  // Rows are rounded up to a multiple of 4 bytes: 5 pixels are 120 bits, giving (151 / 32) × 4 =
  // 16.
  const int row = ((24 * width + 31) / 32) * 4;
  std::string s =
      BmpHeaders(width, topDown ? -height : height, 24, 0, static_cast<uint32_t>(row * height));
  for (int i = 0; i < height; ++i) {
    // The first row in the file is the bottom one unless topDown is set, so the callback is asked
    // for the matching picture row.
    const int y = topDown ? i : height - 1 - i;
    std::string line;
    for (int x = 0; x < width; ++x) {
      const TColor c = pixel(x, y);
      line.push_back(static_cast<char>(GetBValue(c)));
      line.push_back(static_cast<char>(GetGValue(c)));
      line.push_back(static_cast<char>(GetRValue(c)));
    }
    line.resize(static_cast<size_t>(row), '\0');
    s += line;
  }
  return s;
}

std::string Bmp8(int width, int height, const std::vector<TColor>& table,
                 const std::function<uint8_t(int x, int y)>& index) {
  const int row = ((8 * width + 31) / 32) * 4;
  std::string s = BmpHeaders(width, height, 8, static_cast<uint32_t>(4 * table.size()),
                             static_cast<uint32_t>(row * height));
  for (TColor c : table) {
    s.push_back(static_cast<char>(GetBValue(c)));
    s.push_back(static_cast<char>(GetGValue(c)));
    s.push_back(static_cast<char>(GetRValue(c)));
    // BMP table entries are blue, green, red and an unused byte.
    s.push_back('\0');
  }
  for (int y = height - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < width; ++x) {
      line.push_back(static_cast<char>(index(x, y)));
    }
    line.resize(static_cast<size_t>(row), '\0');
    s += line;
  }
  return s;
}

std::string BmpHeaderOnly(int32_t width, int32_t height) {
  return BmpHeaders(width, height, 24, 0, 0);
}

std::string BmpClaiming(int32_t width, int32_t height, int bitCount, uint32_t compression,
                        const std::string& body) {
  // A full table for the bit count: 8 bits give 4 << 8 = 1024 bytes, or 256 entries. They are left
  // zero, as the callers care about sizes.
  const uint32_t table = bitCount <= 8 ? 4u << bitCount : 0;
  std::string s =
      BmpHeaders(width, height, bitCount, table, static_cast<uint32_t>(body.size()), compression);
  s.append(table, '\0');
  return s + body;
}

std::string Jpeg(int width, int height, const PixelFn& pixel, bool grayscale, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // The error manager must live as long as cinfo, and must be set before the compressor is
  // created. The standard one ends the process on an error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the output and may move it as it grows, so buffer and size are final
  // only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = grayscale ? 1 : 3;
  cinfo.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * (grayscale ? 1 : 3));
  // next_scanline is advanced by jpeg_write_scanlines, so the loop needs no counter of its own.
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      const TColor c = pixel(x, y);
      if (grayscale) {
        // Grey pictures take the red channel as brightness; green and blue are ignored.
        row[static_cast<size_t>(x)] = GetRValue(c);
      } else {
        row[3 * static_cast<size_t>(x)] = GetRValue(c);
        row[3 * static_cast<size_t>(x) + 1] = GetGValue(c);
        row[3 * static_cast<size_t>(x) + 2] = GetBValue(c);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied before the buffer is released. The library leaves that buffer to the caller, hence the
  // free below.
  std::string result(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return result;
}

std::string GifWithTransparency(int tableBits, uint8_t transparentIndex, bool transparentFlag,
                                bool applicationExtensionFirst) {
  std::string s = "GIF89a";
  Put(s, 2, 2);
  Put(s, 2, 2);
  s.push_back(static_cast<char>(0x80 | (tableBits & 7)));
  s.push_back('\0');
  s.push_back('\0');
  // The stored field is one less than the number of bits: 1 gives 4 entries and 7 gives 256.
  const int entries = 1 << ((tableBits & 7) + 1);
  for (int i = 0; i < entries; ++i) {
    // Entry i is (i, 2i, 3i) modulo 256.
    s.push_back(static_cast<char>(i));
    s.push_back(static_cast<char>(2 * i));
    s.push_back(static_cast<char>(3 * i));
  }
  if (applicationExtensionFirst) {
    // The block contains zero bytes, so its length of 19 is stated; a plain literal would end at
    // the first zero.
    s += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  }
  s.push_back('\x21');
  s.push_back('\xF9');
  s.push_back('\x04');
  // The index is written below even when this flag is off, so a reader must test the flag first.
  s.push_back(transparentFlag ? '\x01' : '\x00');
  s.push_back('\0');
  s.push_back('\0');
  s.push_back(static_cast<char>(transparentIndex));
  s.push_back('\0');
  s += std::string("\x2C\0\0\0\0\x02\0\x02\0\0\x02\x02\x44\x01\0\x3B", 16);
  return s;
}

}  // namespace fixtures
