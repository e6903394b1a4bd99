// A reference page of 200 table rows, each with its number, a paragraph of Russian
// text, an inner 2 by 2 bordered table and a narrow column (about 82 KB): opened and
// laid out again at a new width through the viewer, and Qt's rich-text document on
// the same HTML for comparison. Then tables nested 10 and 20 deep laid out again:
// with trial layouts kept by width the time grows with the depth, not as 2^depth.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <string>

#include "html/document/section_list.h"
#include "html/reader/html_reader.h"
#include "html/viewer/page_viewer.h"
#include "page_fixtures.h"
#include "page_steps.h"
#include "platform/canvas.h"
#include "platform/code_page.h"

namespace {

std::string TablePage() {
  // "Строка" and a sentence of ordinary Russian prose.
  const std::string row = "\xD1\xF2\xF0\xEE\xEA\xE0";
  const std::string sentence =
      "\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA \xEE\xEF\xE8\xF1\xFB\xE2\xE0\xE5\xF2 "
      "\xF0\xE0\xF1\xF2\xE5\xED\xE8\xFF, \xE3\xF0\xE8\xE1\xFB \xE8 \xEF\xF2\xE8\xF6 "
      "\xF1\xF0\xE5\xE4\xED\xE5\xE9 \xEF\xEE\xEB\xEE\xF1\xFB. ";
  std::string html =
      "<html><head><title>Tables</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
      "</head><body>\r\n<table border=1 cellpadding=3 width=\"100%\">\r\n";
  for (int i = 1; i <= 200; ++i) {
    html += "<tr><td>" + std::to_string(i) + "</td><td><p>" + row + " " + std::to_string(i) + ". " +
            sentence + sentence + sentence + "<i>" + sentence.substr(0, 60) + "</i></p></td>" +
            "<td><table border=1><tr><td>\xE0</td><td>\xE1</td></tr>"
            "<tr><td>\xE2</td><td>\xE3</td></tr></table></td>"
            "<td width=20>" +
            std::to_string(i % 7) + "</td></tr>\r\n";
  }
  return html + "</table>\r\n</body></html>\r\n";
}

const std::string& TablePageBytes() {
  static const std::string page = TablePage();
  return page;
}

const std::string& TablePageFile() {
  static const std::string path =
      bench_pages::WriteBenchFile("reader_bench_table_page.htm", TablePageBytes());
  return path;
}

QString TablePageHtml() {
  return QString::fromStdString(platform::BytesToUtf8(TablePageBytes()));
}

void BM_OpenTablePage(benchmark::State& state) {
  bench_pages::OpenPageLoop(state, TablePageFile());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(TablePageBytes().size()));
}
BENCHMARK(BM_OpenTablePage)->Unit(benchmark::kMillisecond);

void BM_RelayoutTablePage(benchmark::State& state) {
  bench_pages::RelayoutPageLoop(state, TablePageFile());
}
BENCHMARK(BM_RelayoutTablePage)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentOpenTablePage(benchmark::State& state) {
  bench_pages::QtOpenLoop(state, TablePageHtml());
}
BENCHMARK(BM_QTextDocumentOpenTablePage)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentRelayoutTablePage(benchmark::State& state) {
  bench_pages::QtRelayoutLoop(state, TablePageHtml());
}
BENCHMARK(BM_QTextDocumentRelayoutTablePage)->Unit(benchmark::kMillisecond);

// Tables nested state.range(0) deep, each with a cell of text beside the next.
void BM_RelayoutNestedTables(benchmark::State& state) {
  std::string html;
  for (int i = 0; i < state.range(0); ++i) html += "<table border=1><tr><td>cell<td>";
  html += "core";
  for (int i = 0; i < state.range(0); ++i) html += "</table>";
  TSectionList doc;
  doc.SetDefaults("MS Sans Serif", "Courier New", 10, clBlack, clBlue, clPurple, clBlue, clWhite,
                  false, true, DEFAULT_CHARSET, 8, 10);
  THtmlReader reader;
  reader.ParseHtmlFromBuffer(&doc, html.data(), static_cast<int>(html.size()));
  bool wide = false;
  for (auto _ : state) {
    int maxWidth = 0, curs = 0;
    benchmark::DoNotOptimize(
        doc.ComputeLayout(platform::ScreenCanvas(), 0, wide ? 2400 : 2200, 600, maxWidth, curs));
    wide = !wide;
  }
}
BENCHMARK(BM_RelayoutNestedTables)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
