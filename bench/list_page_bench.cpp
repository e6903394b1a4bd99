// A page of 2,000 list items (numbered lists of Russian text, each item with a nested
// bulleted list) opened and laid out again at a new width through the viewer, and, for
// comparison, Qt's rich-text document on the same HTML.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "page_fixtures.h"
#include "page_steps.h"
#include "platform/code_page.h"

namespace {

constexpr int OuterLists = 200;
constexpr int ItemsPerList = 5;  // each with one nested item: 2,000 items in all

std::string ListPage() {
  // "Раздел" and a sentence of Russian prose (windows-1251).
  const std::string section = "\xD0\xE0\xE7\xE4\xE5\xEB";
  const std::string sentence =
      "\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA \xEE\xEF\xE8\xF1\xFB\xE2\xE0\xE5\xF2 "
      "\xF0\xE0\xF1\xF2\xE5\xED\xE8\xFF, \xE3\xF0\xE8\xE1\xFB \xE8 \xEF\xF2\xE8\xF6. ";
  std::string html =
      "<html><head><title>Lists</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
      "</head><body>\r\n";
  for (int l = 0; l < OuterLists; ++l) {
    html += "<h3>" + section + " " + std::to_string(l + 1) + "</h3>\r\n<ol start=\"" +
            std::to_string(l * ItemsPerList + 1) + "\">\r\n";
    for (int i = 0; i < ItemsPerList; ++i)
      html += "<li>" + sentence + sentence + "\r\n<ul><li><i>" + sentence + "</i></ul>\r\n";
    html += "</ol>\r\n";
  }
  return html + "</body></html>\r\n";
}

const std::string& ListPageText() {
  static const std::string page = ListPage();
  return page;
}

const std::string& ListPageFile() {
  static const std::string path =
      bench_pages::WriteBenchFile("reader_bench_list_page.htm", ListPageText());
  return path;
}

QString ListPageHtml() {
  return QString::fromStdString(platform::BytesToUtf8(ListPageText()));
}

void BM_OpenListPage(benchmark::State& state) {
  bench_pages::OpenPageLoop(state, ListPageFile());
}
BENCHMARK(BM_OpenListPage)->Unit(benchmark::kMillisecond);

void BM_RelayoutListPage(benchmark::State& state) {
  bench_pages::RelayoutPageLoop(state, ListPageFile());
}
BENCHMARK(BM_RelayoutListPage)->Unit(benchmark::kMillisecond);

// Qt's document read from the same HTML and laid out at the same width.
void BM_QTextDocumentOpenListPage(benchmark::State& state) {
  bench_pages::QtOpenLoop(state, ListPageHtml());
}
BENCHMARK(BM_QTextDocumentOpenListPage)->Unit(benchmark::kMillisecond);

// Qt's document laid out again at the other width.
void BM_QTextDocumentRelayoutListPage(benchmark::State& state) {
  bench_pages::QtRelayoutLoop(state, ListPageHtml());
}
BENCHMARK(BM_QTextDocumentRelayoutListPage)->Unit(benchmark::kMillisecond);

}  // namespace
