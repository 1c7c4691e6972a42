/*
 * Feeds a study's results into the Sobol, Morris or one-at-a-time calculation that fits how its
 * runs were laid out. AnalyseStudy refuses other studies, settles which metrics to take, prepares
 * what they share and then handles each metric on its own. The per-metric functions rely on the
 * plan's run order: for Sobol and Morris, consecutive blocks of runs form a sample or a
 * trajectory, and a block is used whole or not at all. The analysis is built locally and handed
 * over at the end, so after an error the caller holds an empty one.
 */
#include "study_analysis.h"

#include <cmath>
#include <limits>

#include "number_text.h"
#include "portable_math.h"
#include "script_words.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The columns to analyse, as indices into the table's metrics.
bool ChooseMetrics(const TResultsTable& table, const TAnalysisOptions& options, std::vector<size_t>& chosen,
                   std::string& error) {
  // Unasked, columns without a number are passed over in silence. A column asked for by name is
  // taken even then, and its runs end up in LeftOut.
  if (options.Metrics.empty()) {
    for (size_t m = 0; m < table.Metrics.size(); ++m) {
      if (table.HasNumbers[m]) chosen.push_back(m);
    }
    if (chosen.empty()) error = "no metric column of the results holds a number";
    return !chosen.empty();
  }
  // The order asked is kept, and a name given twice is analysed twice.
  for (const std::string& name : options.Metrics) {
    size_t m = 0;
    while (m < table.Metrics.size() && table.Metrics[m] != name) ++m;
    if (m == table.Metrics.size()) {
      std::string names;
      for (const std::string& column : table.Metrics) names += (names.empty() ? "" : ", ") + column;
      error = "no metric column " + Quoted(name) + " in the results (" +
              (names.empty() ? std::string("they have none") : "they have " + names) + ")";
      return false;
    }
    chosen.push_back(m);
  }
  return true;
}

// Whether a run takes part in the metric's analysis: it did not fail and has a value.
bool Usable(const TResultsTable& table, uint64_t run, size_t metric) {
  // NaN is the table's mark for an empty field. A failed run is dropped even where its row holds a
  // number.
  return !table.Failed[run] && !std::isnan(table.Value(run, metric));
}

// The typed value of a sampled axis as its coordinate in the unit cube: linear for range,
// logarithmic for log (with the program's own logarithm, as the plan's mapping).
double UnitCoordinate(const TAxis& axis, const std::string& text) {
  double value = 0;
  ReadFieldNumber(text, value);
  if (axis.Form == TAxisForm::Log) {
    // The share of the way on a logarithmic scale: from 1 to 100, a typed 10 gives ln 10 / ln 100
    // = 0.5.
    const Extended la = PortableLn(axis.From);
    return static_cast<double>((PortableLn(value) - la) / (PortableLn(axis.To) - la));
  }
  // From 2 to 6, a typed 3 gives (3 - 2) / (6 - 2) = 0.25. The result is narrowed to double only
  // after the division.
  return static_cast<double>((Extended(value) - Extended(axis.From)) / (Extended(axis.To) - Extended(axis.From)));
}

// Sample j is the block of `per` runs that starts at j * per. Values of complete blocks are copied
// in run order, so SobolIndices gets a shorter but gapless array, as if the samples left out had
// never been planned.
void AnalyseSobol(const TRunPlan& plan, const TResultsTable& table, size_t metric, const TBootstrapOptions& bootstrap,
                  TMetricAnalysis& out) {
  const TSaltelliDesign& design = *plan.Saltelli();
  const uint64_t per = design.RunsPerSample();
  std::vector<double> values;
  values.reserve(design.Count());
  for (uint64_t j = 0; j < design.Samples(); ++j) {
    bool usable = true;
    for (uint64_t k = 0; k < per && usable; ++k) usable = Usable(table, j * per + k, metric);
    if (!usable) {
      ++out.LeftOut;
      continue;
    }
    for (uint64_t k = 0; k < per; ++k) values.push_back(table.Value(j * per + k, metric));
  }
  out.Sobol = SobolIndices(values, design.Axes(), design.SecondOrder(), bootstrap);
  out.Used = out.Sobol.Samples;
  // The test of Used keeps a metric without one complete sample from being called constant.
  out.Constant = out.Used > 0 && out.Sobol.Variance == 0;
}

// Every run's point in the unit cube from the texts it typed: Morris' steps as typed.
std::vector<double> TypedPoints(const TRunPlan& plan) {
  const size_t axes = plan.Axes().size();
  // Run-major: axis a of a run is at run * axes + a, the layout from which AnalyseMorris cuts
  // whole trajectories.
  std::vector<double> points(plan.Count() * axes);
  std::vector<std::string> texts;
  for (uint64_t run = 0; run < plan.Count(); ++run) {
    plan.ValuesInto(run, texts);
    for (size_t a = 0; a < axes; ++a) points[run * axes + a] = UnitCoordinate(plan.Axes()[a], texts[a]);
  }
  return points;
}

// A trajectory is axes + 1 consecutive runs. Values and points are gathered in the same pass, so
// both skip the same trajectories and stay in step for ElementaryEffects.
void AnalyseMorris(const TRunPlan& plan, const std::vector<double>& points, const TResultsTable& table, size_t metric,
                   const TBootstrapOptions& bootstrap, TMetricAnalysis& out) {
  const TMorrisDesign& design = *plan.Morris();
  const size_t axes = design.Axes();
  const uint64_t per = axes + 1;
  std::vector<double> values, kept;
  for (uint64_t r = 0; r < design.Trajectories(); ++r) {
    bool usable = true;
    for (uint64_t k = 0; k < per && usable; ++k) usable = Usable(table, r * per + k, metric);
    if (!usable) {
      ++out.LeftOut;
      continue;
    }
    for (uint64_t k = 0; k < per; ++k) values.push_back(table.Value(r * per + k, metric));
    // With 3 axes a trajectory has 4 runs and 12 coordinates, so trajectory 1 takes entries 12 to
    // 23.
    kept.insert(kept.end(), points.begin() + static_cast<long>(r * per * axes),
                points.begin() + static_cast<long>((r + 1) * per * axes));
  }
  std::vector<double> effects;
  std::string unused;
  ElementaryEffects(values, kept, axes, effects, unused);  // the typed points were checked whole
  out.Morris = MorrisEffects(effects, axes, bootstrap);
  out.Used = out.Morris.Trajectories;
  bool varies = false;
  // An exact comparison with the first value: one difference of any size makes the metric vary.
  for (size_t i = 1; i < values.size() && !varies; ++i) varies = values[i] != values[0];
  out.Constant = out.Used > 0 && !varies;
}

// Run 0 is the base and axis a has runs 2a + 1 (minus) and 2a + 2 (plus), so axis 2 has runs 5 and
// 6. No block is dropped here: an unusable run becomes NaN by itself, and LeftOut counts single
// runs.
void AnalyseOat(const TRunPlan& plan, const TResultsTable& table, size_t metric, TMetricAnalysis& out) {
  const size_t axes = plan.Axes().size();
  const auto value = [&](uint64_t run) {
    if (Usable(table, run, metric)) return table.Value(run, metric);
    ++out.LeftOut;
    return kNaN;
  };
  // Read once, so an unusable base adds 1 to LeftOut however many axes share it.
  const double base = value(0);
  std::vector<double> minus(axes), plus(axes), down(axes), up(axes);
  std::vector<std::string> texts;
  for (size_t a = 0; a < axes; ++a) {
    const TFieldSpec& field = *plan.Axes()[a].Target.Field;
    const Extended initial = FieldInitialValue(field);
    for (uint64_t side = 0; side < 2; ++side) {
      const uint64_t run = 2 * a + 1 + side;
      plan.ValuesInto(run, texts);
      double typed = 0;
      ReadFieldNumber(texts[a], typed);
      // The relative step as typed, not as asked for: an initial 20 typed as 22 gives (22 - 20) /
      // 20 = 0.1.
      const auto step = static_cast<double>((Extended(typed) - initial) / initial);
      (side == 0 ? minus : plus)[a] = value(run);
      (side == 0 ? down : up)[a] = step;
    }
  }
  out.Oat = OatEffects(base, minus, plus, down, up);
  // Adds 1 for an axis with an effect on at least one side.
  for (const TOatEffect& e : out.Oat) out.Used += !std::isnan(e.Minus) || !std::isnan(e.Plus);
}

}  // namespace

// The text continues "the study is " in AnalyseStudy's message. A search study or one without axes
// is refused whatever its Combine.Kind, so those tests come before the switch.
std::string AnalysisRefusal(const TStudy& study) {
  if (study.Search) return "a search study";
  if (study.Axes.empty()) return "a study that varies nothing";
  switch (study.Combine.Kind) {
    case TCombineKind::Grid: return "a grid study";
    case TCombineKind::Zip: return "a zip study";
    case TCombineKind::Lhs: return "a Latin hypercube study";
    case TCombineKind::Oat:
    case TCombineKind::Sobol:
    case TCombineKind::Morris: return "";
  }
  return "";
}

// `plan` must be the plan of `study`: the design to read from it is chosen by the study's combine
// kind. `analysis` is cleared first and filled only on success.
bool AnalyseStudy(const TStudy& study, const TRunPlan& plan, const TResultsTable& table,
                  const TAnalysisOptions& options, TStudyAnalysis& analysis, std::string& error) {
  analysis = TStudyAnalysis{};
  // Past this test only sobol, morris and oat are left, which lets `default` below stand for oat.
  if (const std::string refusal = AnalysisRefusal(study); !refusal.empty()) {
    error = "the study is " + refusal + ": analyze takes combine sobol, morris and oat studies";
    return false;
  }
  std::vector<size_t> chosen;
  if (!ChooseMetrics(table, options, chosen, error)) return false;
  TStudyAnalysis a;
  for (const TAxis& axis : study.Axes) a.Axes.push_back(axis.Name);
  a.Bootstrap = options.Bootstrap;
  std::vector<double> points;
  switch (study.Combine.Kind) {
    case TCombineKind::Sobol:
      a.Kind = TAnalysisKind::Sobol;
      a.SecondOrder = study.Combine.SecondOrder;
      a.Units = plan.Saltelli()->Samples();
      break;
    case TCombineKind::Morris: {
      a.Kind = TAnalysisKind::Morris;
      a.Units = plan.Morris()->Trajectories();
      // The points depend on the plan alone, so they are computed once for all metrics.
      points = TypedPoints(plan);
      // The steps as typed: each trajectory must still move one axis at a time.
      std::vector<double> effects;
      std::string what;
      // Called for its check of the points only: zeros take the metric's place and the effects are
      // discarded.
      if (!ElementaryEffects(std::vector<double>(plan.Count(), 0.0), points, study.Axes.size(), effects, what)) {
        error = "the typed values of " + what + " (widen the axis's range or use fewer levels)";
        return false;
      }
      break;
    }
    default:
      a.Kind = TAnalysisKind::Oat;
      a.Units = 1;
      a.Percent = study.Combine.Percent;
      break;
  }
  for (size_t m : chosen) {
    // The reference is used only within this pass, as the next emplace_back may move the elements.
    TMetricAnalysis& out = a.Metrics.emplace_back();
    out.Metric = table.Metrics[m];
    switch (a.Kind) {
      case TAnalysisKind::Sobol: AnalyseSobol(plan, table, m, options.Bootstrap, out); break;
      case TAnalysisKind::Morris: AnalyseMorris(plan, points, table, m, options.Bootstrap, out); break;
      case TAnalysisKind::Oat: AnalyseOat(plan, table, m, out); break;
    }
  }
  analysis = std::move(a);
  return true;
}
