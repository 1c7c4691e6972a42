#pragma once
// The command line of `vanesim-cli tune`:
//   vanesim-cli tune FILE [-o EVALS.csv] [-j N] [--best OUT.vsc] [--plot OUT.svg] [--resume]
//                         [--quiet]

#include <string>
#include <string_view>
#include <vector>

struct TTuneOptions {
  std::string File;
  std::string Output;    // -o: the evaluations as CSV; empty: none written
  int Workers = 0;       // 0: one per hardware thread
  std::string BestFile;  // --best: the best point (or the knee) as a script; empty: none
  std::string PlotFile;  // --plot: convergence or the front, as SVG; empty: none
  bool Resume = false;
  bool Quiet = false;
};

struct TTuneParse {
  TTuneOptions Options;
  std::string Error;  // empty when the command line is usable
};

// The words after "tune".
TTuneParse ParseTuneCommandLine(const std::vector<std::string_view>& args);
