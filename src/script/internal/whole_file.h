#pragma once
// Writes a document to a file in one go, for `paint`.

#include <string>
#include <string_view>

// Creates or truncates `path` and writes `text`; throws TFileError naming the file and the
// system's reason when that fails (also when the final flush fails, e.g. a full disk).
void WriteWholeFile(const std::string& path, std::string_view text);
