// Line breaking of one long paragraph: the time per character should not grow
// with the paragraph's length.

#include <benchmark/benchmark.h>

#include <string>

#include "html/core/token_obj.h"
#include "html/document/indent_manager.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/properties.h"
#include "platform/bitmap.h"

namespace {

// The paragraph is built once, before the timed loop, so the figures leave out the filling of the
// token.
void BM_LayoutLongParagraph(benchmark::State& state) {
  const int words = int(state.range(0));
  TSectionList doc;
  TProperties style;
  style.Slots[piFontFamily] = TPropertyValue::Text("Arial");
  style.Slots[piFontSize] = TPropertyValue::Real(12);
  TSection section(&doc, nullptr, &style, nullptr, nullptr);
  TokenObj token;
  // The remainder keeps words at five or six characters plus a blank: 1000 words make 6900
  // characters, 10000 make 69000.
  for (int i = 0; i < words; ++i)
    for (char c : std::string("word") + std::to_string(i % 100) + " ") token.PushChar(c, 0);
  section.AppendTextRun(token);
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  IndentManager indents;
  for (auto _ : state) {
    // One manager serves every pass, so bands and limits are reset to give each layout the same
    // start.
    indents.ClearBands();
    indents.SetLimits(0, 600);
    int maxWidth = 0, curs = 0;
    benchmark::DoNotOptimize(
        section.ComputeLayout(bitmap.Canvas(), 0, 0, 1000, 1000, 600, 0, &indents, maxWidth, curs));
  }
  // Counting positions, not passes, makes the rates of the two lengths comparable.
  state.SetItemsProcessed(state.iterations() * section.PosCount);
  state.counters["lines"] = double(section.Lines.size());
}
BENCHMARK(BM_LayoutLongParagraph)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
