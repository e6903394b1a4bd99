// The large reference page with every paragraph in a box of its own (margins, a
// border, a padding and a background): opened and laid out again at a new width
// through the viewer, and, for comparison, Qt's rich-text document on the same HTML.
// Against BM_OpenPageLargeRussian and BM_RelayoutLargeRussian the difference is what
// the boxes cost.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "page_fixtures.h"
#include "peer_ratios.h"
#include "page_steps.h"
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
  bench_pages::OpenPageLoop(state, BoxedPageFile());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bench_pages::LargeBoxedRussianPage().size()));
}
BENCHMARK(BM_OpenBoxedPage)->Unit(benchmark::kMillisecond);

void BM_RelayoutBoxedPage(benchmark::State& state) {
  bench_pages::RelayoutPageLoop(state, BoxedPageFile());
}
BENCHMARK(BM_RelayoutBoxedPage)->Unit(benchmark::kMillisecond);

// Qt's document read from the same HTML and laid out at the same width.
void BM_QTextDocumentOpenBoxedPage(benchmark::State& state) {
  bench_pages::QtOpenLoop(state, BoxedPageHtml());
}
BENCHMARK(BM_QTextDocumentOpenBoxedPage)->Unit(benchmark::kMillisecond);

// Qt's document laid out again at the other width.
void BM_QTextDocumentRelayoutBoxedPage(benchmark::State& state) {
  bench_pages::QtRelayoutLoop(state, BoxedPageHtml());
}
BENCHMARK(BM_QTextDocumentRelayoutBoxedPage)->Unit(benchmark::kMillisecond);

// The boxes cost little: the same goals as the page without them.
[[maybe_unused]] const bool kRatios =
    bench::AddPeerRatio("BM_OpenBoxedPage", "BM_QTextDocumentOpenBoxedPage", 0.15) &&
    bench::AddPeerRatio("BM_RelayoutBoxedPage", "BM_QTextDocumentOpenBoxedPage", 0.07);

}  // namespace
