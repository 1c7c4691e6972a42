#pragma once
// `vanesim-cli analyze`: the sensitivity analysis of a study's results (a combine sobol, morris
// or oat study and its CSV, or any CSV with its run column and metric columns). Prints a table
// per metric on standard output and the warnings on standard error; -o writes the estimates as
// CSV, --plot the sensitivity plot as SVG.

#include <string_view>
#include <vector>

#include "analyze_options.h"

// The words after "analyze"; returns the exit status (0 done, 1 a file could not be read or
// written, 2 a usage error, a bad study file or a results file that does not fit the study).
int RunAnalyzeCommand(const std::vector<std::string_view>& args);

// The analysis itself, for `analyze` and for `study --analyze` once its runs are done.
int RunAnalysis(const TAnalyzeOptions& options);
