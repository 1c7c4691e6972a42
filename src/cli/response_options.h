#pragma once
// The command line of `vanesim-cli response`:
//   vanesim-cli response FILE [-o OUT.csv] [-j N] [--plot OUT.svg] [--quiet]
// with the forms study takes too: "-j4", "--jobs N", "--jobs=N", "-oOUT.csv", "--plot=OUT.svg".

#include <string>
#include <string_view>
#include <vector>

struct TResponseOptions {
  std::string File;
  std::string Output;    // the CSV; empty: none (the table goes to standard output in any case)
  int Workers = 0;       // 0: one per hardware thread
  std::string PlotFile;  // the Bode plot as SVG; empty: none
  bool Quiet = false;
};

struct TResponseParse {
  TResponseOptions Options;
  std::string Error;  // empty when the command line is usable
};

// The words after "response".
TResponseParse ParseResponseCommandLine(const std::vector<std::string_view>& args);
