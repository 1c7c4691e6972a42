#pragma once
// The script language, one line at a time: pure text to command, no form involved.
//
//   type NAME TEXT      TEXT is everything after the one blank behind NAME, verbatim
//   click NAME          key NAME CODE [shift] [ctrl] [alt]
//   set NAME 0|1
//   step [N]            tick [N]           N a plain decimal from 1 to kMaxRepetitions
//   print [NAME ...]    state              samples
//   record FILE         record off         paint FILE          echo TEXT
//   measure [from T] [to T] [band B] [deadband D]   (each setting at most once, in any order)
//   metrics             seed N              N a plain decimal from 0 to 4294967295
//
// Blanks are spaces and tabs. Blank lines and lines whose first non-blank is '#' are nothing;
// one trailing CR is dropped first, so scripts written on Windows read the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "script_command.h"

// Repetition counts are bounded so that no script line can keep the program busy for ever.
inline constexpr uint64_t kMaxRepetitions = 1000000000;

// No script line is longer (a typed text, an echo): a longer one is refused when it is read, so
// that an endless input (/dev/zero) stops at once instead of filling the memory.
inline constexpr size_t kMaxScriptLineBytes = size_t{1} << 20;
// A script file read whole (the window's Open script) holds at most this.
inline constexpr size_t kMaxScriptFileBytes = size_t{64} << 20;

struct TParseResult {
  TScriptCommand Command;
  std::string Error;  // empty when the line is well formed
  bool Ok() const { return Error.empty(); }
};

TParseResult ParseScriptLine(std::string_view line);

// A plain decimal integer (digits only, no sign, no blanks) within 1..max; nullopt otherwise.
std::optional<uint64_t> ParsePositiveCount(std::string_view text, uint64_t max);
