// libFuzzer target: any text read as a response file either fails with a line inside the file
// and a message, leaving the file empty, or gives a response whose input is a numeric field with
// an amplitude of at least its least, whose outputs are known and each once, whose frequencies
// increase and lie above 0, whose periods lie in their bounds, and whose script lines parse and
// name controls of the right kind or the first that does not is named. The same bytes read as
// samples give a first harmonic whose distortion is a share. No run is made, so that one input
// stays quick.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "harmonic_fit.h"
#include "panel_table.h"
#include "response_file.h"
#include "study_run.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int LineCount(std::string_view text) {
  int lines = 0;
  ForEachLine(text, [&](int, std::string_view) { ++lines; });
  return lines;
}

void CheckFile(std::string_view text) {
  TResponseFile file;
  TStudyError error;
  const int lines = LineCount(text);
  if (!ParseResponseFile(text, file, error)) {
    Check(error.Line >= 1 && error.Line <= std::max(lines, 1));
    Check(!error.What.empty());
    Check(file.Outputs.empty() && file.Frequencies.empty() && file.Input == nullptr);
    return;
  }
  Check(file.Input != nullptr && RowByName(PanelFields(), file.InputName) == file.Input);
  Check(file.Amplitude >= kMinAmplitudeUnits * std::pow(10.0, -file.Input->DecimalDgits) * (1 - 1e-12));
  Check(!file.Outputs.empty());
  for (size_t i = 0; i < file.Outputs.size(); ++i) {
    Check(FindResponseOutput(file.Outputs[i].Name) != nullptr);
    for (size_t j = 0; j < i; ++j) Check(file.Outputs[i].Name != file.Outputs[j].Name);
  }
  Check(file.RudderIndex() < file.Measured().size());
  Check(!file.Frequencies.empty() && file.Frequencies.size() <= kMaxResponseFrequencies);
  for (size_t k = 0; k < file.Frequencies.size(); ++k) {
    Check(std::isfinite(file.Frequencies[k]) && file.Frequencies[k] > 0);
    if (k > 0) Check(file.Frequencies[k] > file.Frequencies[k - 1]);
  }
  Check(file.Measure >= kMinMeasurePeriods && file.Measure <= kMaxFixedPeriods);
  Check(!file.Settle || (*file.Settle >= 0 && *file.Settle <= kMaxFixedPeriods));
  for (const TScriptLine& line : file.Setup.Script) Check(line.Line >= 1 && line.Line <= lines);
  TStudyScript script;
  if (!PrepareStudyScript(file.Setup, script, error)) {
    Check(error.Line >= 1 && error.Line <= lines && !error.What.empty());
  }
}

// The bytes as samples of a signal at a frequency from the first byte: the fit gives a share.
void CheckFit(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const double frequency = 0.01 + data[0] / 64.0;
  std::vector<double> times, values;
  for (size_t k = 1; k < size; ++k) {
    times.push_back(static_cast<double>(k) * 0.1);
    values.push_back(static_cast<double>(static_cast<int8_t>(data[k])));
  }
  const THarmonic fit = FitHarmonic(times, values, frequency);
  if (!fit.Ok) return;
  Check(fit.Distortion >= 0 && fit.Distortion <= 1);
  Check(std::isfinite(static_cast<double>(fit.Mean)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckFile(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckFit(data, size);
  return 0;
}
