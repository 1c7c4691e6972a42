#pragma once
// The file name a `record` or `paint` line of a study's script writes in one run: every "{run}"
// replaced by the run's index, so that runs side by side do not write the same file; and the
// check, before anything runs, that no two runs of a study write one file: a name without
// "{run}" (every run would write it), or two lines' names that give one name for two runs
// ("r{run}.csv" of run 12 and "r1{run}.csv" of run 2 are both r12.csv).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

std::string RunFileName(std::string_view name, uint64_t index);

// The run whose file `name` (a whole name) the template `name` gives, or nullopt when it gives
// no run that name.
std::optional<uint64_t> RunOfFileName(std::string_view templ, std::string_view name);

// A `record` or `paint` line of a script: its file name as written, "{run}" and all.
struct TRunFileLine {
  int Line = 0;
  std::string Name;
};

// "" when no two of the runs 0 .. runs-1 write one file by these lines; else what is wrong, and
// `line` is the line to name.
std::string CheckRunFileNames(std::span<const TRunFileLine> files, uint64_t runs, int& line);
