// Reading a large page into a document: tags, attributes, references and text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "html/document/section_list.h"
#include "html/reader/html_reader.h"

namespace {

// Builds a page in memory and times how fast the reader turns it into a section list. LargePage
// gives each paragraph its own id, e0 upwards, and about 155 bytes of markup, so 8,000 paragraphs
// make some 1.2 MB. The string is ready before the loop, which leaves its building untimed.
std::string LargePage(int paragraphs) {
  std::string page = "<html><head><title>Bench</title></head><body bgcolor=white>";
  for (int i = 0; i < paragraphs; ++i)
    page += "<div class=\"entry\" id=\"e" + std::to_string(i) +
            "\"><center>Some words of text &amp; a reference &#1046; <!-- note --> and more "
            "words to fill a line of the page</center></div>\r\n";
  return page + "</body></html>";
}

void BM_ParseLargePage(benchmark::State& state) {
  const std::string page = LargePage(static_cast<int>(state.range(0)));
  THtmlReader reader;
  for (auto _ : state) {
    // Each pass fills a new document, while the reader is reused. Creating, setting up and
    // destroying the document are part of the measured time.
    auto doc = std::make_unique<TSectionList>();
    doc->SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                     false, true, DEFAULT_CHARSET, 5, 10);
    reader.ParseHtmlFromBuffer(doc.get(), page.data(), static_cast<int>(page.size()));
    benchmark::DoNotOptimize(doc->Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ParseLargePage)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
