// Decoding large pictures: a 3000 × 2000 JPEG (made with libjpeg's encoder at start) and a
// 24-bit BMP of the same size, as they come through the stream loader (decode and adapt).

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/images/image_loaders.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

uint8_t Channel(int x, int y, int c) {
  return static_cast<uint8_t>((x * (c + 1) + y * (3 - c)) / 7);
}

std::string EncodeJpeg() {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(3 * kWidth);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        row[static_cast<size_t>(3 * x + c)] = Channel(x, y, c);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string result(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return result;
}

void Put(std::string& s, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

std::string EncodeBmp() {
  const uint32_t rowBytes = ((24 * kWidth + 31) / 32) * 4;
  const uint32_t image = rowBytes * kHeight;
  std::string s = "BM";
  Put(s, 54 + image, 4);
  Put(s, 0, 4);
  Put(s, 54, 4);
  Put(s, 40, 4);
  Put(s, kWidth, 4);
  Put(s, kHeight, 4);
  Put(s, 1, 2);
  Put(s, 24, 2);
  Put(s, 0, 4);
  Put(s, image, 4);
  Put(s, 0, 16);
  s.reserve(s.size() + image);
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 2; c >= 0; --c) {
        s.push_back(static_cast<char>(Channel(x, y, c)));
      }
    }
    s.append(rowBytes - 3 * kWidth, '\0');
  }
  return s;
}

TMemoryStream& StreamOf(const std::string& bytes) {
  auto* stream = new TMemoryStream();
  stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  return *stream;
}

void DecodeStream(benchmark::State& state, TMemoryStream& stream, int depth) {
  platform::SetScreenBitsPerPixel(depth);
  PictureModuleEnd();
  for (auto _ : state) {
    TransparencyKind kind = NotTransp;
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> bitmap = LoadStreamImageAndMask(&stream, kind, mask);
    if (!bitmap || bitmap->Width() != kWidth) {
      state.SkipWithError("picture did not decode");
      break;
    }
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
  state.SetBytesProcessed(state.iterations() * stream.Size());
  platform::SetScreenBitsPerPixel(0);
  PictureModuleEnd();
}

void BM_DecodeJpeg3000x2000(benchmark::State& state) {
  static TMemoryStream& stream = StreamOf(EncodeJpeg());
  DecodeStream(state, stream, 32);
}

void BM_DecodeJpeg3000x2000OnPalette(benchmark::State& state) {
  static TMemoryStream& stream = StreamOf(EncodeJpeg());
  DecodeStream(state, stream, 8);
}

void BM_DecodeBmp3000x2000(benchmark::State& state) {
  static TMemoryStream& stream = StreamOf(EncodeBmp());
  DecodeStream(state, stream, 32);
}

void BM_DecodeBmp3000x2000OnPalette(benchmark::State& state) {
  static TMemoryStream& stream = StreamOf(EncodeBmp());
  DecodeStream(state, stream, 8);
}

}  // namespace

BENCHMARK(BM_DecodeJpeg3000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg3000x2000OnPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp3000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp3000x2000OnPalette)->Unit(benchmark::kMillisecond);
