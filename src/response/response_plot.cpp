#include "response_plot.h"

#include <cmath>
#include <cstdio>

#include "number_text.h"

TBodePlot ResponseBodePlot(const TResponseFile& file, const TResponseResults& results, const TResponseSetup& setup,
                           const std::string& name) {
  TBodePlot plot;
  plot.Title = name + ": response to " + file.InputName + " \u00B1 " + FieldValueText(file.Amplitude);
  for (const TResponseOutput& output : file.Outputs) {
    TBodeLine& line = plot.Lines.emplace_back();
    line.Name = output.Name;
    for (const TResponsePoint& p : results.Of(output.Name)) {
      if (!p.Estimated) continue;
      line.Points.push_back(
          {p.Frequency, p.Estimate.GainDb, p.Estimate.PhaseDeg, p.Distorted() || p.RudderDistorted()});
    }
  }
  static constexpr const char* kWaves[3] = {"A", "B", "C"};
  for (int w = 0; w < 3; ++w) {
    const double period = setup.WavePeriods[w];
    if (!(period > 0)) continue;
    char label[64];
    std::snprintf(label, sizeof label, "%s %.3g s", kWaves[w], period);
    plot.Guides.push_back({1 / period, label});
  }
  plot.GuideName = "wave periods";
  plot.FlagName = "distortion above 5 % (the output's or the rudder's)";
  return plot;
}
