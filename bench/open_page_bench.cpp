// A large reference page: read, build and lay out through the viewer, a re-layout at
// a new width, the same page with a 500-rule STYLE element, and, for comparison,
// Qt's rich-text document on the same HTML. The run ends with the opening and the
// re-layout as ratios of Qt's time.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <string>

#include "html/viewer/page_viewer.h"
#include "page_fixtures.h"
#include "peer_ratios.h"
#include "platform/code_page.h"
#include "style_sheet_fixtures.h"

namespace {

using bench_pages::LargeRussianPage;
using bench_pages::WriteBenchFile;

const std::string& LargePageFile() {
  static const std::string path = WriteBenchFile("reader_bench_page.htm", LargeRussianPage());
  return path;
}

// The same page with a STYLE element of 500 generated rules in its head.
const std::string& LargeStyledPageFile() {
  static const std::string path = [] {
    std::string page = LargeRussianPage();
    const std::string style = "<style type=\"text/css\">\r\n<!--\r\n" +
                              bench_sheets::SheetOfRules(500) + "-->\r\n</style>";
    page.insert(page.find("</head>"), style);
    return WriteBenchFile("reader_bench_styled_page.htm", page);
  }();
  return path;
}

void BM_OpenPageLargeRussian(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  const std::string& file = LargePageFile();
  for (auto _ : state) {
    viewer.OpenPage(file);
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(LargeRussianPage().size()));
}
BENCHMARK(BM_OpenPageLargeRussian)->Unit(benchmark::kMillisecond);

// Against BM_OpenPageLargeRussian: what the sheet costs to read and to cascade.
void BM_OpenPageLargeRussianStyled(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  const std::string& file = LargeStyledPageFile();
  for (auto _ : state) {
    viewer.OpenPage(file);
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(LargeRussianPage().size()));
}
BENCHMARK(BM_OpenPageLargeRussianStyled)->Unit(benchmark::kMillisecond);

void BM_RelayoutLargeRussian(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  viewer.OpenPage(LargePageFile());
  bool wide = false;
  for (auto _ : state) {
    viewer.SetBounds(0, 0, wide ? 800 : 640, 600);
    wide = !wide;
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}
BENCHMARK(BM_RelayoutLargeRussian)->Unit(benchmark::kMillisecond);

// The same HTML set into Qt's rich-text document and laid out at the same width.
void BM_QTextDocumentLargeRussian(benchmark::State& state) {
  const QString html = QString::fromStdString(platform::BytesToUtf8(LargeRussianPage()));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(800 - 2 - 16);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}
BENCHMARK(BM_QTextDocumentLargeRussian)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRatios =
    bench::AddPeerRatio("BM_OpenPageLargeRussian", "BM_QTextDocumentLargeRussian", 0.15) &&
    bench::AddPeerRatio("BM_RelayoutLargeRussian", "BM_QTextDocumentLargeRussian", 0.07);

}  // namespace
