// The loops the page benchmarks share: a page file opened through the viewer, laid out
// again at a new width, and Qt's rich-text document doing the same with the page's HTML.
#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QString>
#include <QTextDocument>
#include <string>

#include "html/viewer/page_viewer.h"

namespace bench_pages {

// The room of a page in an 800-pixel viewer with its border and scroll bar.
constexpr int QtTextWidth(int ViewerWidth) {
  return ViewerWidth - 2 - 16;
}

inline void OpenPageLoop(benchmark::State& state, const std::string& file) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  for (auto _ : state) {
    viewer.OpenPage(file);
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}

// Between 800 and 640 pixels, one width each time.
inline void RelayoutPageLoop(benchmark::State& state, const std::string& file) {
  TPageViewer viewer;
  viewer.SetBounds(0, 0, 800, 600);
  viewer.OpenPage(file);
  bool wide = false;
  for (auto _ : state) {
    viewer.SetBounds(0, 0, wide ? 800 : 640, 600);
    wide = !wide;
    benchmark::DoNotOptimize(viewer.DocHeight());
  }
}

inline void QtOpenLoop(benchmark::State& state, const QString& html) {
  for (auto _ : state) {
    QTextDocument doc;
    doc.setHtml(html);
    doc.setTextWidth(QtTextWidth(800));
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}

inline void QtRelayoutLoop(benchmark::State& state, const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  doc.setTextWidth(QtTextWidth(800));
  benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  bool wide = false;
  for (auto _ : state) {
    doc.setTextWidth(QtTextWidth(wide ? 800 : 640));
    wide = !wide;
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize().height());
  }
}

}  // namespace bench_pages
