#pragma once
// A script checked whole before its first line runs, as a study checks its own: every line is
// parsed and every control it names looked up, so that a misspelt name on line 90 stops the
// script before line 1 has changed anything. The check also finds what a line does that its
// writer can hardly mean, though it runs as typing does: a warning, which a front end shows once
// per line.

#include <string>
#include <string_view>

#include "script_command.h"

struct TCheckedLine {
  TScriptCommand Command;
  // "" or what to warn of: `type EdSpeed fast` gives "\"fast\" is no number: EdSpeed reads it as 0".
  std::string Warning;
};

// Throws TScriptError, as TScriptRunner::RunLine would, for a line that does not parse or names
// no control of the kind its command needs.
TCheckedLine CheckScriptLine(std::string_view line);
