/*
 * Turns each frequency's measurement into one row per output, and the rows into CSV lines, table
 * lines and closing figures. TResponseResults::Add appends the rows and shifts each output's phase
 * by whole turns from the last one known, so frequencies must be added in ascending order. The CSV
 * and table row functions work from a single row and keep no state. ResponseFigures takes the rows
 * of one listed output at a time, keeps the estimated ones and hands them to helpers that compare
 * neighbours and interpolate over log frequency.
 */
#include "response_results.h"

#include <cmath>
#include <cstdio>

#include "number_text.h"

namespace {

constexpr const char* kWaveNames[3] = {"A", "B", "C"};

std::string Number(double value) { return ShortestText(value); }

// A number for the table: fixed decimals, or "-inf".
std::string Fixed(double value, int decimals) {
  // A gain of zero is -inf dB, so infinities are spelled out here instead of being left to
  // snprintf, and NaN becomes an empty text.
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (std::isnan(value)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A frequency or a period for the table and the figures: four significant digits.
std::string Short(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string Percent(double share) { return Fixed(100 * share, 2) + " %"; }

// Text already as wide as the column comes back whole, so a long name shifts the rest of its line
// but loses nothing.
std::string Padded(std::string text, size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// The value of `pick` at f, linear in log f between the estimated points around it.
template <class Pick>
double Interpolated(std::span<const TResponsePoint> points, double f, Pick pick) {
  // The points must rise in frequency: `before` keeps the last usable one below f, and the first
  // usable one above ends the search. Points without a finite value are stepped over, so the line
  // spans the gap. With points at 0.1 and 0.4 Hz, f = 0.2 gives u = log 2 / log 4 = 0.5, halfway
  // between the two values.
  const TResponsePoint* before = nullptr;
  for (const TResponsePoint& p : points) {
    if (!p.Estimated || !std::isfinite(pick(p))) continue;
    if (p.Frequency == f) return pick(p);
    if (p.Frequency < f) {
      before = &p;
      continue;
    }
    if (!before) return NAN;
    const double u = std::log(f / before->Frequency) / std::log(p.Frequency / before->Frequency);
    return pick(*before) + (pick(p) - pick(*before)) * u;
  }
  return NAN;
}

// The frequency between a and b (log spaced) where the gain in dB passes `level`.
double Crossing(const TResponsePoint& a, const TResponsePoint& b, double level) {
  const double ga = a.Estimate.GainDb, gb = b.Estimate.GainDb;
  // An infinite or equal gain leaves no slope to follow, so the second point's frequency is taken
  // as the crossing.
  if (!std::isfinite(ga) || !std::isfinite(gb) || ga == gb) return b.Frequency;
  const double u = (level - ga) / (gb - ga);
  // From -1 dB at 0.1 Hz to -5 dB at 0.4 Hz, level -3 gives u = 0.5 and 0.1 * 4^0.5 = 0.2 Hz.
  return a.Frequency * std::pow(b.Frequency / a.Frequency, u);
}

std::vector<TResponsePoint> EstimatedOnly(const std::vector<TResponsePoint>& points) {
  std::vector<TResponsePoint> kept;
  for (const TResponsePoint& p : points) {
    if (p.Estimated) kept.push_back(p);
  }
  return kept;
}

std::string Db(double value) { return Fixed(value, 2) + " dB"; }

void PeakAndBandwidth(const std::string& name, const std::vector<TResponsePoint>& points, std::string& text) {
  const TResponsePoint* peak = nullptr;
  for (const TResponsePoint& p : points) {
    if (std::isfinite(p.Estimate.GainDb) && (!peak || p.Estimate.GainDb > peak->Estimate.GainDb)) peak = &p;
  }
  if (!peak) {
    text += name + ": the output does not move\n";
    return;
  }
  text += name + ": peak gain " + Db(peak->Estimate.GainDb) + " at " + Short(peak->Frequency) + " Hz\n";
  const TResponsePoint& low = points.front();
  // The reference is the gain at the lowest estimated frequency, not the peak: 1 dB there sets the
  // level at -2 dB, however high a resonance rises.
  const double level = low.Estimate.GainDb - 3;
  if (!std::isfinite(level)) return;
  for (size_t k = 1; k < points.size(); ++k) {
    // The first point under the level ends the search, so a later rise back above it goes
    // unreported. Point k - 1 is still at or above the level, which puts the crossing between the
    // two.
    if (points[k].Estimate.GainDb < level) {
      text += name + ": -3 dB bandwidth " + Short(Crossing(points[k - 1], points[k], level)) + " Hz (3 dB below " +
              Db(low.Estimate.GainDb) + " at " + Short(low.Frequency) + " Hz)\n";
      return;
    }
  }
  text += name + ": no -3 dB bandwidth: the gain never falls 3 dB below its " + Db(low.Estimate.GainDb) + " at " +
          Short(low.Frequency) + " Hz (up to " + Short(points.back().Frequency) + " Hz)\n";
}

void ZeroDbCrossing(const std::vector<TResponsePoint>& points, std::string& text) {
  const std::string name = "Course";
  // Searching down from the highest frequency finds the last fall through 0 dB when the gain
  // crosses more than once. k runs from size - 1 to 1, so k - 1 stays valid and a single point
  // gives no pass.
  for (size_t k = points.size(); k-- > 1;) {
    if (points[k - 1].Estimate.GainDb >= 0 && points[k].Estimate.GainDb < 0) {
      const double f = Crossing(points[k - 1], points[k], 0);
      text += name + ": the gain falls below 0 dB at " + Short(f) + " Hz, where the phase is " +
              Fixed(PhaseDegAt(points, f), 1) + " deg\n";
      return;
    }
  }
  bool any_above = false;
  for (const TResponsePoint& p : points) any_above |= p.Estimate.GainDb >= 0;
  if (!any_above) {
    text += name + ": the gain stays below 0 dB\n";
  } else {
    text += name + ": the gain stays at or above 0 dB up to " + Short(points.back().Frequency) + " Hz\n";
  }
}

void WavePeriods(const std::vector<TResponsePoint>& points, const TResponseSetup& setup, std::string& text) {
  for (int w = 0; w < 3; ++w) {
    const double period = setup.WavePeriods[w];
    // The negated test skips NaN along with zero and negative periods, before the division.
    if (!(period > 0)) continue;
    const double f = 1 / period;
    std::string line = std::string("e: wave ") + kWaveNames[w] + " of " + Short(period) + " s (" + Short(f) + " Hz): ";
    const double gain = GainDbAt(points, f);
    if (std::isnan(gain)) {
      line += "outside the sweep";
    } else {
      line += Db(gain) + (gain > 0 ? ", above 0 dB: amplified" : ", at or below 0 dB: damped");
    }
    text += line + "\n";
  }
}

}  // namespace

TResponseResults::TResponseResults(const TResponseFile& file)
    : FOutputs(file.Measured()), FRudder(file.RudderIndex()), FLastPhase(FOutputs.size(), NAN) {}

// The returned span points into FPoints, which the next Add may reallocate: use or copy the rows
// before then.
std::span<const TResponsePoint> TResponseResults::Add(const TFrequencyResult& result) {
  const size_t first = FPoints.size();
  for (size_t j = 0; j < FOutputs.size(); ++j) {
    TResponsePoint& p = FPoints.emplace_back();
    p.Frequency = result.Frequency;
    p.Output = FOutputs[j].Name;
    p.Status = result.Status;
    p.SettlePeriods = result.SettlePeriods;
    p.Estimated = result.Estimated && j < result.Outputs.size();
    // A row without an estimate leaves FLastPhase alone, so the next known phase is unwrapped
    // against the last one before the gap.
    if (!p.Estimated) continue;
    p.Estimate = result.Outputs[j];
    p.RudderDistortion = result.Outputs[FRudder].Distortion;
    double& phase = p.Estimate.PhaseDeg;
    if (std::isnan(phase)) continue;
    // Adds the whole turns that bring the phase within 180 degrees of the previous one: after
    // -170, a phase of 175 gets 360 * round(-345 / 360) = -360 and becomes -185.
    if (!std::isnan(FLastPhase[j])) phase += 360 * std::round((FLastPhase[j] - phase) / 360);
    FLastPhase[j] = phase;
  }
  return std::span<const TResponsePoint>(FPoints).subspan(first);
}

std::vector<TResponsePoint> TResponseResults::Of(const std::string& output) const {
  std::vector<TResponsePoint> points;
  for (const TResponsePoint& p : FPoints) {
    if (p.Output == output) points.push_back(p);
  }
  return points;
}

std::string ResponseCsvHeader() {
  return "frequency_hz,period_s,output,gain,gain_db,phase_deg,distortion,mean,settle_periods,rudder_distortion,"
         "status\n";
}

std::string ResponseCsvRow(const TResponsePoint& p) {
  std::string row = Number(p.Frequency) + "," + Number(1 / p.Frequency) + "," + p.Output + ",";
  if (p.Estimated) {
    const TSineEstimate& e = p.Estimate;
    row += Number(e.Gain) + "," + Number(e.GainDb) + "," + (std::isnan(e.PhaseDeg) ? "" : Number(e.PhaseDeg)) + "," +
           Number(e.Distortion) + "," + Number(e.Mean) + ",";
  } else {
    // Five empty cells, gain to mean, keep the later columns under their headings.
    row += ",,,,,";
  }
  row += std::to_string(p.SettlePeriods) + "," + (p.Estimated ? Number(p.RudderDistortion) : "") + ",";
  // A fault's message may hold a comma; the study CSV quotes it the same way.
  const bool quote = p.Status.find_first_of(",\"") != std::string::npos;
  if (quote) {
    row += '"';
    // Inner quotes are doubled: the status fault: a "b" is written "fault: a ""b""".
    for (char c : p.Status) row += c == '"' ? std::string("\"\"") : std::string(1, c);
    row += '"';
  } else {
    row += p.Status;
  }
  return row + "\n";
}

namespace {

struct TColumn {
  const char* Title;
  size_t Width;
  bool Right;
};
// The cells of ResponseTableRow must follow this order. The last column has no title or width
// because it holds the note, whose length varies.
constexpr TColumn kTable[] = {{"frequency_hz", 12, true}, {"period_s", 9, true},   {"output", 10, false},
                              {"gain_db", 9, true},       {"phase_deg", 10, true}, {"distortion", 11, true},
                              {"rudder", 9, true},        {"settle", 7, true},     {"", 0, false}};

std::string TableLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t c = 0; c < cells.size() && c < std::size(kTable); ++c) {
    if (c > 0) line += "  ";
    line += Padded(cells[c], kTable[c].Width, kTable[c].Right);
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

}  // namespace

std::string ResponseTableHeader() {
  std::vector<std::string> cells;
  for (const TColumn& c : kTable) cells.emplace_back(c.Title);
  return TableLine(cells);
}

std::string ResponseTableRow(const TResponsePoint& p) {
  std::vector<std::string> cells{Short(p.Frequency), Short(1 / p.Frequency), p.Output};
  if (p.Estimated) {
    cells.push_back(Fixed(p.Estimate.GainDb, 2));
    cells.push_back(std::isnan(p.Estimate.PhaseDeg) ? "-" : Fixed(p.Estimate.PhaseDeg, 1));
    cells.push_back(Percent(p.Estimate.Distortion));
    cells.push_back(Percent(p.RudderDistortion));
    cells.push_back(std::to_string(p.SettlePeriods));
    // An estimated row can carry a status other than ok, such as diverged, and the flags are
    // joined after it: "diverged; distorted".
    std::string note = p.Status == "ok" ? "" : p.Status;
    if (p.Distorted()) note += std::string(note.empty() ? "" : "; ") + "distorted";
    if (p.RudderDistorted() && p.Output != std::string(kRudderOutput)) {
      note += std::string(note.empty() ? "" : "; ") + "rudder distorted";
    }
    cells.push_back(note);
  } else {
    for (int i = 0; i < 4; ++i) cells.emplace_back("-");
    cells.push_back(std::to_string(p.SettlePeriods));
    cells.push_back(p.Status == kStatusUnsettled ? "not settled after " + std::to_string(p.SettlePeriods) + " periods"
                                                 : p.Status);
  }
  return TableLine(cells);
}

double GainDbAt(std::span<const TResponsePoint> points, double f) {
  return Interpolated(points, f, [](const TResponsePoint& p) { return p.Estimate.GainDb; });
}

double PhaseDegAt(std::span<const TResponsePoint> points, double f) {
  // Relies on the phase unwrapped by Add: between wrapped values of 175 and -175 degrees the
  // midpoint would come out as 0 instead of 180.
  return Interpolated(points, f, [](const TResponsePoint& p) { return p.Estimate.PhaseDeg; });
}

std::string ResponseFigures(const TResponseFile& file, const TResponseResults& results, const TResponseSetup& setup) {
  std::string text;
  for (const TResponseOutput& output : file.Outputs) {
    // Dropping the rows without an estimate lets the helpers compare neighbours directly, though
    // these may then be further apart than in the sweep.
    const std::vector<TResponsePoint> points = EstimatedOnly(results.Of(output.Name));
    if (points.empty()) {
      text += output.Name + ": no frequency was estimated\n";
      continue;
    }
    PeakAndBandwidth(output.Name, points, text);
    if (output.Name == "Course" && file.InputName == "EdSetCourse") ZeroDbCrossing(points, text);
    if (output.CourseError) WavePeriods(points, setup, text);
  }
  return text;
}
