#pragma once
// Writing an exported document (SVG, CSV) to a file in one go.

#include <string>
#include <string_view>

// Creates or truncates `path` and writes `text`. On failure returns false with the system's
// reason, also when only the final flush fails (a full disk).
bool WriteTextFile(const std::string& path, std::string_view text, std::string& reason);
