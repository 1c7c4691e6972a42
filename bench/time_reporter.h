#pragma once
// The console reporter of every benchmark program, which also keeps each benchmark's real time
// per iteration, so that the program can print ratios measured side by side in the same run.
// Keys are the function name with its arguments ("BM_Paint/500"); with repetitions the fastest
// run stands for the benchmark. RunBenchmarks is the start of every benchmark program's main.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TTimeReporter : public benchmark::ConsoleReporter {
 public:
  explicit TTimeReporter(OutputOptions options = OO_Defaults) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      auto [it, inserted] = FSeconds.emplace(name, seconds);
      if (!inserted && seconds < it->second) it->second = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration; 0 when the benchmark did not run (filtered out).
  double Seconds(const std::string& name) const {
    auto found = FSeconds.find(name);
    return found == FSeconds.end() ? 0 : found->second;
  }
  // slow / fast; 0 when either did not run.
  double Ratio(const std::string& slow, const std::string& fast) const {
    const double s = Seconds(slow), f = Seconds(fast);
    return s > 0 && f > 0 ? s / f : 0;
  }

 private:
  std::map<std::string, double> FSeconds;
};

// Runs the benchmarks the command line selects, reporting to `reporter`; false, having said so,
// when the command line holds an argument the benchmark library does not know.
inline bool RunBenchmarks(int argc, char** argv, TTimeReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

// The same with the benchmarks' repetitions interleaved unless the command line says otherwise
// (a later flag wins), so that a passing load on the machine falls on both sides of a ratio.
inline bool RunBenchmarksInterleaved(int argc, char** argv, TTimeReporter& reporter) {
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  return RunBenchmarks(count, args.data(), reporter);
}
