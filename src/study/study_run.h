#pragma once
// One run of a study, without a display and without anything shared with other runs: a fresh
// form (its generator seeded with 0), the run's axis values applied in axis order, then the
// study's script through the script runner with every printing command silent and "{run}" in
// `record` and `paint` file names replaced by the run's index, then the metrics.
//
// The idle paint after an event only applies the chart's wrap rule at the window's chart width
// (nothing is drawn), so a run's memory stays as flat as a painted run's. Faults that only a
// drawn paint would raise (angles beyond the chart's integer range) do not arise, so a run of a
// study counts the model's faults, as `vanesim-cli --chart none` does.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "form1.h"
#include "metric_table.h"
#include "run_file_name.h"
#include "script_command.h"
#include "script_output.h"
#include "script_runner.h"
#include "study_file.h"
#include "study_result.h"

// The study's script, parsed once and checked against the panel for all its runs.
struct TStudyScript {
  std::vector<TScriptCommand> Commands;  // blank lines and comments left out
  std::vector<TRunFileLine> Files;       // the record and paint lines' file names, "{run}" and all
  std::vector<TStudyError> Warnings;     // what a line does that is hardly meant, once for every run
};

// Parses every script line and checks every name it uses, before anything runs, and that no two
// runs write one file (a `record` or `paint` name without "{run}" in a study of more than one
// run, or two names that give two runs one file). On an error returns false with the file's
// line and what is wrong, as vanesim-cli would say it for a script ("unknown name
// \"EdNothing\"").
bool PrepareStudyScript(const TStudy& study, TStudyScript& script, TStudyError& error);

// A fresh form of a run, as every run of a study has it (its generator seeded with 0), with its
// silent runner, whose idle paint only applies the wrap rule: for runs that go on driving the
// form after the script, as a frequency response's sine does.
class TStudyRunForm {
 public:
  // `index` is the run's number for "{run}" in file names. When `stop` is set (from any
  // thread) the script stops before its next step, throwing TScriptStopped.
  explicit TStudyRunForm(uint64_t index, const std::atomic<bool>* stop = nullptr);
  TStudyRunForm(const TStudyRunForm&) = delete;
  TStudyRunForm& operator=(const TStudyRunForm&) = delete;

  TForm1& Form() { return FForm; }
  TScriptRunner& Runner() { return FRunner; }
  // The script's commands, "{run}" in `record` and `paint` file names replaced by the run's
  // index. Throws TFileError when a file the script names cannot be written.
  void RunScript(const TStudyScript& script);

 private:
  uint64_t FIndex;
  TForm1 FForm;
  TNullOutput FSilent;
  TScriptRunner FRunner;
};

struct TRunOutcome {
  std::string Status;  // "ok", "diverged" or "fault: FIRST MESSAGE"
  TMetricValues Metrics;
  bool Stable = false;  // what the stability search asks (IsStableRun)
  // With `keepTrace`: every sample the form recorded since its last time reset, as the
  // metrics hear it (with the set course its step read).
  std::vector<TTraceSample> Trace;
};

// Runs one run: `values` are the texts of the axes, one per axis in axis order, and `index`
// is the run's number for "{run}". Throws TFileError when a file the script names cannot be
// written, and TScriptStopped when `stop` is set before the run's end.
TRunOutcome RunStudyRun(std::span<const TAxis> axes, const std::vector<std::string>& values, const TStudyScript& script,
                        uint64_t index, bool keepTrace = false, const std::atomic<bool>* stop = nullptr);

// The axis that a stability search varies: its one field.
TAxis SearchAxis(const TSearch& search);
