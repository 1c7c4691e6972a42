// Tuning: what the optimiser's own work and a generation's batch cost beside the runs, and how
// few evaluations the search needs.
//
// Throughput: a two-objective tune over 8 seeds at 8 workers (W, or one per core on a smaller
// machine) against a study of as many runs at 8 workers, both through the engines in this
// process, interleaved. Points per second of the tune's runs against the study's is the ratio
// `tune/study throughput` (target >= 0.9): the optimiser, the generations' barriers and the
// folding of the seeds must not show beside the runs.
//
// Evaluations (printed before the ratio, not timed by the benchmark library): rms_error + 0.3 *
// rudder_rate_rms in waves over EdTcVRot (log 0.1..30) and EdVSturnTrm (0.05..3); how many
// evaluations each single-objective algorithm of the adapter needs until a point is as good as
// the best of a 25 x 25 grid, over VANESIM_BENCH_TUNE_SEEDS search seeds (default 40); then the
// same for CMA-ES driven from outside by Debian's python3-cmaes (bench/cmaes_bar.py, a
// vanesim-cli study per generation), with the wall time per evaluation of both.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <numeric>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_plan.h"
#include "study_pool.h"
#include "time_reporter.h"
#include "tune_search.h"

extern char** environ;

namespace {

constexpr int kMaxWorkers = 8;
// The runs one tune of the throughput pair makes (a point asked for again runs nothing).
uint64_t gTuneRuns = 0;

int Workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : std::min(kMaxWorkers, static_cast<int>(cores));
}

const std::string kScript = "click CbWave\nstep 600\nmeasure from 10\nstep 1200\n";

struct TPrepared {
  TTuneFile Tune;
  TStudyScript Script;
  bool Ok = false;
};

TPrepared PrepareTune(const std::string& text) {
  TPrepared p;
  TStudyError error;
  TStudy study;
  if (!ParseTuneFile(text, p.Tune, error)) return p;
  study.Script = p.Tune.Script;
  p.Ok = PrepareStudyScript(study, p.Script, error);
  return p;
}

// The throughput pair: 96 points on 8 seeds (768 runs), and a study of 768 runs of the same
// fields and script.
const std::string kThroughputTune =
    "tune EdTcVRot log 0.3 30\ntune EdVSturnTrm 0.05 3\nminimize rms_error\n"
    "minimize rudder_rate_rms\nseeds 1 8\nbudget 96\n" +
    kScript;
const std::string kThroughputStudy =
    "vary EdTcVRot log 0.3 30 2\nvary EdVSturnTrm range 0.05 3 2\n"
    "vary Seed range 1 8 8\ncombine lhs 768 0\n" +
    kScript;

void BM_TuneRuns(benchmark::State& state) {
  const TPrepared p = PrepareTune(kThroughputTune);
  if (!p.Ok) return state.SkipWithError("the tune file does not parse");
  TPoolOptions pool;
  pool.Workers = Workers();
  uint64_t runs = 0;
  for (auto _ : state) {
    gTuneRuns = RunTune(p.Tune, p.Script, pool, {}, TTuneHooks{}).Runs;
    runs += gTuneRuns;
  }
  state.counters["runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}

void BM_StudyRuns(benchmark::State& state) {
  TStudy study;
  TStudyError error;
  TStudyScript script;
  if (!ParseStudy(kThroughputStudy, study, error) || !PrepareStudyScript(study, script, error)) {
    return state.SkipWithError(error.What.c_str());
  }
  const TRunPlan plan(study);
  std::vector<uint64_t> all(plan.Count());
  std::iota(all.begin(), all.end(), uint64_t{0});
  TPoolOptions pool;
  pool.Workers = Workers();
  uint64_t runs = 0;
  for (auto _ : state) runs += RunStudyResults(plan, script, all, pool, [](TStudyResult&) {});
  state.counters["runs"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_TuneRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);
BENCHMARK(BM_StudyRuns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(7);

// --- evaluations to a grid's best ---

const std::string kBarFields = "tune EdTcVRot log 0.1 30\ntune EdVSturnTrm 0.05 3\n";

// The best objective of the 25 x 25 grid, each point judged as the tune judges it.
double GridBest() {
  const TPrepared judge = PrepareTune(kBarFields + "minimize rms_error + 0.3*rudder_rate_rms\nbudget 8\n" + kScript);
  TStudy grid;
  TStudyError error;
  TStudyScript script;
  if (!judge.Ok ||
      !ParseStudy("vary EdTcVRot log 0.1 30 25\nvary EdVSturnTrm range 0.05 3 25\n" + kScript, grid, error) ||
      !PrepareStudyScript(grid, script, error)) {
    return 0;
  }
  const TRunPlan plan(grid);
  std::vector<uint64_t> all(plan.Count());
  std::iota(all.begin(), all.end(), uint64_t{0});
  TPoolOptions pool;
  pool.Workers = Workers();
  double best = INFINITY;
  RunStudyResults(plan, script, all, pool, [&](TStudyResult& result) {
    TTunePoint point;
    FoldSeeds(judge.Tune, std::vector<std::string>{result.Status}, std::vector<TMetricValues>{result.Metrics}, point);
    JudgePoint(judge.Tune, point);
    if (point.Feasible) best = std::min(best, *point.Objectives[0]);
  });
  return best;
}

struct TReach {
  std::vector<double> Evaluations;  // per seed; a large number when never reached
  double SecondsPerEvaluation = 0;
};

constexpr double kNever = 1e9;

std::string Summary(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const size_t reached =
      static_cast<size_t>(std::count_if(values.begin(), values.end(), [](double v) { return v < kNever; }));
  std::ostringstream out;
  out << std::fixed << std::setprecision(1);
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  out << "median ";
  if (median >= kNever) {
    out << "never";
  } else if (median == std::floor(median)) {
    out << static_cast<int>(median);
  } else {
    out << median;
  }
  if (reached == n) out << ", mean " << std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
  out << ", reached " << reached << " of " << n;
  return out.str();
}

TReach TuneReach(double target, int seeds, std::optional<TOptimiserKind> kind) {
  TReach reach;
  double seconds = 0;
  uint64_t evaluations = 0;
  for (int s = 0; s < seeds; ++s) {
    const TPrepared p = PrepareTune(kBarFields + "minimize rms_error + 0.3*rudder_rate_rms\nbudget 400 " +
                                    std::to_string(s) + "\n" + kScript);
    TPoolOptions pool;
    pool.Workers = Workers();
    double found = kNever;
    TTuneHooks hooks;
    hooks.Evaluated = [&](const TTunePoint& point, bool) {
      if (found == kNever && point.Feasible && *point.Objectives[0] <= target)
        found = static_cast<double>(point.Eval + 1);
    };
    const auto start = std::chrono::steady_clock::now();
    TTuneRunOptions options;
    options.Algorithm = kind;
    const TTuneOutcome outcome = RunTune(p.Tune, p.Script, pool, {}, hooks, options);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    evaluations += outcome.Points.size();
    reach.Evaluations.push_back(found);
  }
  reach.SecondsPerEvaluation = evaluations ? seconds / static_cast<double>(evaluations) : 0;
  return reach;
}

// bench/cmaes_bar.py's lines "seed S evaluations N seconds T".
std::optional<TReach> ScriptReach(double target, int seeds) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  std::ostringstream targetText;
  targetText << std::setprecision(17) << target;
  std::vector<std::string> args{"/usr/bin/python3", VANESIM_CMAES_BAR,     VANESIM_CLI_PATH,
                                targetText.str(),   std::to_string(seeds), "400"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  TReach reach;
  double seconds = 0, evaluations = 0;
  std::istringstream lines(text);
  std::string word, found;
  int seed = 0;
  double t = 0;
  while (lines >> word >> seed >> word >> found >> word >> t) {
    const double n = found == "none" ? kNever : std::stod(found);
    reach.Evaluations.push_back(n);
    seconds += t;
    evaluations += n == kNever ? 400 : n;
  }
  if (reach.Evaluations.empty()) return std::nullopt;
  reach.SecondsPerEvaluation = seconds / evaluations;
  return reach;
}

void PrintEvaluations(std::ostream& out) {
  const char* wanted = std::getenv("VANESIM_BENCH_TUNE_SEEDS");
  const int seeds = wanted ? std::max(1, std::atoi(wanted)) : 40;
  const double target = GridBest();
  out << std::setprecision(17) << "evaluations to the best of a 25 x 25 grid (" << target << "), " << seeds
      << " search seeds, at most 400:\n";
  const struct {
    const char* Name;
    std::optional<TOptimiserKind> Kind;
  } algorithms[] = {{"CMA-ES (tune's)", std::nullopt},
                    {"ant colony (gaco)", TOptimiserKind::Gaco},
                    {"particle swarm (pso_gen)", TOptimiserKind::PsoGen}};
  double tuneSeconds = 0;
  for (const auto& a : algorithms) {
    const TReach reach = TuneReach(target, seeds, a.Kind);
    if (!a.Kind) tuneSeconds = reach.SecondsPerEvaluation;
    out << "  " << a.Name << ": " << Summary(reach.Evaluations) << "\n";
  }
  if (const std::optional<TReach> script = ScriptReach(target, seeds)) {
    out << "  CMA-ES of python3-cmaes, a vanesim-cli study a generation: " << Summary(script->Evaluations) << "\n";
    out << std::fixed << std::setprecision(2) << "milliseconds per evaluation: tune " << tuneSeconds * 1e3
        << ", the script " << script->SecondsPerEvaluation * 1e3 << "\n";
  } else {
    out << "  CMA-ES of python3-cmaes: bench/cmaes_bar.py did not run\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_None);
  if (!RunBenchmarksInterleaved(argc, argv, reporter)) return 1;
  std::ostream& out = reporter.GetOutputStream();
  PrintEvaluations(out);
  // Points per second: the tune's runs over its time against the study's.
  const double tune = reporter.Seconds("BM_TuneRuns"), study = reporter.Seconds("BM_StudyRuns");
  const double ratio = tune > 0 && study > 0 ? (static_cast<double>(gTuneRuns) / tune) / (768.0 / study) : 0;
  out << std::fixed << std::setprecision(3) << "ratio tune/study throughput = " << ratio << std::endl;
  return 0;
}
