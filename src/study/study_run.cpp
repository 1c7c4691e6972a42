/*
 * Checks a study's script once and then carries out single runs of it. PrepareStudyScript turns
 * the text into commands that the runs read without changing. RunStudyRun builds a form with its
 * runner, connects the trace, applies the axis values, plays the commands and finishes the runner
 * before it reads the meter. That order decides what the trace and the metrics include.
 */
#include "study_run.h"

#include "axis_target.h"
#include "form1.h"
#include "run_file_name.h"
#include "script_check.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_runner.h"
#include "stability_search.h"
#include "study_csv.h"

bool PrepareStudyScript(const TStudy& study, TStudyScript& script, TStudyError& error) {
  // Earlier contents are dropped. The first bad line ends the check, and the script then holds
  // just the commands before it, so it is usable only when true is returned.
  script = TStudyScript{};
  for (const TScriptLine& line : study.Script) {
    try {
      TCheckedLine checked = CheckScriptLine(line.Text);
      if (!checked.Warning.empty()) script.Warnings.push_back({line.Line, std::move(checked.Warning)});
      const TCommandKind kind = checked.Command.Kind;
      if (kind == TCommandKind::Record || kind == TCommandKind::Paint) {
        script.Files.push_back({line.Line, checked.Command.Text});
      }
      if (kind != TCommandKind::Nothing) script.Commands.push_back(std::move(checked.Command));
    } catch (const TScriptError& e) {
      error = {line.Line, e.what()};
      return false;
    }
  }
  // A search's probes are as many as its rounds take: counted as many as a study may have runs.
  const uint64_t runs = study.Search ? kMaxStudyRuns : study.RunCount;
  int line = 0;
  if (const std::string clash = CheckRunFileNames(script.Files, runs, line); !clash.empty()) {
    error = {line, clash};
    return false;
  }
  return true;
}

namespace {

TScriptOptions RunOptions(const std::atomic<bool>* stop) {
  TScriptOptions options;
  options.IdlePaint = TIdlePaint::WrapOnly;
  options.Stop = stop;
  return options;
}

}  // namespace

// The runner is given the form and the silent output, so both must be declared before it in the
// class.
TStudyRunForm::TStudyRunForm(uint64_t index, const std::atomic<bool>* stop)
    : FIndex(index), FRunner(FForm, RunOptions(stop), FSilent) {}

void TStudyRunForm::RunScript(const TStudyScript& script) {
  for (const TScriptCommand& command : script.Commands) {
    const bool names_file = command.Kind == TCommandKind::Record || command.Kind == TCommandKind::Paint;
    if (names_file && command.Text.find("{run}") != std::string::npos) {
      // The script is shared by the runs, so the name is filled in on a copy.
      TScriptCommand own = command;
      own.Text = RunFileName(command.Text, FIndex);
      FRunner.Run(own);
    } else {
      FRunner.Run(command);
    }
  }
}

TRunOutcome RunStudyRun(std::span<const TAxis> axes, const std::vector<std::string>& values, const TStudyScript& script,
                        uint64_t index, bool keepTrace, const std::atomic<bool>* stop) {
  // The meter hears the form from here on, so a fault that an axis value causes counts too.
  TStudyRunForm run(index, stop);
  TForm1& form = run.Form();
  TScriptRunner& runner = run.Runner();
  TRunOutcome outcome;
  TConnection samples, resets;
  // Connected before the axis values are applied, so that a sample or a reset they cause reaches
  // the trace too.
  if (keepTrace) {
    samples = form.OnSample.Connect([&](Extended time, const TDS& sample) {
      TTraceSample& kept = outcome.Trace.emplace_back();
      kept.Time = static_cast<double>(time);
      kept.SetCourse = static_cast<double>(form.SetCourse());
      for (size_t c = 0; c < kSampleColumnCount; ++c) {
        kept.Columns[c] = static_cast<double>(sample.*kSampleColumns[c].Member);
      }
    });
    // The time starts again at 0, and the metrics' window with it.
    resets = form.OnReset.Connect([&] { outcome.Trace.clear(); });
  }
  // Later axes act on the form as earlier ones left it, so the order matters. Surplus axes or
  // values are ignored.
  for (size_t a = 0; a < axes.size() && a < values.size(); ++a) {
    ApplyAxisValue(form, axes[a].Target, values[a], [&form](uint32_t seed) { form.Reseed(seed); });
  }
  run.RunScript(script);
  runner.Finish();

  const TRunMeter& meter = runner.Meter();
  outcome.Metrics = meter.Values();
  // The status and the stability both take the first fault from the same meter, read after Finish.
  outcome.Status = RunStatus(meter.FirstFault(), outcome.Metrics.Diverged != 0);
  outcome.Stable = IsStableRun(meter.FirstFault().has_value(), meter.Metrics());
  return outcome;
}

// Only the name, target and line are filled in; the axis's other fields keep their defaults, as
// the search supplies the values itself.
TAxis SearchAxis(const TSearch& search) {
  TAxis axis;
  axis.Name = search.Name;
  axis.Target = search.Target;
  axis.Line = search.Line;
  return axis;
}
