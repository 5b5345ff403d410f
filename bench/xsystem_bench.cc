// Starting a program through xsystem (searched along PATH and started
// directly) beside system(), which starts a shell that runs it.  Each runs
// `true` 1,000 times; the ratio of the two times shows what skipping the
// shell is worth.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "menu/runner/xsystem.h"

namespace {

constexpr int kRuns = 1000;

void BM_xsystem_true(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(xsystem("true"));
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_xsystem_true)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_system_true(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(std::system("true"));
  }
  state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(BM_system_true)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
