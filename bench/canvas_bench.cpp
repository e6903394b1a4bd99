// Canvas costs that page painting and line breaking pay for every run of text and every
// picture: text extents, text output, font lookups and raster operations.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace {

// Times canvas calls in loops, with bitmaps and sample text made beforehand so that their cost
// stays out of the results. The text comes from Sample, which repeats a 21-byte phrase and cuts it
// to exactly n bytes: for 64, four copies make 84 and the last 20 are dropped. Where a rate is
// set, text is counted in bytes and raster work in pixels.
std::string Sample(size_t n) {
  // windows-1251 Cyrillic and Latin words.
  const std::string words = "\xCF\xF0\xE8\xE2\xE5\xF2 word \xEC\xE8\xF0 text ";
  std::string s;
  while (s.size() < n) s += words;
  s.resize(n);
  return s;
}

void BM_TextExtentExPoint(benchmark::State& state) {
  TCanvas* c = platform::ScreenCanvas();
  c->Font()->SetName("Times New Roman");
  c->Font()->SetHeight(-16);
  std::string text = Sample(size_t(state.range(0)));
  // Room for one position per byte, as the text is in a single-byte code page.
  std::vector<int> dx(text.size());
  for (auto _ : state) {
    int fit = 0;
    TSize size;
    c->GetTextExtentExPoint(text, 600, &fit, dx.data(), size);
    benchmark::DoNotOptimize(fit);
  }
  // The rate is per byte passed in, not per character that fitted.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextExtentExPoint)->Arg(64)->Arg(4096);

void BM_ExtTextOutLine(benchmark::State& state) {
  TBitmap b;
  b.SetSize(800, 40);
  TCanvas* c = b.Canvas();
  c->Font()->SetName("Arial");
  c->Font()->SetHeight(-16);
  c->SetBkMode(TRANSPARENT);
  std::string text = Sample(80);
  for (auto _ : state) c->ExtTextOut(0, 0, 0, nullptr, text);
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_ExtTextOutLine);

void BM_FontSwitch(benchmark::State& state) {
  TCanvas* c = platform::ScreenCanvas();
  int i = 0;
  for (auto _ : state) {
    // Heights run from -10 to -17 and start again: i = 9 gives 9 & 7 = 1, so -11. Two passes in a
    // row never set the same height.
    c->Font()->SetHeight(-(10 + (i++ & 7)));
    benchmark::DoNotOptimize(c->TextWidth("A"));
  }
}
BENCHMARK(BM_FontSwitch);

void BM_BitBltSrcAnd(benchmark::State& state) {
  int n = int(state.range(0));
  TBitmap src, dst;
  src.SetSize(n, n);
  dst.SetSize(n, n);
  for (auto _ : state) dst.Canvas()->BitBlt(0, 0, n, n, src.Canvas(), 0, 0, SRCAND);
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_BitBltSrcAnd)->Arg(256);

void BM_BitBltMaskedDraw(benchmark::State& state) {
  // The three transfers of a masked picture, as the viewer draws one.
  TBitmap pic, mask, dst;
  pic.SetSize(200, 150);
  mask.SetSize(200, 150);
  dst.SetSize(800, 600);
  for (auto _ : state) {
    // With D the target, P the picture and M the mask, the result is ((D ^ P) & M) | P. Where M is
    // 0 this leaves P; where M is all ones and P is 0 it leaves D. The order of the three calls
    // matters.
    dst.Canvas()->BitBlt(10, 10, 200, 150, pic.Canvas(), 0, 0, SRCINVERT);
    dst.Canvas()->BitBlt(10, 10, 200, 150, mask.Canvas(), 0, 0, SRCAND);
    dst.Canvas()->BitBlt(10, 10, 200, 150, pic.Canvas(), 0, 0, SRCPAINT);
  }
  state.SetItemsProcessed(state.iterations() * 3 * 200 * 150);
}
BENCHMARK(BM_BitBltMaskedDraw);

void BM_StretchDraw(benchmark::State& state) {
  TBitmap src, dst;
  src.SetSize(200, 150);
  dst.SetSize(800, 600);
  for (auto _ : state) dst.Canvas()->StretchDraw(Rect(0, 0, 400, 300), &src);
}
BENCHMARK(BM_StretchDraw);

}  // namespace
