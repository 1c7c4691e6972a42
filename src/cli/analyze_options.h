#pragma once
// The command line of `vanesim-cli analyze`, and the analysis options that
// `vanesim-cli study FILE ... --analyze [OPTION...]` takes after --analyze:
//   vanesim-cli analyze STUDY RESULTS.csv [--metric M,...] [--bootstrap B] [--confidence C]
//                                         [--seed S] [-o OUT.csv] [--plot OUT.svg]

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bootstrap.h"

// Resamples are bounded so that a typing slip cannot ask for hours of bootstrap.
inline constexpr uint64_t kMaxResamples = 100000;

struct TAnalyzeOptions {
  std::string Study;    // the study file
  std::string Results;  // its results CSV (for study --analyze: the study's -o FILE)
  std::vector<std::string> Metrics;  // --metric, each once; empty: every metric column with numbers
  TBootstrapOptions Bootstrap;
  std::string Output;    // -o: the indices as CSV; empty: none
  std::string PlotFile;  // --plot: the sensitivity plot as SVG; empty: none
};

struct TAnalyzeParse {
  TAnalyzeOptions Options;
  std::string Error;  // empty when the command line is usable
};

// The words after "analyze": the study, the results, the options.
TAnalyzeParse ParseAnalyzeCommandLine(const std::vector<std::string_view>& args);
// The options alone, as `study --analyze` takes them (the study and the results come from the
// study's command line).
TAnalyzeParse ParseAnalyzeOptions(const std::vector<std::string_view>& args);
