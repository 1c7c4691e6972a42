#pragma once
// The command line of vanesim-cli:
//   vanesim-cli [--chart WxH | --chart none] [SCRIPT | -]
//   vanesim-cli compare A.csv B.csv [--abs TOL] [--columns NAME,...]
//   vanesim-cli fields [--markdown]
//   vanesim-cli --help | --version

#include <string>
#include <string_view>
#include <vector>

#include "record_files.h"
#include "script_options.h"

// Larger charts would only let the history grow without bound in practice.
inline constexpr int kMaxChartSide = 100000;

enum class TCliAction { Run, Compare, Fields, Help, Version };

struct TCliOptions {
  TCliAction Action = TCliAction::Run;
  bool Paints = true;  // false with --chart none: the window stays minimized
  int ChartWidth = kDefaultChartWidth;
  int ChartHeight = kDefaultChartHeight;
  std::string Script = "-";       // "-" is standard input
  bool ReportPeakMemory = false;  // hidden: peak resident memory on stderr at exit, for tests
  TCompareRequest Compare;        // what `compare` compares
  bool Markdown = false;          // `fields --markdown`: the README's tables
};

struct TCliParse {
  TCliOptions Options;
  std::string Error;  // empty when the command line is usable
};

TCliParse ParseCommandLine(const std::vector<std::string_view>& args);

// The text --help prints.
std::string UsageText();
