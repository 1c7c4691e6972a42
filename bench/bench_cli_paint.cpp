// vanesim-cli's idle paint: `step 100000` painted after every recorded sample at the window's
// chart size (the default) against the same script with `--chart none`, without waves and with
// them. The paint is headless, mapping only the samples added since the previous paint, so a
// painted run should cost little more than one that never paints.

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

constexpr int kSteps = 100000;

void RunCli(benchmark::State& state, const std::string& script, std::vector<std::string> options) {
  const std::string path = WriteScript(script);
  if (path.empty()) {
    state.SkipWithError("cannot write the script");
    return;
  }
  options.push_back(path);
  for (auto _ : state) {
    if (!RunQuietly(VANESIM_CLI_PATH, options)) {
      state.SkipWithError("vanesim-cli failed");
      break;
    }
  }
  std::remove(path.c_str());
  state.counters["steps/s"] = benchmark::Counter(double(kSteps), benchmark::Counter::kIsRate);
}

const std::string kCalm = "step " + std::to_string(kSteps) + "\n";
const std::string kWaves = "click CbWave\n" + kCalm;

void BM_CliDefault(benchmark::State& state) { RunCli(state, kCalm, {}); }
void BM_CliNone(benchmark::State& state) { RunCli(state, kCalm, {"--chart", "none"}); }
void BM_CliDefaultWaves(benchmark::State& state) { RunCli(state, kWaves, {}); }
void BM_CliNoneWaves(benchmark::State& state) { RunCli(state, kWaves, {"--chart", "none"}); }

// Each a few times, the fastest standing for it; real (wall-clock) time, since the program runs
// in another process.
BENCHMARK(BM_CliDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_CliNone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_CliDefaultWaves)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_CliNoneWaves)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  std::printf("ratio cli default/none with waves = %.3f\n", reporter.Ratio("BM_CliDefaultWaves", "BM_CliNoneWaves"));
  std::printf("ratio cli default/none = %.3f\n", reporter.Ratio("BM_CliDefault", "BM_CliNone"));
  return 0;
}
