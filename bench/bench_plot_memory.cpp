// The memory a study's plot takes: the peak resident memory of `vanesim-cli study --merge` of the
// 4 shards of a study of 10^5 runs with `--plot`, against the same of a study of 10^3 runs, for
// each kind of picture a large study gets (the spread of sea states, a seed band, a heat map, a
// Latin hypercube's scatter, a line of one axis). The merge reads its parts a row at a time and
// the plot keeps one value and one state per run and draws as the runs come from them, so the
// ratio stays near that of the merge without a plot (bench_merge_memory; target <= 1.5 for every
// kind); printed last is the largest of them. The parts are written by this program
// (study_parts.h, as for bench_merge_memory), so that no run is measured and it takes seconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli_process.h"
#include "study_parts.h"
#include "time_reporter.h"

namespace {

struct TKind {
  const char* Name;
  // The study file of about `runs` runs.
  std::string (*Study)(uint64_t runs);
};

std::string N(uint64_t n) { return std::to_string(n); }

const TKind kKinds[] = {
    {"sea states", [](uint64_t runs) { return "vary Seed range 0 " + N(runs - 1) + " " + N(runs) + "\nstep 1\n"; }},
    {"seed band",
     [](uint64_t runs) {
       return "vary EdSpeed range 1 5 10\nvary Seed range 0 " + N(runs / 10 - 1) + " " + N(runs / 10) + "\nstep 1\n";
     }},
    {"heat map",
     [](uint64_t runs) {
       const uint64_t rows = runs >= 100000 ? 100 : 10;  // 10 x 100 cells, or 100 x 1000
       return "vary EdSpeed range 1 5 " + N(rows) + "\nvary EdTcVRot range 0,5 5 " + N(runs / rows) + "\nstep 1\n";
     }},
    {"latin hypercube",
     [](uint64_t runs) {
       return "vary EdSpeed range 1 5 2\nvary EdTcVRot range 0,5 5 2\ncombine lhs " + N(runs) + " 1\nstep 1\n";
     }},
    {"line", [](uint64_t runs) { return "vary EdTcVRot range 0,1 100 " + N(runs) + "\nstep 1\n"; }},
};

constexpr uint64_t kSmall = 1000, kLarge = 100000;

// A folder of its own for the study files, the CSVs and the pictures, removed at the end.
TBenchFolder& Work() {
  static TBenchFolder dir("plot-memory");
  return dir;
}

// The peak resident memory vanesim-cli reports (--peak-memory) for the merge of the study's
// parts with its plot, in kB; 0 when the parts cannot be written or the program failed.
uint64_t PeakOfPlot(const std::string& study, const std::string& name) {
  const TStudyParts parts = WriteStudyParts(Work(), name, study);
  if (parts.Parts.empty()) return 0;
  std::vector<std::string> args = MergeArguments(parts, Work().File(name + ".csv"));
  args.insert(args.end(), {"--plot", Work().File(name + ".svg")});
  return CliPeakKilobytes(VANESIM_CLI_PATH, Work(), args);
}

std::map<std::string, uint64_t>& Peaks() {
  static std::map<std::string, uint64_t> peaks;
  return peaks;
}

void BM_PlotMemory(benchmark::State& state) {
  const TKind& kind = kKinds[state.range(0)];
  const uint64_t runs = static_cast<uint64_t>(state.range(1));
  if (!Work().Ok()) return state.SkipWithError("cannot make a work folder");
  const std::string name = std::string(kind.Name) + " " + N(runs);
  uint64_t peak = 0;
  for (auto _ : state) {
    std::string file_name = name;
    std::replace(file_name.begin(), file_name.end(), ' ', '_');
    peak = PeakOfPlot(kind.Study(runs), file_name);
    if (peak == 0) return state.SkipWithError("vanesim-cli study --merge --plot failed");
  }
  state.counters["peak_kB"] = static_cast<double>(peak);
  Peaks()[name] = peak;
}

void Kinds(benchmark::internal::Benchmark* bench) {
  for (int64_t k = 0; k < static_cast<int64_t>(std::size(kKinds)); ++k) {
    for (uint64_t runs : {kSmall, kLarge}) bench->Args({k, static_cast<int64_t>(runs)});
  }
}
BENCHMARK(BM_PlotMemory)->Apply(Kinds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (const TKind& kind : kKinds) {
    const uint64_t small = Peaks()[std::string(kind.Name) + " " + N(kSmall)];
    const uint64_t large = Peaks()[std::string(kind.Name) + " " + N(kLarge)];
    if (small == 0 || large == 0) continue;
    const double ratio = static_cast<double>(large) / static_cast<double>(small);
    std::printf("plot memory of %s: %llu kB for 10^3 runs, %llu kB for 10^5 (%.3f)\n", kind.Name,
                static_cast<unsigned long long>(small), static_cast<unsigned long long>(large), ratio);
    worst = std::max(worst, ratio);
  }
  std::printf("ratio plot memory 1e5/1e3 = %.3f\n", worst);
  return 0;
}
