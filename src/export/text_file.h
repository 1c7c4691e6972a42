#pragma once
// Writing an exported document (SVG, CSV) to a file in one go, and reading one back.

#include <optional>
#include <string>
#include <string_view>

#include "io_error.h"

// Creates or truncates `path` and writes `text`. On failure returns the error with the system's
// reason, also when only the final flush fails (a full disk).
[[nodiscard]] std::optional<TIoError> WriteTextFile(const std::string& path, std::string_view text);

// The whole of `path` into `text`. A file that cannot be opened is an Open error; one that
// opens but cannot be read (a folder) a Read error; either with the system's reason.
[[nodiscard]] std::optional<TIoError> ReadTextFile(const std::string& path, std::string& text);

// The same for a file that must hold at most `limit` bytes: one that holds more (a device that
// never ends, such as /dev/zero, or the wrong file) is a Read error, "larger than 64 MiB", read
// no further than the bound.
[[nodiscard]] std::optional<TIoError> ReadTextFile(const std::string& path, std::string& text, size_t limit);
