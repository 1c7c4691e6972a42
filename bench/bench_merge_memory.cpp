// What a merge holds in memory: vanesim-cli study --merge of the 4 shards of a study of 10^5 runs
// against the same of a study of 10^3 runs, the program's peak resident memory (VmHWM) measured
// by its own --peak-memory. The merge reads its parts a row at a time, so the ratio
// (target <= 1.5) says that its memory does not grow with the rows. The resume of a study whose
// rows after a gap are set aside is measured beside it, without a target.
//
// The parts are written by this program (study_parts.h), so that the measure is the merge's
// alone and takes seconds.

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
#include "study_parts.h"
#include "time_reporter.h"

namespace {

// The study of `runs` runs and its 4 parts, as shards of it leave them.
TStudyParts WriteParts(const TBenchFolder& dir, uint64_t runs) {
  const std::string tag = std::to_string(runs);
  return WriteStudyParts(dir, "s" + tag,
                         "vary Seed range 0 " + std::to_string(runs - 1) + " " + tag + "\nclick CbWave\nstep 10\n");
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
  const TStudyParts parts = dir.Ok() ? WriteParts(dir, runs) : TStudyParts{};
  if (parts.Parts.empty()) return state.SkipWithError("cannot write the parts");
  uint64_t kb = 0;
  for (auto _ : state) {
    kb = CliPeakKilobytes(VANESIM_CLI_PATH, dir, MergeArguments(parts, dir.File("merged.csv")));
    if (kb == 0) return state.SkipWithError("vanesim-cli study --merge failed");
  }
  Record(state, "merge/" + std::to_string(runs), kb);
}

// A resume whose file lost every other row of its first half: the rows after the first gap
// are set aside and written back, and the lost runs run again.
void BM_ResumeWithGapsMemory(benchmark::State& state) {
  const auto runs = static_cast<uint64_t>(state.range(0));
  TBenchFolder dir("merge-memory");
  const TStudyParts parts = dir.Ok() ? WriteParts(dir, runs) : TStudyParts{};
  if (parts.Parts.empty()) return state.SkipWithError("cannot write the parts");
  const std::string merged = dir.File("whole.csv");
  if (CliPeakKilobytes(VANESIM_CLI_PATH, dir, MergeArguments(parts, merged)) == 0)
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
