// The memory a large page takes: the peak resident size of the process while a viewer
// opens a page of about 30 MB (near the largest it accepts), over the size before the
// opening, as a multiple of the page's size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "html/viewer/page_viewer.h"
#include "page_fixtures.h"

namespace {

// A field of /proc/self/status in bytes, or -1 where the system has none.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) * 1024;
  return -1;
}

// Starts the peak resident size afresh from the current size.
bool ResetPeak() { return bool(std::ofstream("/proc/self/clear_refs") << "5"); }

void BM_OpenPagePeakMemory(benchmark::State& state) {
  const std::string page = bench_pages::RussianPage(false, 30u << 20);
  const std::string file = bench_pages::WriteBenchFile("reader_bench_30mb_page.htm", page);
  double peak = 0, kept = 0;
  for (auto _ : state) {
    TPageViewer viewer;
    viewer.SetBounds(0, 0, 800, 600);
    malloc_trim(0);  // what earlier runs freed leaves the count
    const double before = StatusBytes("VmRSS");
    if (!ResetPeak() || before < 0) {
      state.SkipWithError("no peak resident size on this system");
      return;
    }
    viewer.OpenPage(file);
    benchmark::DoNotOptimize(viewer.DocHeight());
    peak = StatusBytes("VmHWM") - before;
    kept = StatusBytes("VmRSS") - before;
  }
  state.counters["page_MB"] = double(page.size()) / (1 << 20);
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["peak_x_page"] = peak / double(page.size());
  state.counters["kept_x_page"] = kept / double(page.size());
}
BENCHMARK(BM_OpenPagePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

}  // namespace
