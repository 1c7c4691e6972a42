#pragma once
// The file name a `record` or `paint` line of a study's script writes in one run: every "{run}"
// replaced by the run's index, so that runs side by side do not write the same file.

#include <cstdint>
#include <string>
#include <string_view>

std::string RunFileName(std::string_view name, uint64_t index);
