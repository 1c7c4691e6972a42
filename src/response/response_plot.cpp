#include "response_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "number_text.h"

namespace {

// Why no frequency has a point: none has finished (an interrupted sweep), or how the finished
// ones ended ("2 not settled after 200 periods, 1 with fault: ...").
std::string NoEstimateWhy(const TResponseFile& file, const TResponseResults& results) {
  std::vector<std::pair<std::string, int>> ends;  // each status once, in frequency order
  for (const TResponsePoint& p : results.Points()) {
    if (p.Output != file.Outputs.front().Name) continue;  // every output of a frequency ends alike
    const std::string end = p.Status == kStatusUnsettled
                                ? "not settled after " + std::to_string(p.SettlePeriods) + " periods"
                                : "with " + p.Status;
    const auto at = std::find_if(ends.begin(), ends.end(), [&](const auto& e) { return e.first == end; });
    if (at == ends.end()) {
      ends.emplace_back(end, 1);
    } else {
      ++at->second;
    }
  }
  if (ends.empty()) return "no frequency has finished";
  std::string why = "no frequency was estimated: ";
  for (size_t k = 0; k < ends.size(); ++k) {
    why += (k == 0 ? "" : ", ") + std::to_string(ends[k].second) + " " + ends[k].first;
  }
  return why;
}

}  // namespace

TBodePlot ResponseBodePlot(const TResponseFile& file, const TResponseResults& results, const TResponseSetup& setup,
                           const std::string& name) {
  TBodePlot plot;
  plot.Title = name + ": response to " + file.InputName + " \u00B1 " + FieldValueText(file.Amplitude);
  for (const TResponseOutput& output : file.Outputs) {
    TBodeLine& line = plot.Lines.emplace_back();
    line.Name = output.Name;
    for (const TResponsePoint& p : results.Of(output.Name)) {
      if (!p.Estimated) {
        // A frequency without an estimate (unsettled, a fault) breaks the line there, rather
        // than a line from its neighbours passing for a curve through it.
        if (!line.Points.empty() && std::isfinite(line.Points.back().GainDb)) {
          line.Points.push_back({p.Frequency, NAN, NAN, false});
        }
        continue;
      }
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
  plot.NoDataWhy = NoEstimateWhy(file, results);
  plot.GuideName = "wave periods";
  plot.FlagName = "distortion above 5 % (the output's or the rudder's)";
  return plot;
}
