#pragma once
// One line of a vanesim-cli script, as the parser reads it. Names are not yet resolved: that
// needs the form, so the runner does it.

#include <cstdint>
#include <string>
#include <vector>

#include "steering_metrics.h"

enum class TCommandKind {
  Nothing,  // a blank line or a comment
  Type,     // Name, Text
  Click,    // Name
  Set,      // Name, Checked
  Key,      // Name, KeyCode, Shift/Ctrl/Alt
  Step,     // Count
  Tick,     // Count
  Print,    // Names (empty: everything)
  State,
  Samples,
  Record,  // Text is the file; Append: keep what it holds
  RecordOff,
  Paint,    // Text is the file
  Echo,     // Text
  Measure,  // Measure: the window and its settings, the defaults where the line names none
  Metrics,
  Seed,  // Seed
};

struct TScriptCommand {
  TCommandKind Kind = TCommandKind::Nothing;
  std::string Name;
  std::string Text;
  std::vector<std::string> Names;
  uint64_t Count = 1;
  uint16_t KeyCode = 0;
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Checked = false;  // the state `set` asks for
  bool Append = false;   // `record FILE append`
  TMetricSettings Measure;
  uint32_t Seed = 0;
};
