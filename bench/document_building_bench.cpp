// Building a document from many paragraphs, as a long page does: every other
// paragraph is empty but carries an id inside a link, so AddSection drops it
// and must take its name and link run out again. Dropping finds the name
// through the list's index of objects, so what grows with N is only the
// sorted insertion of the names themselves.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "html/core/attributes.h"
#include "html/core/token_obj.h"
#include "html/core/url_target.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/style/properties.h"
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
}
BENCHMARK(BM_AddParagraphs)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
