// The large reference page with every paragraph in a box of its own (margins, a
// border, a padding and a background): opened and laid out again at a new width
// through the viewer, and, for comparison, Qt's rich-text document on the same HTML.
// Against BM_OpenPageLargeRussian and BM_RelayoutLargeRussian the difference is what
// the boxes cost.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <string>

#include "html/viewer/page_viewer.h"
#include "page_fixtures.h"
#include "platform/code_page.h"

namespace {

const std::string& BoxedPageFile() {
  static const std::string path = bench_pages::WriteBenchFile("reader_bench_boxed_page.htm",
                                                              bench_pages::LargeBoxedRussianPage());
  return path;
}

QString BoxedPageHtml() {
  return QString::fromStdString(platform::BytesToUtf8(bench_pages::LargeBoxedRussianPage()));
}

void BM_OpenBoxedPage(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  const std::string& file = BoxedPageFile();
  for (auto _ : state) {
    viewer.OpenPage(file);
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bench_pages::LargeBoxedRussianPage().size()));
}
BENCHMARK(BM_OpenBoxedPage)->Unit(benchmark::kMillisecond);

void BM_RelayoutBoxedPage(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  viewer.OpenPage(BoxedPageFile());
  bool wide = false;
  for (auto _ : state) {
    viewer.SetBounds(0, 0, wide ? 800 : 640, 600);
    wide = !wide;
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}
BENCHMARK(BM_RelayoutBoxedPage)->Unit(benchmark::kMillisecond);

// Qt's document read from the same HTML and laid out at the same width.
void BM_QTextDocumentOpenBoxedPage(benchmark::State& state) {
  const QString html = BoxedPageHtml();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(800 - 2 - 16);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}
BENCHMARK(BM_QTextDocumentOpenBoxedPage)->Unit(benchmark::kMillisecond);

// Qt's document laid out again at the other width.
void BM_QTextDocumentRelayoutBoxedPage(benchmark::State& state) {
  QTextDocument doc;
  doc.setHtml(BoxedPageHtml());
  doc.setTextWidth(800 - 2 - 16);
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  bool wide = false;
  for (auto _ : state) {
    doc.setTextWidth((wide ? 800 : 640) - 2 - 16);
    wide = !wide;
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}
BENCHMARK(BM_QTextDocumentRelayoutBoxedPage)->Unit(benchmark::kMillisecond);

}  // namespace
