// Viewer costs: loading and laying out a page, painting the whole surface, and painting
// only the strip that a one-line scroll uncovers.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/bitmap.h"
#include "platform/controls.h"

namespace {

// A page of `paragraphs` paragraphs of wrapping text, written once per run.
std::string LongPageFile(int paragraphs) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("viewer_bench_" + std::to_string(paragraphs) + ".htm");
  std::ofstream out(path, std::ios::binary);
  out << "<html><head><title>Bench</title></head><body>";
  for (int i = 0; i < paragraphs; ++i) {
    out << "<p>Paragraph " << i
        << " holds words enough to wrap into several lines at the width of the view, "
           "\xF1\xEB\xEE\xE2\xE0 \xE8 \xF2\xE5\xEA\xF1\xF2.</p>";
  }
  out << "</body></html>";
  return path.string();
}

struct TBenchViewer {
  explicit TBenchViewer(int paragraphs) : viewer(&form) {
    form.SetBounds(0, 0, 820, 620);
    viewer.SetBounds(0, 0, 800, 600);
    viewer.SetScrollBars(ssVertical);
    file = LongPageFile(paragraphs);
    viewer.OpenPage(file);
    viewer.ScrollToY(viewer.DocHeight() / 2);
  }
  ~TBenchViewer() {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  TWinControl form;
  TPageViewer viewer;
  std::string file;
};

void BM_ViewerOpenPage(benchmark::State& state) {
  TBenchViewer b(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    b.viewer.OpenPage(b.file);
    benchmark::DoNotOptimize(b.viewer.DocHeight());
  }
}
BENCHMARK(BM_ViewerOpenPage)->Arg(100)->Arg(1000);

void BM_ViewerPaintRect(benchmark::State& state) {
  TBenchViewer b(1000);
  TPaintPanel* surface = b.viewer.PaintPanel();
  TBitmap target;
  target.SetSize(surface->Width(), surface->Height());
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    surface->PaintRectTo(target.Canvas(), Rect(0, 0, surface->Width(), rows));
  }
}
// The whole surface, and the strip a one-line scroll uncovers.
BENCHMARK(BM_ViewerPaintRect)->Arg(600)->Arg(16);

}  // namespace
