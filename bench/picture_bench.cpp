// Decoding large pictures as they come through the stream loader (decode and adapt): a
// 3000 × 2000 JPEG and a 24-bit BMP of the same size, made at start with the tests' encoders.

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/html/images/picture_fixtures.h"
#include "html/images/image_loaders.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/memory_stream.h"

namespace {

// Each benchmark encodes its picture once into a function-local static stream and then hands that
// stream and a screen depth to one shared loop. The loop sets the depth, ends the picture module,
// decodes repeatedly, and afterwards sets the depth to 0 and ends the module again, so one
// benchmark's settings do not carry over to the next. Encoding stays outside the timed loop.
constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

// The cast keeps the low eight bits, so the channels are gradients that wrap. Pixel (7, 0) gives
// 1, 2, 3; at (2999, 1999) the first channel is 8996 / 7 = 1285, stored as 5.
TColor Pixel(int x, int y) {
  auto channel = [&](int c) { return static_cast<uint8_t>((x * (c + 1) + y * (3 - c)) / 7); };
  return RGB(channel(0), channel(1), channel(2));
}

std::string EncodeJpeg() {
  return fixtures::Jpeg(kWidth, kHeight, Pixel, false, 85);
}

std::string EncodeBmp() {
  return fixtures::Bmp24(kWidth, kHeight, Pixel);
}

// The stream stays allocated for the life of the process: callers bind the reference to a static
// and decode from it in each iteration.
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
      // Leaving by break rather than return lets the depth and the picture module be reset below.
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
