/*
 * Steps a form through a sine on one input field and returns each frequency's estimate with a
 * status. ResponseSetup runs the script once to read the starting values, CheckResponseSetup tests
 * them against the file, and RunResponseSweep hands one job per frequency to the pool. Each job
 * runs the script again on its own form, wraps that form in TFormPlant and lets RunSine drive it,
 * so the jobs have in common the file, script and setup, which they only read, and the stop flag.
 */
#include "response_run.h"

#include <cmath>

#include "axis_target.h"
#include "form1.h"
#include "number_text.h"
#include "panel_table.h"
#include "script_runner.h"
#include "study_csv.h"

namespace {

// The time field's bounds of a course: a course at or beyond them has run to the field's end.
bool CourseAtBound(const TFieldSpec& course, double value) {
  return value <= course.Minimum || value >= course.Maximum;
}

// The form of a frequency's run, after its script, as the sine stream drives it.
class TFormPlant : public TSinePlant {
 public:
  // Must be built after the script has run, since the base value and the start time are read from
  // the form here. It keeps references into the run, its form and the file's field spec, so all of
  // them must outlive it.
  TFormPlant(TStudyRunForm& run, const TResponseFile& file, const std::vector<TResponseOutput>& outputs)
      : FRun(run),
        FForm(run.Form()),
        FInputSpec(*file.Input),
        FInput(FForm.*file.Input->Field),
        FTarget(*FindAxisTarget(file.Input->Name)),
        FCourseSpec(*RowByName(PanelFields(), "EdCourse")) {
    FBase = FInput.GetValue();
    FStart = FForm.EdTime.GetValue();
    for (const TResponseOutput& output : outputs)
      FOutputs.push_back({&(FForm.*output.Field->Field), output.CourseError});
    FStep.Kind = TCommandKind::Step;
    FStep.Count = 1;
  }

  double Time() override { return FForm.EdTime.GetValue() - FStart; }

  double Drive(double offset) override {
    ApplyAxisValue(FForm, FTarget, TypedValueText(FInputSpec, FBase + offset), nullptr);
    return FInput.GetValue();
  }

  bool Step(std::span<double> outputs) override {
    FRun.Runner().Run(FStep);
    // A fault ends the sine before any output is read: RunSine returns Stopped, and
    // RunResponseFrequency reports the fault.
    if (FRun.Runner().Meter().FirstFault()) return false;
    const double course = FForm.EdCourse.GetValue();
    // Stays set once the course has touched a bound, even if that was while settling and the
    // course has since come back.
    FDiverged = FDiverged || CourseAtBound(FCourseSpec, course);
    for (size_t j = 0; j < FOutputs.size() && j < outputs.size(); ++j) {
      const double value = FOutputs[j].Field->GetValue();
      outputs[j] = FOutputs[j].CourseError ? static_cast<double>(value - FForm.SetCourse()) : value;
    }
    return true;
  }

  bool Diverged() const { return FDiverged; }

  // Each output's last decimal as its field shows it: the step its values come in.
  std::vector<double> Resolutions() const {
    std::vector<double> steps;
    // Two decimals give 10^-2 = 0.01; RunSine turns this into the gain below which rounding hides
    // a change.
    for (const TOutputField& output : FOutputs) steps.push_back(std::pow(10.0, -output.Field->DecimalDgits()));
    return steps;
  }

 private:
  struct TOutputField {
    TEditNb* Field;
    bool CourseError;
  };
  TStudyRunForm& FRun;
  TForm1& FForm;
  const TFieldSpec& FInputSpec;
  TEditNb& FInput;
  TAxisTarget FTarget;
  const TFieldSpec& FCourseSpec;
  std::vector<TOutputField> FOutputs;
  TScriptCommand FStep;
  double FBase = 0, FStart = 0;
  bool FDiverged = false;
};

}  // namespace

TResponseSetup ResponseSetup(const TResponseFile& file, const TStudyScript& script) {
  TStudyScript quiet;
  for (const TScriptCommand& command : script.Commands) {
    if (command.Kind != TCommandKind::Record && command.Kind != TCommandKind::Paint) quiet.Commands.push_back(command);
  }
  TStudyRunForm run(0);
  run.RunScript(quiet);
  TForm1& form = run.Form();
  TResponseSetup setup;
  setup.Base = (form.*file.Input->Field).GetValue();
  setup.StepsPerSecond = form.EdTimeStep.GetValue();
  setup.WavePeriods[0] = form.EdPeriodA.GetValue();
  setup.WavePeriods[1] = form.EdPeriodB.GetValue();
  setup.WavePeriods[2] = form.EdPeriodC.GetValue();
  return setup;
}

bool CheckResponseSetup(const TResponseFile& file, const TResponseSetup& setup, TStudyError& error) {
  const double rate = setup.StepsPerSecond;
  // Checked first because the step time is later taken as 1 / rate; the negated test refuses NaN
  // too.
  if (!(rate > 0)) {
    error = {file.FrequenciesLine, "the script leaves EdTimeStep at " + FieldValueText(rate) + ": no steps a second"};
    return false;
  }
  // The last frequency stands for all, so the file's list must be ascending and not empty.
  const double highest = file.Frequencies.back();
  // Exactly half the rate is refused as well: at 10 steps a second a 5 Hz sine is sampled at
  // sin(pi k), which is 0 at every step.
  if (!(highest < rate / 2)) {
    error = {file.FrequenciesLine, "the frequency " + FieldValueText(highest) +
                                       " Hz is not below half the step rate (" + FieldValueText(rate) +
                                       " steps a second: below " + FieldValueText(rate / 2) + " Hz)"};
    return false;
  }
  const TFieldSpec& field = *file.Input;
  const std::string sine = "the sine " + FieldValueText(setup.Base) + " \u00B1 " + FieldValueText(file.Amplitude);
  // Touching a bound is allowed: 350 with amplitude 10 passes under a maximum of 360.
  if (setup.Base + file.Amplitude > field.Maximum) {
    error = {file.InputLine,
             sine + " would leave " + field.Name + " above its maximum " + FieldValueText(field.Maximum)};
    return false;
  }
  if (setup.Base - file.Amplitude < field.Minimum) {
    error = {file.InputLine,
             sine + " would leave " + field.Name + " below its minimum " + FieldValueText(field.Minimum)};
    return false;
  }
  return true;
}

TFrequencyResult RunResponseFrequency(const TResponseFile& file, const TStudyScript& script,
                                      const TResponseSetup& setup, size_t index, const std::atomic<bool>* stop) {
  TFrequencyResult result;
  result.Index = index;
  result.Frequency = file.Frequencies[index];
  TStudyRunForm run(index, stop);
  run.RunScript(script);
  const std::vector<TResponseOutput> outputs = file.Measured();
  TFormPlant plant(run, file, outputs);
  TSineRequest request;
  request.Frequency = result.Frequency;
  request.Amplitude = file.Amplitude;
  request.StepTime = 1 / setup.StepsPerSecond;
  request.Measure = file.Measure;
  request.Settle = file.Settle;
  request.Resolution = plant.Resolutions();
  TSineResult sine = RunSine(plant, request, outputs.size());
  run.Runner().Finish();

  result.SettlePeriods = sine.SettlePeriods;
  const std::optional<std::string>& fault = run.Runner().Meter().FirstFault();
  // The fault is tested before the sine's status because a fault makes RunSine return Stopped,
  // which would otherwise fall through to the "too few steps" text.
  if (fault) {
    result.Status = RunStatus(fault, false);
  } else if (sine.Status == TSineStatus::Unsettled) {
    result.Status = std::string(kStatusUnsettled);
  } else if (sine.Status == TSineStatus::TimeStill) {
    // EdTime at its end, or a step rate typed by the script that makes time stand still.
    result.Status = std::string(kStatusFaultPrefix) + "the time did not advance";
  } else if (sine.Status != TSineStatus::Ok) {
    result.Status = std::string(kStatusFaultPrefix) + "too few steps to estimate";
  } else {
    // Reaching a bound changes only the status, through RunStatus; the estimate still goes out.
    result.Status = RunStatus(std::nullopt, plant.Diverged());
    result.Estimated = true;
    result.Outputs = std::move(sine.Outputs);
  }
  return result;
}

uint64_t RunResponseSweep(const TResponseFile& file, const TStudyScript& script, const TResponseSetup& setup,
                          const TPoolOptions& options, const std::function<void(TFrequencyResult& result)>& deliver,
                          bool stopRunsUnderWay) {
  // With a null flag the runs under way finish even when the pool is cancelled; otherwise they
  // watch the same flag as the pool.
  const std::atomic<bool>* stop = stopRunsUnderWay ? options.Cancel : nullptr;
  const std::function<TFrequencyResult(int, uint64_t)> work = [&](int, uint64_t job) {
    return RunResponseFrequency(file, script, setup, static_cast<size_t>(job), stop);
  };
  // The job number is dropped because the result carries it as Index.
  const std::function<void(uint64_t, TFrequencyResult&)> hand = [&](uint64_t, TFrequencyResult& r) { deliver(r); };
  return RunInOrder<TFrequencyResult>(file.Frequencies.size(), options, work, hand);
}
