// vanesim-cli against the core: one million steps with waves on, run by the program from a
// script without a chart, and by a loop calling Button1Click on a TForm1 in this process.
// The difference is what parsing a script, starting the program and the view cost.

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>
#include <string>

#include "cli_process.h"
#include "form1.h"

namespace {

constexpr int kSteps = 1000000;

void BM_CoreSteps(benchmark::State& state) {
  for (auto _ : state) {
    TForm1 form;
    form.CbWave.SetChecked(true);
    for (int i = 0; i < kSteps; ++i) form.Button1Click();
    benchmark::DoNotOptimize(form.EdCourse.Text().data());
  }
  state.counters["steps/s"] = benchmark::Counter(double(kSteps), benchmark::Counter::kIsRate);
}

// Runs the program on the script with its output thrown away; false when it did not succeed.
bool RunCli(const std::string& script) { return RunQuietly(VANESIM_CLI_PATH, {"--chart", "none", script}); }

void BM_CliSteps(benchmark::State& state) {
  const std::string script = WriteScript("click CbWave\nstep " + std::to_string(kSteps) + "\n");
  if (script.empty()) {
    state.SkipWithError("cannot write the script");
    return;
  }
  for (auto _ : state) {
    if (!RunCli(script)) {
      state.SkipWithError("vanesim-cli failed");
      break;
    }
  }
  std::remove(script.c_str());
  state.counters["steps/s"] = benchmark::Counter(double(kSteps), benchmark::Counter::kIsRate);
}

// Side by side in one run, each a few times; the real (wall-clock) time counts for both, since
// the program runs in another process.
BENCHMARK(BM_CoreSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CliSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  const double core = reporter.Seconds("BM_CoreSteps");  // per million steps, fastest run
  const double cli = reporter.Seconds("BM_CliSteps");
  if (core > 0) std::printf("core: %.0f steps per second\n", kSteps / core);
  if (cli > 0) std::printf("cli:  %.0f steps per second\n", kSteps / cli);
  std::printf("ratio cli/core = %.3f\n", reporter.Ratio("BM_CliSteps", "BM_CoreSteps"));
  return 0;
}
