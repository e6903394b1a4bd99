// Reducing a 3000 × 2000 24-bit picture to the display palette of an 8-bit display: the
// dithering the loaders use there, against two peers measured in the same run: the
// nearest-colour mapping of device bitmaps and the toolkit's own error diffusion.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "html/images/colour_reduction.h"
#include "html/images/dib.h"
#include "html/images/display_palette.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/display_depth.h"
#include "platform/toolkit_dither.h"

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

// Smooth gradients with a little grain, as a photograph has: many colour cells are met.
const TBitmap& Photo() {
  static const std::unique_ptr<TBitmap> picture = [] {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* line = bitmap->ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = int(seed >> 28) - 8;
        for (int c = 0; c < 3; ++c) {
          const int v = (x * (c + 1) + y * (3 - c)) / 28 + grain;
          line[3 * x + c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
    return bitmap;
  }();
  return *picture;
}

class OnPaletteDisplay {
 public:
  OnPaletteDisplay() {
    platform::SetScreenBitsPerPixel(8);
    PictureModuleEnd();
  }
  ~OnPaletteDisplay() {
    platform::SetScreenBitsPerPixel(0);
    PictureModuleEnd();
  }
};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

void BM_DitherToDisplayPalette3000x2000(benchmark::State& state) {
  const TBitmap& photo = Photo();
  OnPaletteDisplay display;
  for (auto _ : state) {
    std::unique_ptr<TBitmap> reduced = ReduceForScreen(&photo);
    benchmark::DoNotOptimize(reduced.get());
  }
  Report(state);
}

// Peer: what device bitmaps get, each pixel mapped to its nearest palette colour.
void BM_NearestDisplayColour3000x2000(benchmark::State& state) {
  const TBitmap& photo = Photo();
  OnPaletteDisplay display;
  for (auto _ : state) {
    TDib dib(photo);
    std::unique_ptr<TBitmap> mapped = dib.CreateDdb();
    benchmark::DoNotOptimize(mapped.get());
  }
  Report(state);
}

// Peer: the toolkit's error diffusion onto the same palette.
void BM_ToolkitDiffuseDither3000x2000(benchmark::State& state) {
  const TBitmap& photo = Photo();
  const std::unique_ptr<TLogPalette> palette = BuildDisplayPalette();
  for (auto _ : state) {
    std::unique_ptr<TBitmap> dithered = platform::ToolkitDiffuseDither(photo, *palette);
    benchmark::DoNotOptimize(dithered.get());
  }
  Report(state);
}

}  // namespace

BENCHMARK(BM_DitherToDisplayPalette3000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearestDisplayColour3000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolkitDiffuseDither3000x2000)->Unit(benchmark::kMillisecond);
