// The style stack under long runs of unclosed inline elements closed out of
// order: each close lies deep in the stack, below every entry opened since.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "html/reader/style_stack.h"

namespace {

std::unique_ptr<TProperties> Entry(const char* name, bool ownColor) {
  auto p = std::make_unique<TProperties>();
  p->KeyName = name;
  if (ownColor) {
    p->Slots[piColor] = TPropertyValue::Integer(7);
    p->SlotAssigned[piColor] = true;
  }
  return p;
}

// A fresh stack: the default entry, <u>, then n times <i>.
void OpenItalicsUnderUnderline(TPropStack& stack, int n) {
  stack.Clear();
  stack.Push(Entry("default", true));
  stack.Push(Entry("u", false));
  for (int k = 0; k < n; ++k) stack.Push(Entry("i", true));
}

// <u>, n times <i>, n times <b>, then n times </i>.
void BM_OutOfOrderCloses(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TPropStack stack;
  for (auto _ : state) {
    OpenItalicsUnderUnderline(stack, n);
    for (int k = 0; k < n; ++k) stack.Push(Entry("b", false));
    for (int k = 0; k < n; ++k) stack.PopFor("i");
    benchmark::DoNotOptimize(stack.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OutOfOrderCloses)->Arg(250)->Arg(500)->Arg(1000)->Arg(1900)->Complexity();

// <u>, n times <i>, then n times (<b> </i>): every close passes the new entry.
void BM_InterleavedCloses(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TPropStack stack;
  for (auto _ : state) {
    OpenItalicsUnderUnderline(stack, n);
    for (int k = 0; k < n; ++k) {
      stack.Push(Entry("b", false));
      stack.PopFor("i");
    }
    benchmark::DoNotOptimize(stack.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_InterleavedCloses)->Arg(250)->Arg(500)->Arg(1000)->Arg(1900)->Complexity();

}  // namespace
