// Benchmark entry point: the platform layer needs its application object before any bitmap,
// font or canvas is used. After the runs, the ratios that bench files asked for are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "peer_ratios.h"
#include "platform/application.h"

namespace {

struct TPeerRatio {
  std::string Name, Peer;
  double AtMost;
};

std::vector<TPeerRatio>& PeerRatios() {
  static std::vector<TPeerRatio> ratios;
  return ratios;
}

// The console's report, and the real time of every run kept by benchmark name.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own console does.
  TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Iteration)
        times_[name].push_back(run.GetAdjustedRealTime() * Seconds(run.time_unit));
      else if (run.aggregate_name == "median")
        medians_[name] = run.GetAdjustedRealTime() * Seconds(run.time_unit);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const TPeerRatio& r : PeerRatios()) {
      double ours = 0, peer = 0;
      if (!Median(r.Name, ours) || !Median(r.Peer, peer) || peer <= 0) continue;
      const double ratio = ours / peer;
      std::printf("ratio %s / %s = %.3f (%.3g ms / %.3g ms; goal at most %.3g)%s\n",
                  r.Name.c_str(), r.Peer.c_str(), ratio, ours * 1e3, peer * 1e3, r.AtMost,
                  ratio <= r.AtMost ? "" : "  MISSED");
    }
    std::fflush(stdout);
  }

 private:
  static double Seconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1e-9;
      case benchmark::kMicrosecond:
        return 1e-6;
      case benchmark::kMillisecond:
        return 1e-3;
      default:
        return 1.0;
    }
  }

  // The median of the repetitions: the run's own aggregate when it reported one.
  bool Median(const std::string& name, double& value) const {
    if (auto it = medians_.find(name); it != medians_.end()) {
      value = it->second;
      return true;
    }
    auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return false;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    value = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
    return true;
  }

  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace

namespace bench {

bool AddPeerRatio(const char* Name, const char* Peer, double AtMost) {
  PeerRatios().push_back({Name, Peer, AtMost});
  return true;
}

}  // namespace bench

int main(int argc, char** argv) {
  platform::InitApplication(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TRatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  return 0;
}
