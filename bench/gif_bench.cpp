// Decoding GIF pictures as pages bring them (both passes, into frame bitmaps): a 50-frame
// 320 × 240 animation and a 4000 × 3000 still, made at start with the tests' encoder. giflib,
// the peer, decodes the same files in the same iterations, turn about, so that the machine's
// noise falls on both alike; the counters give both rates in pixels per second and their
// ratio (above 1: faster than giflib).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "../tests/html/images/gif_fixtures.h"
#include "html/images/gif_image.h"
#include "platform/memory_stream.h"

#ifdef READER_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::vector<TColor> PhotoTable() {
  std::vector<TColor> table;
  for (int i = 0; i < 256; ++i)
    table.push_back(RGB(uint8_t(i), uint8_t((i * 3) & 0xFF), uint8_t(255 - i)));
  return table;
}

// Smooth shading with a little grain, as photographs reduced to 256 colours look; each frame
// moves the shading on.
uint8_t PhotoIndex(int x, int y, int frame) {
  const uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 29;
  return uint8_t(((x * x + y * y) / 97 + x / 7 + frame * 3 + grain) & 0xFF);
}

std::string Animation() {
  fixtures::gif::Picture gif;
  gif.Width = 320;
  gif.Height = 240;
  gif.GlobalTable = PhotoTable();
  gif.Loops = 0;
  for (int f = 0; f < 50; ++f) {
    gif.Frames.push_back(
        fixtures::gif::FrameOf(0, 0, 320, 240, [f](int x, int y) { return PhotoIndex(x, y, f); }));
    gif.Frames.back().Delay = 4;
  }
  return fixtures::gif::Encode(gif);
}

std::string Still() {
  fixtures::gif::Picture gif;
  gif.Width = 4000;
  gif.Height = 3000;
  gif.GlobalTable = PhotoTable();
  gif.Frames.push_back(fixtures::gif::FrameOf(
      0, 0, 4000, 3000, [](int x, int y) { return PhotoIndex(x / 4, y / 4, 0); }));
  return fixtures::gif::Encode(gif);
}

// Ours: what the document's picture fetching does with a GIF stream.
int64_t DecodeOurs(TMemoryStream& stream) {
  bool single = false;
  std::unique_ptr<TGIFImage> gif = MakeGifFromStream(single, &stream);
  if (!gif) return -1;
  int64_t pixels = 0;
  for (int n = 1; n <= gif->FrameCount(); ++n)
    pixels += int64_t{gif->Frame(n)->Width} * gif->Frame(n)->Height;
  benchmark::DoNotOptimize(gif.get());
  return pixels;
}

#ifdef READER_HAVE_GIFLIB
struct Reader {
  const std::string* bytes;
  size_t at = 0;
};

int ReadFromMemory(GifFileType* file, GifByteType* into, int count) {
  auto* r = static_cast<Reader*>(file->UserData);
  const size_t n = std::min(size_t(count), r->bytes->size() - r->at);
  std::memcpy(into, r->bytes->data() + r->at, n);
  r->at += n;
  return int(n);
}

// giflib: every frame decoded to colour indices; with ToColours, also turned into 32-bit
// pixels through its colour table, as a picture to draw needs.
int64_t DecodeGiflib(const std::string& bytes, bool ToColours, std::vector<uint32_t>& pixels) {
  Reader reader{&bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, ReadFromMemory, &error);
  if (file == nullptr) return -1;
  int64_t count = -1;
  if (DGifSlurp(file) == GIF_OK) {
    count = 0;
    for (int i = 0; i < file->ImageCount; ++i) {
      const SavedImage& image = file->SavedImages[i];
      const int64_t n = int64_t{image.ImageDesc.Width} * image.ImageDesc.Height;
      count += n;
      if (!ToColours) continue;
      const ColorMapObject* map =
          image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : file->SColorMap;
      uint32_t table[256] = {};
      for (int c = 0; map != nullptr && c < map->ColorCount && c < 256; ++c)
        table[c] = 0xFF000000u | (uint32_t(map->Colors[c].Red) << 16) |
                   (uint32_t(map->Colors[c].Green) << 8) | map->Colors[c].Blue;
      pixels.resize(size_t(n));
      for (int64_t p = 0; p < n; ++p) pixels[size_t(p)] = table[image.RasterBits[p]];
      benchmark::DoNotOptimize(pixels.data());
    }
  }
  DGifCloseFile(file, &error);
  return count;
}
#endif

void DecodeBoth(benchmark::State& state, const std::string& bytes) {
  TMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  double ours = 0, peer = 0, peerColours = 0;
  int64_t pixels = 0;
#ifdef READER_HAVE_GIFLIB
  std::vector<uint32_t> scratch;
#endif
  for (auto _ : state) {
    auto t0 = Clock::now();
    pixels = DecodeOurs(stream);
    auto t1 = Clock::now();
    ours += std::chrono::duration<double>(t1 - t0).count();
    if (pixels <= 0) {
      state.SkipWithError("our decoder refused the file");
      return;
    }
#ifdef READER_HAVE_GIFLIB
    if (DecodeGiflib(bytes, false, scratch) != pixels) {
      state.SkipWithError("giflib decoded another picture");
      return;
    }
    auto t2 = Clock::now();
    peer += std::chrono::duration<double>(t2 - t1).count();
    DecodeGiflib(bytes, true, scratch);
    peerColours += std::chrono::duration<double>(Clock::now() - t2).count();
#endif
  }
  const double total = double(pixels) * double(state.iterations());
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["ours_Mpx/s"] = total / ours / 1e6;
#ifdef READER_HAVE_GIFLIB
  state.counters["giflib_Mpx/s"] = total / peer / 1e6;
  state.counters["giflib_rgb_Mpx/s"] = total / peerColours / 1e6;
  state.counters["ratio"] = peer / ours;
  state.counters["ratio_rgb"] = peerColours / ours;
#endif
}

void BM_GifAnimation50x320x240(benchmark::State& state) {
  static const std::string bytes = Animation();
  DecodeBoth(state, bytes);
}

void BM_GifStill4000x3000(benchmark::State& state) {
  static const std::string bytes = Still();
  DecodeBoth(state, bytes);
}

}  // namespace

BENCHMARK(BM_GifAnimation50x320x240)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GifStill4000x3000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
