#include "run_meter.h"

#include <limits>

#include "decimal_codec.h"
#include "float_error.h"
#include "form1.h"

TRunMeter::TRunMeter(TForm1& form) : FForm(form) {
  FSamples = FForm.OnSample.Connect(
      [this](Extended time, const TDS& sample) { FMetrics.AddSample(time, sample, FForm.SetCourse()); });
  FFaults = FForm.OnError.Connect([this](const std::string& message) { Fault(message); });
  FResets = FForm.OnReset.Connect([this] { FMetrics.Restart(); });
}

void TRunMeter::Fault(const std::string& message) {
  if (!FFirstFault) FFirstFault = message;
  // A step writes the time field last, after every stage that can fault, so the field still
  // shows the time the faulting step started from. It is read as the step reads it, without
  // touching the field; a time beyond the double range counts as +inf.
  Extended time = std::numeric_limits<Extended>::infinity();
  try {
    time = ParseLoose(FForm.EdTime.Text());
  } catch (const FloatError&) {
    // +inf, as above.
  }
  FMetrics.AddFault(time);
}
