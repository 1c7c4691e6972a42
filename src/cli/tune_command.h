#pragma once
// `vanesim-cli tune`: searches a tune file's fields for the settings that steer best (or the
// front of a trade-off), every generation one batch of study runs on the worker pool; writes
// the evaluations as CSV (-o) as they complete, prints the best point or the front and its
// re-check on other seeds, and writes the best point as a script (--best) and the picture of the
// search (--plot).

#include <string_view>
#include <vector>

// The words after "tune"; returns the exit status (0 done, 1 a file could not be read or
// written, 2 a usage error, a bad tune file or an output to resume that is not this tune's, 130
// interrupted). Messages go to standard error.
int RunTuneCommand(const std::vector<std::string_view>& args);
