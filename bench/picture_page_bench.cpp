// A page of 500 pictures drawn from 200 files (inline at every alignment, floated left
// and right, some at percent widths) amid Russian text: opened and laid out again at a
// new width through the viewer, and, for comparison, Qt's rich-text document on the same
// HTML with the same picture files.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <filesystem>
#include <string>

#include "../tests/html/images/picture_fixtures.h"
#include "html/viewer/page_viewer.h"
#include "page_fixtures.h"
#include "platform/code_page.h"

namespace {

// The first benchmark to need the page builds a folder of small bitmaps and one HTML file, and the
// others share it through a function-local static. The viewer opens the file from disk, while Qt
// gets the same HTML as a decoded string with the folder as its base URL. Both are timed twice: a
// complete opening, and a new layout as the width switches between two values. Asking for the
// document's height in each iteration makes the layout result part of the measured work.
constexpr int kPictures = 500;
constexpr int kFiles = 200;

struct TPicturePage {
  std::string Folder;
  std::string File;
  std::string Html;
};

const TPicturePage& PicturePage() {
  static const TPicturePage page = [] {
    TPicturePage p;
    p.Folder = (std::filesystem::temp_directory_path() / "reader_bench_pictures").string();
    // The folder has to exist before the first file is written, because an output file stream does
    // not create missing directories.
    std::filesystem::create_directories(p.Folder);
    for (int i = 0; i < kFiles; ++i) {
      // Widths run from 24 to 63 and heights from 16 to 45. The two cycles differ in length, so
      // shapes vary: file 45 is 29 by 31.
      const int w = 24 + i % 40, h = 16 + i % 30;
      const std::string bmp = fixtures::Bmp24(w, h, [i](int x, int y) {
        return RGB((x * 7 + i) & 0xFF, (y * 11 + i * 3) & 0xFF, (i * 37) & 0xFF);
      });
      bench_pages::WriteBenchFile(("reader_bench_pictures/p" + std::to_string(i) + ".bmp").c_str(),
                                  bmp);
    }
    // "Травы и грибы средней полосы" and a sentence of ordinary Russian prose.
    const std::string sentence =
        "\xD2\xF0\xE0\xE2\xFB \xE8 \xE3\xF0\xE8\xE1\xFB \xF1\xF0\xE5\xE4\xED\xE5\xE9 "
        "\xEF\xEE\xEB\xEE\xF1\xFB \xF1\xEE\xE1\xE8\xF0\xE0\xFE\xF2 \xEB\xE5\xF2\xEE\xEC. ";
    const char* aligns[] = {"",
                            " align=top",
                            " align=middle",
                            " align=left",
                            " align=right",
                            " align=bottom",
                            " width=\"20%\"",
                            " height=20"};
    std::string html =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=windows-1251\"></head><body>\r\n";
    for (int i = 0; i < kPictures; ++i) {
      // Five pictures share a paragraph: it opens at i = 0, 5, 10 and closes at i = 4, 9, 14.
      if (i % 5 == 0) html += "<p>";
      // As 7 and 200 have no common factor, 200 pictures in a row use 200 different files; i = 30
      // takes p10.bmp. The alt text may be cut at 12 bytes because windows-1251 has one byte for
      // each character.
      html += sentence + "<img src=\"p" + std::to_string((i * 7) % kFiles) + ".bmp\"" +
              aligns[i % 8] + " hspace=4 alt=\"" + sentence.substr(0, 12) + "\">" + sentence;
      if (i % 5 == 4) html += "</p>\r\n";
    }
    p.Html = html + "</body></html>\r\n";
    p.File = p.Folder + "/page.htm";
    bench_pages::WriteBenchFile("reader_bench_pictures/page.htm", p.Html);
    return p;
  }();
  return page;
}

void BM_OpenPicturePage(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  const TPicturePage& page = PicturePage();
  for (auto _ : state) {
    viewer.OpenPage(page.File);
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}
BENCHMARK(BM_OpenPicturePage)->Unit(benchmark::kMillisecond);

void BM_RelayoutPicturePage(benchmark::State& state) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  viewer.OpenPage(PicturePage().File);
  // The page was opened at 800, so the first pass must go to 640; starting with true would set the
  // width it already has.
  bool wide = false;
  for (auto _ : state) {
    viewer.SetBounds(0, 0, wide ? 800 : 640, 600);
    wide = !wide;
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}
BENCHMARK(BM_RelayoutPicturePage)->Unit(benchmark::kMillisecond);

QString PicturePageHtml() {
  // QString::fromStdString reads UTF-8, so the windows-1251 bytes are converted first.
  return QString::fromStdString(platform::BytesToUtf8(PicturePage().Html));
}

// Qt's document read from the same HTML, its pictures loaded from the same folder.
void BM_QTextDocumentOpenPicturePage(benchmark::State& state) {
  const QString html = PicturePageHtml();
  // The closing slash matters: without it, URL resolution would drop the last folder name and look
  // for p10.bmp in the temporary folder itself.
  const QUrl base = QUrl::fromLocalFile(QString::fromStdString(PicturePage().Folder + "/"));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setBaseUrl(base);
    doc.setHtml(html);
    // Gives 782 pixels, the same width that QtTextWidth(800) computes for the text pages.
    doc.setTextWidth(800 - 2 - 16);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}
BENCHMARK(BM_QTextDocumentOpenPicturePage)->Unit(benchmark::kMillisecond);

void BM_QTextDocumentRelayoutPicturePage(benchmark::State& state) {
  QTextDocument doc;
  doc.setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(PicturePage().Folder + "/")));
  doc.setHtml(PicturePageHtml());
  doc.setTextWidth(800 - 2 - 16);
  // Asking for the size completes the first layout here, so the loop times only the changes of
  // width.
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  bool wide = false;
  for (auto _ : state) {
    doc.setTextWidth((wide ? 800 : 640) - 2 - 16);
    wide = !wide;
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}
BENCHMARK(BM_QTextDocumentRelayoutPicturePage)->Unit(benchmark::kMillisecond);

}  // namespace
