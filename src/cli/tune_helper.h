#pragma once
// `vanesim-cli tune`: vanesim-cli runs the tune program in its own place (exec), with the same
// arguments, standard streams and signals, so that only a process that tunes loads pagmo2. The
// program is looked for beside vanesim-cli (the build tree) and in ../libexec/vanesim/ from it
// (an installation under any prefix).

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kTuneProgram = "vanesim-tune";

// Where the tune program is for vanesim-cli at `self` (its own path): the first candidate that
// exists and can be run; empty when none does.
std::string FindTuneProgram(const std::string& self);

// Replaces this process with the tune program, handing it the words after "tune". Returns only
// when that fails, with the exit status after naming the reason on standard error (1).
int RunTuneProgram(const std::vector<std::string_view>& args);
