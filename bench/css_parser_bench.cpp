// Parsing a 200 KB style sheet of generated rules, and, for comparison, Qt's
// rich-text CSS parser on the same text.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTextDocument>
#include <memory>
#include <string>

#include "html/reader/url_functions.h"
#include "html/style/css_parser.h"
#include "html/style/style_list.h"
#include "style_sheet_fixtures.h"

namespace {

const std::string& Sheet200K() {
  static const std::string sheet = bench_sheets::SheetOfSize(200 * 1024);
  return sheet;
}

void BM_ParseStyleSheet200K(benchmark::State& state) {
  const std::string& sheet = Sheet200K();
  for (auto _ : state) {
    auto styles = std::make_unique<TStyleList>();
    styles->LoadDefaults("Times New Roman", "Courier New", 10, 0, 0xFF0000, 0x800080, 0x0000FF,
                         true, 1, 5, 10);
    TStyleTextSource source(sheet);
    unsigned char end = ' ';
    ParseStyleBlock(*styles, end, source, "/book/css/", &ReaderUrlFunctions());
    benchmark::DoNotOptimize(styles->Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(sheet.size()));
}
BENCHMARK(BM_ParseStyleSheet200K)->Unit(benchmark::kMillisecond);

// The peer: Qt parses a document's default style sheet as it is set.
void BM_QtStyleSheet200K(benchmark::State& state) {
  const QString sheet = QString::fromStdString(Sheet200K());
  for (auto _ : state) {
    QTextDocument doc;
    doc.setDefaultStyleSheet(sheet);
    benchmark::DoNotOptimize(doc.defaultStyleSheet().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Sheet200K().size()));
}
BENCHMARK(BM_QtStyleSheet200K)->Unit(benchmark::kMillisecond);

}  // namespace
