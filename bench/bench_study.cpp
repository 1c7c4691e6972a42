// Parameter studies: what running the runs side by side and one after another costs beyond the
// runs themselves.
//
// Threads against processes: a study of 256 runs of 600 steps with waves on, once as one
// vanesim-cli process with W workers (-j W), once as W vanesim-cli processes started together,
// each with one worker running one W-th of it (--shard K/W -j 1), W = 8 or one per core on a
// smaller machine. Separate processes share nothing but the hardware, so their wall time is
// what W workers can get from this machine; the ratio processes/threads (target >= 0.95) says
// that what the threads share (the pool's lock, the allocator, the output) costs at most 5 %.
// The plain efficiency against one worker (-j 1) is printed too, without a target: it also
// holds what the hardware shares (caches, memory bandwidth, the clock under load).
//
// Per-run overhead: 1000 runs of 60 steps against one run of 60000 steps, one worker, through
// the study engine in this process (target <= 1.3): what a run's set-up costs (a fresh form, the
// script runner, the meter, the row) against the steps it exists for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "run_plan.h"
#include "study_file.h"
#include "study_pool.h"
#include "study_run.h"
#include "time_reporter.h"

namespace {

constexpr int kMaxWorkers = 8;
constexpr const char* kSideBySideStudy = "vary Seed range 1 256 256\nclick CbWave\nstep 600\n";
constexpr const char* kShortRunsStudy = "vary Seed range 1 1000 1000\nclick CbWave\nstep 60\n";
constexpr const char* kLongRunStudy = "vary Seed 1\nclick CbWave\nstep 60000\n";

// W: 8, or one per core where there are fewer.
int Workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : std::min(kMaxWorkers, static_cast<int>(cores));
}

struct TSideBySide {
  TBenchFolder Dir{"study"};
  std::string Study;
  TSideBySide() : Study(Dir.File("side-by-side.study")) {
    if (Dir.Ok()) std::ofstream(Study) << kSideBySideStudy;
  }
};

TSideBySide& SideBySide() {
  static TSideBySide files;
  return files;
}

// One process, `workers` threads.
void StudyInOneProcess(benchmark::State& state, int workers) {
  TSideBySide& files = SideBySide();
  if (!files.Dir.Ok()) return state.SkipWithError("cannot make a work folder");
  const std::string out = files.Dir.File("whole.csv");
  for (auto _ : state) {
    if (!AllSucceed({SpawnCli(VANESIM_CLI_PATH,
                              {"study", files.Study, "-j", std::to_string(workers), "--quiet", "-o", out})})) {
      return state.SkipWithError("vanesim-cli study failed");
    }
  }
}

void BM_StudyThreads(benchmark::State& state) { StudyInOneProcess(state, Workers()); }
void BM_StudyOneWorker(benchmark::State& state) { StudyInOneProcess(state, 1); }

// W processes started together, one shard and one worker each.
void BM_StudyProcesses(benchmark::State& state) {
  TSideBySide& files = SideBySide();
  if (!files.Dir.Ok()) return state.SkipWithError("cannot make a work folder");
  const int shards = Workers();
  for (auto _ : state) {
    std::vector<pid_t> pids;
    for (int k = 0; k < shards; ++k) {
      const std::string shard = std::to_string(k) + "/" + std::to_string(shards);
      pids.push_back(SpawnCli(VANESIM_CLI_PATH, {"study", files.Study, "--shard", shard, "-j", "1", "--quiet", "-o",
                                                 files.Dir.File("part-" + std::to_string(k) + ".csv")}));
    }
    if (!AllSucceed(pids)) return state.SkipWithError("a shard of vanesim-cli study failed");
  }
}

// The whole study through the engine in this process, one worker, rows thrown away.
void RunEngine(benchmark::State& state, const char* text) {
  TStudy study;
  TStudyError error;
  TStudyScript script;
  if (!ParseStudy(text, study, error) || !PrepareStudyScript(study, script, error)) {
    return state.SkipWithError(error.What.c_str());
  }
  const TRunPlan plan(study);
  std::vector<uint64_t> runs(plan.Count());
  for (uint64_t k = 0; k < runs.size(); ++k) runs[k] = k;
  TPoolOptions options;
  options.Workers = 1;
  size_t bytes = 0;
  for (auto _ : state) {
    RunStudyRows(plan, script, runs, options, [&bytes](uint64_t, std::string& row) { bytes += row.size(); });
  }
  benchmark::DoNotOptimize(bytes);
}

void BM_StudyShortRuns(benchmark::State& state) { RunEngine(state, kShortRunsStudy); }
void BM_StudyLongRun(benchmark::State& state) { RunEngine(state, kLongRunStudy); }

// Wall time for all: the processes' time is not this process's CPU time. Interleaved
// repetitions, so that a passing load on the machine falls on both sides of a ratio.
BENCHMARK(BM_StudyThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(9);
BENCHMARK(BM_StudyProcesses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(9);
BENCHMARK(BM_StudyOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_StudyShortRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);
BENCHMARK(BM_StudyLongRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  // No colours, so that the ratio lines stay plain text at the end of the output.
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_None);
  if (!RunBenchmarksInterleaved(argc, argv, reporter)) return 1;
  const int w = Workers();
  const double threads = reporter.Seconds("BM_StudyThreads");
  const double processes = reporter.Seconds("BM_StudyProcesses");
  const double one = reporter.Seconds("BM_StudyOneWorker");
  // Through the reporter's own stream, so that the ratios come after every row.
  std::ostream& out = reporter.GetOutputStream();
  out << std::fixed << std::setprecision(3);
  if (threads > 0 && one > 0) out << "efficiency of " << w << " workers against one = " << one / (w * threads) << "\n";
  if (processes > 0 && one > 0) {
    out << "efficiency of " << w << " one-worker processes against one = " << one / (w * processes) << "\n";
  }
  out << "ratio study threads/processes(" << w << ") = " << reporter.Ratio("BM_StudyProcesses", "BM_StudyThreads")
      << "\n";
  out << "ratio study per-run overhead = " << reporter.Ratio("BM_StudyShortRuns", "BM_StudyLongRun") << std::endl;
  return 0;
}
