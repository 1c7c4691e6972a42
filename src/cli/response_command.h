#pragma once
// `vanesim-cli response`: the frequency response of a response file, one run per frequency on
// worker threads: the table on standard output as each frequency arrives, the derived figures
// after it, the CSV (-o) written in frequency order with every row flushed at once, and the
// Bode plot (--plot) when the runs are done.

#include <string_view>
#include <vector>

// The words after "response"; returns the exit status (0 done, 1 a file could not be read or
// written, 2 a usage error or a bad response file, 130 interrupted). Messages go to standard
// error.
int RunResponseCommand(const std::vector<std::string_view>& args);
