// The sensitivity analysis against the study it analyses: `vanesim-cli analyze` of a Sobol
// study of 2^13 base samples over four fields (49152 runs of 300 s in waves, measured from 30 s
// on, as the README's worked example runs them), every metric with 1000 bootstrap resamples,
// against `vanesim-cli study` of that file on 8 workers (or one per core on a smaller machine).
// Target: ratio analyze/study <= 0.05, the analysis must not be the slow part. The study runs
// once (it takes about a minute on 8 cores), the analysis of its CSV a few times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <string>
#include <thread>

#include "cli_process.h"
#include "time_reporter.h"

namespace {

constexpr const char* kSobolStudy =
    "vary EdSRTrm range 0.5 2 2\n"
    "vary EdTcTrnChange range 0.1 0.4 2\n"
    "vary EdSpeed range 2 5 2\n"
    "vary EdTcVRot log 2 10 2\n"
    "combine sobol 8192 1\n"
    "click CbWave\n"
    "measure from 30\n"
    "step 3000\n";

int Workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : std::min(8, static_cast<int>(cores));
}

struct TFiles {
  std::string Study = WriteScript(kSobolStudy);
  std::string Results = Study + ".csv";
  std::string Indices = Study + ".indices.csv";
  bool StudyDone = false;
  ~TFiles() {
    std::error_code ignored;
    for (const std::string* f : {&Study, &Results, &Indices}) std::filesystem::remove(*f, ignored);
  }
};

TFiles& Files() {
  static TFiles files;
  return files;
}

void BM_SobolStudy(benchmark::State& state) {
  TFiles& f = Files();
  if (f.Study.empty()) return state.SkipWithError("cannot write the study file");
  for (auto _ : state) {
    f.StudyDone = RunQuietly(VANESIM_CLI_PATH, {"study", f.Study, "-j", std::to_string(Workers()), "--quiet", "-o",
                                                f.Results});
    if (!f.StudyDone) return state.SkipWithError("vanesim-cli study failed");
  }
}

void BM_SobolAnalysis(benchmark::State& state) {
  TFiles& f = Files();
  if (!f.StudyDone) return state.SkipWithError("the study did not run");
  for (auto _ : state) {
    if (!RunQuietly(VANESIM_CLI_PATH, {"analyze", f.Study, f.Results, "--bootstrap", "1000", "-o", f.Indices})) {
      return state.SkipWithError("vanesim-cli analyze failed");
    }
  }
}

// Wall time: the work is another process's. The study first: the analysis reads its CSV.
BENCHMARK(BM_SobolStudy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_SobolAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_None);
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  std::ostream& out = reporter.GetOutputStream();
  out << std::fixed << std::setprecision(4);
  out << "ratio analyze/study = " << reporter.Ratio("BM_SobolAnalysis", "BM_SobolStudy") << std::endl;
  return 0;
}
