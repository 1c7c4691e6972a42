/*
 * Drives one form through a script runner, for single commands and for whole scripts. Signal
 * handlers connected in the constructor feed the sample store and note the first fault, while the
 * runner prints into a text buffer shared by all calls. Each call therefore has to leave that
 * buffer and the noted fault empty, on failure as well. A script is parsed and checked completely
 * before its first line touches the form.
 */
#include "panel.h"

#include <algorithm>

#include "line_reader.h"
#include "panel_table.h"
#include "script_errors.h"
#include "script_check.h"
#include "script_parser.h"

namespace {

struct TLine {
  uint64_t Number;
  TScriptCommand Command;
};

// Every line parsed and its names checked, as vanesim-cli checks a script before it runs it;
// each line's warning "line N: WHAT" into `warnings`.
std::vector<TLine> CheckedLines(std::string_view text, std::vector<std::string>& warnings) {
  std::vector<TLine> lines;
  uint64_t number = 0;
  while (!text.empty()) {
    // Without a further line break, find gives npos and the line runs to the end. "a\nb" gives
    // "a", then "b"; "a\n" gives one line, not an empty second one.
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (number == 1) line = WithoutByteOrderMark(line);
    if (line.size() > kMaxScriptLineBytes) {
      throw TScriptLineError(
          number, "longer than " + ByteCountText(kMaxScriptLineBytes) + ", more than a script line holds", "");
    }
    TCheckedLine checked;
    try {
      checked = CheckScriptLine(line);
    } catch (const TScriptError& e) {
      throw TScriptLineError(number, e.what(), "");
    }
    if (!checked.Warning.empty()) warnings.push_back("line " + std::to_string(number) + ": " + checked.Warning);
    // A line that does nothing is dropped only after it was counted, so later messages still name
    // the line as an editor numbers it.
    if (checked.Command.Kind != TCommandKind::Nothing) lines.push_back({number, std::move(checked.Command)});
  }
  return lines;
}

bool IsRepeated(TCommandKind kind) { return kind == TCommandKind::Step || kind == TCommandKind::Tick; }

}  // namespace

bool IsControlName(std::string_view name) {
  return RowByName(PanelFields(), name) || RowByName(PanelSwitches(), name) || RowByName(PanelButtons(), name) ||
         name == PanelTimer().Name || name == "Tm.Enabled" || name == "Tm.Interval";
}

// The runner is given FForm and FOut, which must stay declared before it in the class. The
// handlers capture `this`, so a panel must not change its address; its copying is deleted.
TPanel::TPanel(const TScriptOptions& options) : FRunner(FForm, options, FOut) {
  FSamples =
      FForm.OnSample.Connect([this](Extended time, const TDS& sample) { FStore.Heard(FForm.Samples(), time, sample); });
  FFaults = FForm.OnError.Connect([this](const std::string& message) {
    if (!FFault) FFault = message;
  });
}

std::string TPanel::TakeOutput() {
  std::string text = FOut.Text();
  FOut.Clear();
  return text;
}

std::optional<std::string> TPanel::Run(const TScriptCommand& command) {
  CheckCommandNames(command);
  FFault.reset();
  try {
    FRunner.Run(command);
  } catch (...) {
    FOut.Clear();
    throw;
  }
  FOut.Clear();
  // A moved-from optional still counts as holding a value, hence the reset after it.
  std::optional<std::string> fault = std::move(FFault);
  FFault.reset();
  return fault;
}

std::string TPanel::PrintText(const std::string& name) {
  TScriptCommand print;
  print.Kind = TCommandKind::Print;
  print.Names = {name};
  CheckCommandNames(print);
  FOut.Clear();
  FRunner.Run(print);
  std::string line = TakeOutput();  // "NAME=TEXT\n"
  return line.substr(name.size() + 1, line.size() - name.size() - 2);
}

std::string TPanel::RunScript(std::string_view text, const std::function<void()>& poll,
                              const std::function<void(const std::string&)>& warn) {
  std::vector<std::string> warnings;
  const std::vector<TLine> lines = CheckedLines(text, warnings);
  // `warn` may throw, and nothing has run yet when it does.
  for (const std::string& warning : warnings) warn(warning);
  FOut.Clear();
  try {
    for (const TLine& line : lines) {
      if (!IsRepeated(line.Command.Kind)) {
        FRunner.Run(line.Command);
        poll();
        continue;
      }
      // A long `step` one step at a time, with a poll after each: the same steps, each a click
      // and a paint.
      TScriptCommand one = line.Command;
      one.Count = 1;
      for (uint64_t i = 0; i < line.Command.Count; ++i) {
        FRunner.Run(one);
        poll();
      }
    }
    // Inside the try, so that a failure to close the recording is reported like a failed write.
    FRunner.Finish();
  } catch (const TFileError& e) {
    try {
      FRunner.Finish();
    } catch (const TFileError&) {
      // The first reason is the one reported.
    }
    throw TScriptFileError(e.what(), TakeOutput());
  } catch (...) {
    // An exception from `poll` ends up here too; the recording is closed before it travels on.
    try {
      FRunner.Finish();
    } catch (const TFileError&) {
    }
    FOut.Clear();
    FFault.reset();
    throw;
  }
  FFault.reset();
  return TakeOutput();
}
