#pragma once
// The main window's model as the Python module drives it: a TForm1 with the script runner that
// vanesim-cli uses (its idle paint at the chart's size, or none), so that every event a Panel
// gets is a script line's, checked and run as vanesim-cli checks and runs it. The store beside
// it keeps the history with each sample's time. No Python here: the binding wraps it.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "change_signal.h"
#include "form1.h"
#include "sample_store.h"
#include "script_command.h"
#include "script_options.h"
#include "script_output.h"
#include "script_runner.h"

// A script that stopped at one of its lines: "line N: WHAT" as vanesim-cli says it, with what
// it printed before.
class TScriptLineError : public std::runtime_error {
 public:
  TScriptLineError(uint64_t line, const std::string& what, std::string output)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), Line(line), Output(std::move(output)) {}
  uint64_t Line;
  std::string Output;
};

// A file a script names could not be written; what it printed before.
class TScriptFileError : public std::runtime_error {
 public:
  TScriptFileError(const std::string& what, std::string output) : std::runtime_error(what), Output(std::move(output)) {}
  std::string Output;
};

// Whether `name` is a control of any kind, a timer property included: for telling a name that
// is no control from one of the wrong kind.
bool IsControlName(std::string_view name);

class TPanel {
 public:
  explicit TPanel(const TScriptOptions& options);
  TPanel(const TPanel&) = delete;
  TPanel& operator=(const TPanel&) = delete;

  TForm1& Form() { return FForm; }
  const TRunMeter& Meter() const { return FRunner.Meter(); }

  // Runs one command as its script line would run; its names are checked first (TScriptError).
  // Returns the first fault it reported, as the error box words it; its error line is dropped.
  std::optional<std::string> Run(const TScriptCommand& command);

  // Runs a script on this panel as vanesim-cli runs a script file: every line is parsed and its
  // names checked before the first runs (TScriptLineError), each line's warning ("line N: WHAT")
  // handed to `warn` then, faults become error lines, and the recording is closed at the end.
  // Returns what it printed. `poll` is called between events, and may throw to stop the script:
  // the recording is closed then too, after the last whole row. A file that cannot be written
  // throws TScriptFileError.
  std::string RunScript(std::string_view text, const std::function<void()>& poll,
                        const std::function<void(const std::string&)>& warn);

  // What `print NAME` prints after the "=": throws TScriptError for a name print refuses.
  std::string PrintText(const std::string& name);

  TSampleStore::TSnapshot Samples() { return FStore.Snapshot(FForm.Samples()); }

 private:
  std::string TakeOutput();

  TForm1 FForm;
  TStringOutput FOut;
  TScriptRunner FRunner;
  TSampleStore FStore;
  std::optional<std::string> FFault;
  TConnection FSamples, FFaults;
};
