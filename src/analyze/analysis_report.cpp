/*
 * Turns the numbers of a finished analysis into text: headings and ranked tables for reading,
 * warnings, and a CSV for other programs. The report and the tables share one path: AnalysisGap
 * decides whether a metric has anything to show, the builder for the analysis kind makes rows of
 * cells, and Columns aligns them. The CSV goes its own way, unranked and with its values
 * unrounded, and does not ask for gaps. Nothing is kept between calls; each function reads the
 * analysis it is given and leaves it unchanged.
 */
#include "analysis_report.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numeric>

#include "number_text.h"
#include "study_csv.h"

namespace {

// Fixed decimals ("0.412") or four significant digits ("1.235e+03"), as to_chars writes them:
// the same in every locale. "-" where there is no number.
std::string Fixed(double value, int decimals = 3) {
  // Tested first, as to_chars would write "nan" into the table.
  if (std::isnan(value)) return "-";
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string out(text, ec == std::errc() ? end : text);
  // A small negative value such as -0.0004 rounds to "-0.000"; the sign would suggest an effect
  // that the digits do not show. The comparison fits three decimals only.
  return out == "-0.000" ? "0.000" : out;
}

// For values in a metric's own unit, whose size is not known beforehand: 12345.678 becomes
// "1.235e+04" and 0.5 stays "0.5", where fixed decimals could lose a small effect altogether.
std::string Significant(double value) {
  if (std::isnan(value)) return "-";
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
  return std::string(text, ec == std::errc() ? end : text);
}

// Text as wide as the column or wider comes back whole. The comparison must come before the
// subtraction, which is unsigned and would wrap round to a huge count of blanks.
std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string PadRight(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Rows of cells as aligned columns: the first left, the others right, two blanks apart.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: the widths grow to the longest row so far and never shrink, so
    // widths[c] exists for each cell of the row.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  // With the rows "axis", "S1" and "heel", "0.4" the widths are 4 and 3, which gives "  axis   S1"
  // and "  heel  0.4". Blanks that an empty last cell would leave at the end of a line are cut.
  std::string out;
  for (const auto& row : rows) {
    std::string line = "  ";
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += c == 0 ? PadRight(row[c], widths[c]) : PadLeft(row[c], widths[c]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

// One alone takes the singular, so zero reads "0 base samples".
std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Whatever is not Sobol counts as trajectories; the callers keep one-at-a-time analyses, which
// have neither unit, away from here.
const char* UnitName(TAnalysisKind kind, uint64_t n) {
  if (kind == TAnalysisKind::Sobol) return n == 1 ? "base sample" : "base samples";
  return n == 1 ? "trajectory" : "trajectories";
}

std::string Percent(double confidence) { return ShortestText(confidence * 100) + " %"; }

// The text is appended straight to the heading, hence the leading comma. `of` must bring its own
// leading blank: " of mu*" gives ", 95 % intervals of mu* from 1000 resamples" for a confidence of
// 0.95.
std::string Intervals(const TStudyAnalysis& a, const char* of) {
  if (a.Bootstrap.Resamples == 0) return ", no intervals";
  return ", " + Percent(a.Bootstrap.Confidence) + " intervals" + of + " from " +
         Plural(a.Bootstrap.Resamples, "resample", "resamples");
}

// "from 8192 base samples (3 left out: a run failed or has no value)"
std::string From(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  // The 1 and 2 only fetch the singular and the plural; Plural then picks one by the real count.
  std::string out = "from " + Plural(m.Used, UnitName(a.Kind, 1), UnitName(a.Kind, 2));
  if (m.LeftOut > 0) out += " (" + std::to_string(m.LeftOut) + " left out: a run failed or has no value)";
  return out;
}

// The axes in the order of a key, the largest first; equal keys keep the file's order.
std::vector<size_t> Ranked(size_t axes, const std::function<double(size_t)>& key) {
  std::vector<size_t> order(axes);
  std::iota(order.begin(), order.end(), size_t{0});
  // NaN compares false with everything, which would break the ordering that the sort relies on, so
  // it counts as minus infinity. Keys 0.2, NaN, 0.7, 0.2 give the order 2, 0, 3, 1.
  auto size = [&](size_t a) {
    const double k = key(a);
    return std::isnan(k) ? -INFINITY : k;
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return size(x) > size(y); });
  return order;
}

// Ranks the axes by ST rather than S1, so that an axis acting mainly through interactions is not
// pushed down. The pairs get a table of their own, ranked by S2, only if second order was asked
// for and has estimates.
std::vector<TAnalysisCells> SobolTables(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  const TSobolIndices& s = m.Sobol;
  TAnalysisCells rows = {{"axis", "S1", "low", "high", "ST", "low", "high"}};
  for (size_t i : Ranked(a.Axes.size(), [&](size_t i) { return s.Total[i].Value; })) {
    rows.push_back({a.Axes[i], Fixed(s.First[i].Value), Fixed(s.First[i].Low), Fixed(s.First[i].High),
                    Fixed(s.Total[i].Value), Fixed(s.Total[i].Low), Fixed(s.Total[i].High)});
  }
  std::vector<TAnalysisCells> out = {rows};
  if (a.SecondOrder && !s.Second.empty()) {
    // pairs[p] names the axes of s.Second[p]: both must keep the same order, or the values would
    // stand beside the wrong pair.
    const auto pairs = SecondOrderPairs(a.Axes.size());
    TAnalysisCells second = {{"pair", "S2", "low", "high"}};
    for (size_t p : Ranked(pairs.size(), [&](size_t p) { return s.Second[p].Value; })) {
      second.push_back({a.Axes[pairs[p].first] + " x " + a.Axes[pairs[p].second], Fixed(s.Second[p].Value),
                        Fixed(s.Second[p].Low), Fixed(s.Second[p].High)});
    }
    out.push_back(second);
  }
  return out;
}

// Ranked by mu*, the mean of the absolute effects, because in mu effects of opposite sign cancel:
// -2 and +2 give a mu of 0 but a mu* of 2.
TAnalysisCells MorrisTable(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  const TMorrisEffects& e = m.Morris;
  TAnalysisCells rows = {{"axis", "mu*", "low", "high", "mu", "sigma"}};
  for (size_t i : Ranked(a.Axes.size(), [&](size_t i) { return e.MuStar[i].Value; })) {
    rows.push_back({a.Axes[i], Significant(e.MuStar[i].Value), Significant(e.MuStar[i].Low),
                    Significant(e.MuStar[i].High), Significant(e.Mu[i]), Significant(e.Sigma[i])});
  }
  return rows;
}

TAnalysisCells OatTable(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  const std::string p = ShortestText(a.Percent);
  TAnalysisCells rows = {{"axis", "rank", "at -" + p + " %", "at +" + p + " %"}};
  std::vector<size_t> order(a.Axes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The rank comes with the effects and is not worked out again here, so the table agrees with the
  // rank rows of the CSV.
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return m.Oat[x].Rank < m.Oat[y].Rank; });
  for (size_t i : order) {
    rows.push_back({a.Axes[i], std::to_string(m.Oat[i].Rank), Significant(m.Oat[i].Minus), Significant(m.Oat[i].Plus)});
  }
  return rows;
}

}  // namespace

std::string AnalysisHeading(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  switch (a.Kind) {
    case TAnalysisKind::Sobol:
      return m.Metric + ": Sobol indices " + From(a, m) + Intervals(a, "");
    case TAnalysisKind::Morris:
      return m.Metric + ": Morris elementary effects " + From(a, m) + Intervals(a, " of mu*");
    case TAnalysisKind::Oat: {
      const std::string p = ShortestText(a.Percent);
      std::string out = m.Metric + ": elementary effects at -" + p + " % and +" + p +
                        " %, each the change over the relative step typed";
      // Here LeftOut counts single runs, not base samples or trajectories, so the wording differs
      // from that of From.
      if (m.LeftOut > 0) out += " (" + Plural(m.LeftOut, "run", "runs") + " left out: failed or without a value)";
      return out;
    }
  }
  return m.Metric;
}

namespace {

// The smallest power of two at or above x (x >= 1), as a count of base samples.
uint64_t PowerOfTwoAbove(double x) {
  // Doubles from 1, so 6400 gives 8192 and 1024 stays 1024. The bound of 2^40 ends the loop even
  // for an infinite x, before n could overflow.
  uint64_t n = 1;
  while (static_cast<double>(n) < x && n < (uint64_t{1} << 40)) n *= 2;
  return n;
}

// Gathers each index under a readable name, then makes three checks: one warning for each index
// that is too negative, one for the widest interval alone, and one for the sum of S1. Values that
// are NaN fail the comparisons and raise no warning.
void SobolWarnings(const TStudyAnalysis& a, const TMetricAnalysis& m, std::vector<std::string>& out) {
  const TSobolIndices& s = m.Sobol;
  const auto pairs = SecondOrderPairs(a.Axes.size());
  struct TNamed {
    std::string Name;
    const TEstimate* Estimate;
  };
  // Holds pointers into m, which outlives the list. Without second-order estimates the last loop
  // adds nothing.
  std::vector<TNamed> all;
  for (size_t i = 0; i < a.Axes.size(); ++i) all.push_back({"S1 of " + a.Axes[i], &s.First[i]});
  for (size_t i = 0; i < a.Axes.size(); ++i) all.push_back({"ST of " + a.Axes[i], &s.Total[i]});
  for (size_t p = 0; p < s.Second.size(); ++p) {
    all.push_back({"S2 of " + a.Axes[pairs[p].first] + " x " + a.Axes[pairs[p].second], &s.Second[p]});
  }
  for (const TNamed& n : all) {
    if (n.Estimate->Value < -0.05) {
      out.push_back(m.Metric + ": " + n.Name + " is " + Fixed(n.Estimate->Value) +
                    ", below -0.05: noise of too few base samples (an index is never below 0)");
    }
  }
  const TNamed* widest = nullptr;
  for (const TNamed& n : all) {
    const double width = n.Estimate->High - n.Estimate->Low;
    // The null test must come before widest is followed. Of equally wide intervals the first in
    // the list stays.
    if (width > 0.1 && (!widest || width > widest->Estimate->High - widest->Estimate->Low)) widest = &n;
  }
  if (widest) {
    // Halving the width takes four times the samples. With 1024 used and a width of 0.25 the ratio
    // is 2.5, its square 6.25, so 6400 are needed and 8192 are named.
    const double width = widest->Estimate->High - widest->Estimate->Low;
    // An interval narrows as one over the square root of the base samples.
    const uint64_t needed = PowerOfTwoAbove(static_cast<double>(m.Used) * (width / 0.1) * (width / 0.1));
    out.push_back(m.Metric + ": the interval of " + widest->Name + " is " + Fixed(width) +
                  " wide, above 0.1; about " + std::to_string(needed) +
                  " base samples would likely narrow every interval below 0.1");
  }
  // Only S1 is summed: the totals count an interaction once for each axis in it and may rightly
  // exceed 1 together. The margin up to 1.05 allows for ordinary noise.
  double sum = 0;
  for (const TEstimate& e : s.First) sum += e.Value;
  if (sum > 1.05) {
    out.push_back(m.Metric + ": the first-order indices add up to " + Fixed(sum, 2) +
                  ", above 1: their estimates are too noisy at " + Plural(m.Used, "base sample", "base samples"));
  }
}

// Writes one row of the six columns that AnalysisCsv heads. The measure is a plain literal of this
// code and goes out as it is, while the metric and axis names go through AppendCsvField.
void AppendRow(std::string& out, const std::string& metric, const char* measure, const std::string& axis,
               double value, double low, double high) {
  // A missing number leaves its field empty but keeps its comma, so a row without an interval ends
  // in two commas and the columns stay in place.
  const auto text = [](double v) { return std::isnan(v) ? std::string() : ShortestText(v); };
  AppendCsvField(out, metric);
  out += ',';
  out += measure;
  out += ',';
  AppendCsvField(out, axis);
  out += ',' + text(value) + ',' + text(low) + ',' + text(high) + '\n';
}

}  // namespace

// Nothing used is tested before Constant, so a metric whose runs gave no values is explained by
// that and not as unvarying.
std::string AnalysisGap(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  if (a.Kind != TAnalysisKind::Oat && m.Used == 0) {
    return "every " + std::string(UnitName(a.Kind, 1)) + " was left out: nothing to analyse";
  }
  if (a.Kind == TAnalysisKind::Oat && m.Used == 0) return "the base run failed or has no value: no effects";
  if (m.Constant) return "the same value in every run: nothing varies, so nothing to apportion";
  return "";
}

// Checks the gap itself, so a caller that skips AnalysisGap gets no tables rather than rows of
// empty estimates.
std::vector<TAnalysisCells> AnalysisTables(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  if (!AnalysisGap(a, m).empty()) return {};
  switch (a.Kind) {
    case TAnalysisKind::Sobol: return SobolTables(a, m);
    case TAnalysisKind::Morris: return {MorrisTable(a, m)};
    case TAnalysisKind::Oat: return {OatTable(a, m)};
  }
  return {};
}

std::string AnalysisReport(const TStudyAnalysis& a) {
  std::string out;
  for (size_t k = 0; k < a.Metrics.size(); ++k) {
    const TMetricAnalysis& m = a.Metrics[k];
    if (k > 0) out += '\n';
    out += AnalysisHeading(a, m) + '\n';
    if (const std::string gap = AnalysisGap(a, m); !gap.empty()) {
      out += "  " + gap + '\n';
      continue;
    }
    // The table of pairs follows that of the axes without a blank line; each is aligned by itself,
    // so their columns need not line up.
    for (const TAnalysisCells& table : AnalysisTables(a, m)) out += Columns(table);
  }
  return out;
}

std::vector<std::string> AnalysisWarnings(const TStudyAnalysis& a) {
  std::vector<std::string> out;
  if (a.Kind != TAnalysisKind::Sobol) return out;
  for (const TMetricAnalysis& m : a.Metrics) {
    // Leaves out the same Sobol metrics that AnalysisGap explains, whose estimates have nothing to
    // warn about.
    if (m.Used > 0 && !m.Constant) SobolWarnings(a, m, out);
  }
  return out;
}

// Metrics with a gap are written too, so their estimates must still hold an entry for each axis.
std::string AnalysisCsv(const TStudyAnalysis& a) {
  std::string out = "metric,measure,axis,value,low,high\n";
  const auto pairs = SecondOrderPairs(a.Axes.size());
  for (const TMetricAnalysis& m : a.Metrics) {
    switch (a.Kind) {
      case TAnalysisKind::Sobol:
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          const TEstimate& e = m.Sobol.First[i];
          AppendRow(out, m.Metric, "S1", a.Axes[i], e.Value, e.Low, e.High);
        }
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          const TEstimate& e = m.Sobol.Total[i];
          AppendRow(out, m.Metric, "ST", a.Axes[i], e.Value, e.Low, e.High);
        }
        // Runs over the estimates, not the pairs: where second order was not computed there are no
        // S2 rows.
        for (size_t p = 0; p < m.Sobol.Second.size(); ++p) {
          const TEstimate& e = m.Sobol.Second[p];
          AppendRow(out, m.Metric, "S2", a.Axes[pairs[p].first] + ":" + a.Axes[pairs[p].second], e.Value, e.Low,
                    e.High);
        }
        break;
      case TAnalysisKind::Morris:
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          const TEstimate& e = m.Morris.MuStar[i];
          AppendRow(out, m.Metric, "mu_star", a.Axes[i], e.Value, e.Low, e.High);
        }
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          AppendRow(out, m.Metric, "mu", a.Axes[i], m.Morris.Mu[i], NAN, NAN);
        }
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          AppendRow(out, m.Metric, "sigma", a.Axes[i], m.Morris.Sigma[i], NAN, NAN);
        }
        break;
      case TAnalysisKind::Oat:
        for (size_t i = 0; i < a.Axes.size(); ++i) AppendRow(out, m.Metric, "ee_minus", a.Axes[i], m.Oat[i].Minus, NAN, NAN);
        for (size_t i = 0; i < a.Axes.size(); ++i) AppendRow(out, m.Metric, "ee_plus", a.Axes[i], m.Oat[i].Plus, NAN, NAN);
        for (size_t i = 0; i < a.Axes.size(); ++i) {
          // Passed as a double to share AppendRow, which writes a whole number without decimals.
          AppendRow(out, m.Metric, "rank", a.Axes[i], static_cast<double>(m.Oat[i].Rank), NAN, NAN);
        }
        break;
    }
  }
  return out;
}
