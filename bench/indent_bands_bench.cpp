// Float bands on a long page: N blocks one below the other, each opening and
// closing its two bands, with a float every tenth block, and the edges asked
// for every line. The time per line should not grow with N.

#include <benchmark/benchmark.h>

#include "html/document/indent_manager.h"
#include "platform/types.h"

namespace {

void BM_EdgesOnLongPage(benchmark::State& state) {
  const int blocks = int(state.range(0));
  std::vector<TObject> owners(static_cast<size_t>(blocks));
  for (auto _ : state) {
    IndentManager m;
    m.SetLimits(0, 800);
    int y = 0;
    long sum = 0;
    for (int b = 0; b < blocks; ++b) {
      m.CurrentOwner = &owners[size_t(b)];
      const int left = m.PushLeft(10, y);
      const int right = m.PushRight(790, y);
      if (b % 10 == 0) m.AddLeftBand({200, y, y + 60, nullptr, false});
      for (int line = 0; line < 5; ++line, y += 16)
        sum += m.InlineRightEdge(y) - m.InlineLeftEdge(y) + m.NextBottomBelow(y);
      m.EndLeft(left, y);
      m.EndRight(right, y);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * blocks * 5);
}
BENCHMARK(BM_EdgesOnLongPage)->Arg(100)->Arg(1000)->Arg(10000);

// A float as tall as the page beside many small ones: the tall one must not make
// every line look at all the others.
void BM_EdgesBesideTallFloat(benchmark::State& state) {
  const int floats = int(state.range(0));
  for (auto _ : state) {
    IndentManager m;
    m.SetLimits(0, 800);
    m.AddRightBand({600, 0, floats * 100, nullptr, false});
    long sum = 0;
    for (int f = 0; f < floats; ++f) {
      const int y = f * 100;
      m.AddLeftBand({100, y, y + 50, nullptr, false});
      for (int line = 0; line < 6; ++line)
        sum += m.InlineRightEdge(y + line * 16) - m.InlineLeftEdge(y + line * 16);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * floats * 6);
}
BENCHMARK(BM_EdgesBesideTallFloat)->Arg(1000)->Arg(10000);

}  // namespace
