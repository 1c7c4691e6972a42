#pragma once
// The command line of `vanesim-cli study`:
//   vanesim-cli study FILE [-o FILE] [-j N] [--dry-run] [--quiet] [--resume] [--shard K/N]
//                          [--plot OUT.svg [--metric NAME]]
//                          [--traces OUT.svg [--runs N,...] [--baseline N] [--column NAME]
//                                            [--from T] [--to T]]
//   vanesim-cli study FILE --merge PART... [-o FILE] [--plot OUT.svg [--metric NAME]]
//   either with --analyze [ANALYZE OPTION...] last: every word after --analyze is an option of
//   the analysis of the finished CSV (-o FILE), as `vanesim-cli analyze FILE CSV` takes them
// What needs the study file itself (a run number within the study, a search study that has
// nothing to plot) is checked once it is read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyze_options.h"
#include "overlay_plot.h"

// Worker threads are bounded so that a typing slip cannot start a million threads.
inline constexpr uint64_t kMaxStudyWorkers = 1024;

// The value of -j (--jobs) N, for every command that runs runs: "" with `workers` set when it is
// a whole number from 1 to kMaxStudyWorkers, else the message that says so.
std::string ReadWorkers(std::string_view value, int& workers);
// The runs one overlay of traces tells apart by colour.
inline constexpr size_t kMaxTracedRuns = kMaxOverlayRuns;

struct TStudyOptions {
  std::string File;
  std::string Output;  // empty: standard output
  int Workers = 0;     // 0: one per hardware thread
  bool DryRun = false;
  bool Quiet = false;
  bool Resume = false;
  uint64_t Shard = 0, Shards = 1;  // --shard K/N: the runs whose index is K modulo N
  bool Merge = false;
  std::vector<std::string> Parts;
  std::string PlotFile;              // --plot: the plot that fits the study, as SVG; empty: none
  std::string Metric = "rms_error";  // --metric: a name of the metric table
  std::string TracesFile;            // --traces: the traced runs against time, as SVG; empty: none
  std::vector<uint64_t> TracedRuns;  // --runs, increasing; empty: the first runs
  std::optional<uint64_t> Baseline;  // --baseline: the run the others are compared with
  std::string Column = "e";          // --column: a name of the trace columns
  std::optional<double> From, To;    // --from, --to: the time window --traces draws
  bool ReportPeakMemory = false;     // hidden: peak resident memory on stderr at exit, for tests
  // --analyze: analyse the finished CSV; its Study and Results are this study's file and -o.
  std::optional<TAnalyzeOptions> Analyze;
};

struct TStudyParse {
  TStudyOptions Options;
  std::string Error;  // empty when the command line is usable
};

// The words after "study".
TStudyParse ParseStudyCommandLine(const std::vector<std::string_view>& args);
