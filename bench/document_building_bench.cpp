// Building a document from many paragraphs, as a long page does: every other
// paragraph is empty but carries an id inside a link, so AddSection drops it
// and must take its name and link run out again. Names are sorted in once, so
// the whole grows as N log N at most: the run ends with 50,000 paragraphs as a
// ratio of 10,000 (linear would be 5).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "html/core/attributes.h"
#include "html/core/token_obj.h"
#include "html/core/url_target.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/properties.h"
#include "peer_ratios.h"
#include "platform/canvas.h"

namespace {

void BM_AddParagraphs(benchmark::State& state) {
  const int paragraphs = int(state.range(0));
  TProperties style;
  style.Slots[piFontFamily] = TPropertyValue::Text("Arial");
  style.Slots[piFontSize] = TPropertyValue::Real(12);
  TLinkSerialCounter serials;
  TUrlTarget link;
  link.SetLink("next.htm", "", serials);
  for (auto _ : state) {
    TSectionList doc;
    for (int i = 0; i < paragraphs; ++i) {
      TAttributeList attributes;
      attributes.Add(new TAttribute(symID, 0, "p" + std::to_string(i)));
      auto* section = new TSection(&doc, &attributes, &style, &link, nullptr);
      if (i % 2 == 0) {
        TokenObj token;
        for (char c : std::string("word ")) token.PushChar(c, i);
        section->AppendTextRun(token);
      }
      doc.AddSection(section);
    }
    int maxWidth = 0, curs = 0;
    benchmark::DoNotOptimize(
        doc.ComputeLayout(platform::ScreenCanvas(), 0, 600, 400, maxWidth, curs));
  }
  state.SetItemsProcessed(state.iterations() * paragraphs);
  state.SetComplexityN(paragraphs);
}
BENCHMARK(BM_AddParagraphs)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

[[maybe_unused]] const bool kRatios = bench::AddPeerRatio("BM_AddParagraphs/50000", "BM_AddParagraphs/10000", 6.0);

}  // namespace
