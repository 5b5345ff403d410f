// Starting a program through xsystem (searched along PATH and started
// directly) beside system(), which starts a shell that runs it.  Each runs
// `true` 1,000 times; the ratio of the two wall times shows what skipping
// the shell is worth.  A shell runs `true` itself, without a second program,
// so the second pair runs /bin/true, which the shell too has to start.
//
// Two pipelines through xsystem and through system() (/bin/sh): one that
// moves 169 MB from stage to stage (seq 20000000 | wc -l, once per
// repetition), and one whose reader ends at once (yes | head -2, the mean
// of ten), which lasts only as long as the writer takes to see that its
// reader has gone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "menu/runner/xsystem.h"

namespace {

constexpr int kRuns = 1000;

void run_xsystem(benchmark::State& state, const char* command) {
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(xsystem(command).status);
  }
}

void run_system(benchmark::State& state, const char* command) {
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) benchmark::DoNotOptimize(std::system(command));
  }
}

BENCHMARK_CAPTURE(run_xsystem, true, "true")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(run_system, true, "true")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(run_xsystem, bin_true, "/bin/true")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(run_system, bin_true, "/bin/true")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

constexpr char kLongPipeline[] = "seq 20000000 | wc -l > /dev/null";
constexpr char kShortPipeline[] = "yes | head -2 > /dev/null";

void pipeline_xsystem(benchmark::State& state, const char* command) {
  for (auto _ : state) benchmark::DoNotOptimize(xsystem(command).status);
}

void pipeline_system(benchmark::State& state, const char* command) {
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command));
}

BENCHMARK_CAPTURE(pipeline_xsystem, seq_wc, kLongPipeline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(pipeline_system, seq_wc, kLongPipeline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(pipeline_xsystem, yes_head, kShortPipeline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(pipeline_system, yes_head, kShortPipeline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
