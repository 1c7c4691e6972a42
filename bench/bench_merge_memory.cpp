// What a merge holds in memory: vanesim-cli study --merge of the 4 shards of a study of 10^5 runs
// against the same of a study of 10^3 runs, the program's peak resident memory (VmHWM) measured
// by its own --peak-memory. The merge reads its parts a row at a time, so the ratio
// (target <= 1.5) says that its memory does not grow with the rows. The resume of a study whose
// rows after a gap are set aside is measured beside it, without a target.
//
// The parts are written by this program (rows as a study writes them, with the provenance a
// study leaves beside them), so that the measure is the merge's alone and takes seconds.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "result_provenance.h"
#include "run_plan.h"
#include "study_csv.h"
#include "study_file.h"
#include "time_reporter.h"

namespace {

constexpr int kShards = 4;

// Metrics that look like a run's: about as many digits, some empty.
TMetricValues MetricsOf(uint64_t run) {
  TMetricValues v;
  const Extended x = static_cast<Extended>(run % 9973) / 9973.0L;
  v.Samples = 3000;
  v.MeanError = x / 7;
  v.RmsError = 1 + x / 3;
  v.MaxError = 5 + x;
  v.InBand = 0.95L + x / 100;
  v.HeelMax = 15 + x;
  v.VaneMax = 9 + x / 11;
  v.ServoMax = 2 + x / 13;
  v.RudderMax = 8 + x / 17;
  v.RudderRms = 1 + x / 19;
  v.RudderRateRms = 1 + x / 23;
  v.ReversalsPerMin = 2 + x / 29;
  return v;
}

// The study of `runs` runs and its 4 parts, as shards of it leave them; their paths.
struct TParts {
  std::string Study;
  std::vector<std::string> Parts;
};

TParts WriteParts(const TBenchFolder& dir, uint64_t runs) {
  TParts made;
  const std::string tag = std::to_string(runs);
  const std::string text = "vary Seed range 0 " + std::to_string(runs - 1) + " " + tag + "\nclick CbWave\nstep 10\n";
  made.Study = dir.File("s" + tag + ".study");
  std::ofstream(made.Study) << text;
  TStudy study;
  TStudyError error;
  if (!ParseStudy(text, study, error)) return {};
  const TRunPlan plan(study);
  for (int k = 0; k < kShards; ++k) {
    const std::string part = dir.File("s" + tag + ".part-" + std::to_string(k) + ".csv");
    std::ofstream out(part, std::ios::binary);
    out << StudyCsvHeader(plan.Axes());
    for (uint64_t run = static_cast<uint64_t>(k); run < plan.Count(); run += kShards) {
      out << StudyCsvRow(run, plan.Values(run), "ok", MetricsOf(run));
    }
    TProvenance provenance = TProvenance::Of("study", text);
    provenance.Set("shard", std::to_string(k) + "/" + std::to_string(kShards));
    if (WriteProvenance(part, provenance)) return {};
    made.Parts.push_back(part);
  }
  return made;
}

// The least peak each benchmark measured, by name.
std::map<std::string, double>& Peaks() {
  static std::map<std::string, double> peaks;
  return peaks;
}

void Record(benchmark::State& state, const std::string& name, uint64_t kb) {
  const auto peak = static_cast<double>(kb);
  state.counters["peak_kB"] = peak;
  auto [it, inserted] = Peaks().emplace(name, peak);
  if (!inserted && peak < it->second) it->second = peak;
}

void BM_MergeMemory(benchmark::State& state) {
  const auto runs = static_cast<uint64_t>(state.range(0));
  TBenchFolder dir("merge-memory");
  const TParts parts = dir.Ok() ? WriteParts(dir, runs) : TParts{};
  if (parts.Parts.empty()) return state.SkipWithError("cannot write the parts");
  uint64_t kb = 0;
  for (auto _ : state) {
    std::vector<std::string> args{"study", parts.Study, "--merge"};
    args.insert(args.end(), parts.Parts.begin(), parts.Parts.end());
    args.insert(args.end(), {"-o", dir.File("merged.csv")});
    kb = CliPeakKilobytes(VANESIM_CLI_PATH, dir, args);
    if (kb == 0) return state.SkipWithError("vanesim-cli study --merge failed");
  }
  Record(state, "merge/" + std::to_string(runs), kb);
}

// A resume whose file lost every other row of its first half: the rows after the first gap
// are set aside and written back, and the lost runs run again.
void BM_ResumeWithGapsMemory(benchmark::State& state) {
  const auto runs = static_cast<uint64_t>(state.range(0));
  TBenchFolder dir("merge-memory");
  const TParts parts = dir.Ok() ? WriteParts(dir, runs) : TParts{};
  if (parts.Parts.empty()) return state.SkipWithError("cannot write the parts");
  const std::string merged = dir.File("whole.csv");
  std::vector<std::string> args{"study", parts.Study, "--merge"};
  args.insert(args.end(), parts.Parts.begin(), parts.Parts.end());
  args.insert(args.end(), {"-o", merged});
  if (CliPeakKilobytes(VANESIM_CLI_PATH, dir, args) == 0)
    return state.SkipWithError("vanesim-cli study --merge failed");
  uint64_t kb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every 97th row of the whole study gone: 1 % of the runs to run again.
    std::ifstream in(merged, std::ios::binary);
    std::ofstream out(dir.File("gaps.csv"), std::ios::binary);
    std::string line;
    for (uint64_t n = 0; std::getline(in, line); ++n) {
      if (n == 0 || n % 97 != 5) out << line << '\n';
    }
    out.close();
    std::filesystem::copy_file(merged + ".provenance", dir.File("gaps.csv.provenance"),
                               std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    kb = CliPeakKilobytes(VANESIM_CLI_PATH, dir,
                          {"study", parts.Study, "--resume", "--quiet", "-j", "2", "-o", dir.File("gaps.csv")});
    if (kb == 0) return state.SkipWithError("vanesim-cli study --resume failed");
  }
  Record(state, "resume/" + std::to_string(runs), kb);
}

BENCHMARK(BM_MergeMemory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ResumeWithGapsMemory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // No colours, so that the ratio lines stay plain text at the end of the output.
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_None);
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  auto ratio = [](const std::string& big, const std::string& small) {
    const auto b = Peaks().find(big), s = Peaks().find(small);
    return b == Peaks().end() || s == Peaks().end() || s->second == 0 ? 0.0 : b->second / s->second;
  };
  std::ostream& out = reporter.GetOutputStream();
  out << std::fixed << std::setprecision(3);
  out << "resume with gaps memory 1e5/1e3 = " << ratio("resume/100000", "resume/1000") << "\n";
  out << "ratio merge memory 1e5/1e3 = " << ratio("merge/100000", "merge/1000") << std::endl;
  return 0;
}
