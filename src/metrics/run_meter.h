#pragma once
// TRunMeter: the steering metrics of a form while it runs. It hears every sample the form
// records (with the set course that the step which recorded it read), every fault message (at
// the simulated time the faulting step started from) and every time reset, which starts the
// window anew with the same settings. It measures from the form's start with the default
// settings until told otherwise, so that a run that never says `measure` is measured whole.

#include <optional>
#include <string>

#include "change_signal.h"
#include "steering_metrics.h"

class TForm1;

class TRunMeter {
 public:
  explicit TRunMeter(TForm1& form);
  TRunMeter(const TRunMeter&) = delete;
  TRunMeter& operator=(const TRunMeter&) = delete;

  // Forgets what was measured and measures anew with these settings (the `measure` command).
  void Measure(const TMetricSettings& settings) { FMetrics.Restart(settings); }

  const TSteeringMetrics& Metrics() const { return FMetrics; }
  TMetricValues Values() const { return FMetrics.Values(); }
  // The run's first fault message as the error line shows it, whatever the window: a study marks
  // the run with it.
  const std::optional<std::string>& FirstFault() const { return FFirstFault; }

 private:
  void Fault(const std::string& message);

  TForm1& FForm;
  TSteeringMetrics FMetrics;
  std::optional<std::string> FFirstFault;
  TConnection FSamples, FFaults, FResets;
};
