// Benchmark entry point: the platform layer needs its application object before any bitmap,
// font or canvas is used.
#include <benchmark/benchmark.h>

#include "platform/application.h"

int main(int argc, char** argv) {
  platform::InitApplication(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
