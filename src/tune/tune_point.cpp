/*
 * Carries a point from its raw runs to a verdict: FoldSeeds merges the seeds into one status and a
 * metric list in table order, and JudgePoint turns these into objectives, violation and
 * feasibility. PointFitness and RanksBefore then read that verdict, so they need both steps done
 * in this order. The first gives the optimiser plain numbers to minimise, the second compares two
 * points directly and breaks ties by evaluation number.
 */
#include "tune_point.h"

#include <cmath>

#include "study_csv.h"

namespace {

enum class TWorse { Larger, Smaller, FartherFromZero };

// Which end of a metric is the worse one, for "seeds A B max".
TWorse WorseEnd(const TMetricSpec& metric) {
  const std::string_view name = metric.Name;
  // A metric not named here counts as worse when larger, so a new one where more is better must be
  // added.
  if (name == "in_band" || name == "damping" || name == "samples") return TWorse::Smaller;
  if (name == "mean_error") return TWorse::FartherFromZero;
  return TWorse::Larger;
}

bool Worse(TWorse worse, Extended a, Extended b) {
  switch (worse) {
    case TWorse::Larger: return a > b;
    case TWorse::Smaller: return a < b;
    case TWorse::FartherFromZero: return std::fabs(a) > std::fabs(b);
  }
  return false;
}

std::optional<Extended> Value(const TMetricValues& values, const TMetricSpec& metric) {
  if (metric.Kind == TMetricKind::Count) return static_cast<Extended>(values.*metric.Count);
  return values.*metric.Real;
}

// Holds for pointers into the table's own storage; a copied spec would give a meaningless index.
size_t MetricIndex(const TMetricSpec* metric) { return static_cast<size_t>(metric - MetricTable().data()); }

// The penalties: every feasible fitness lies below the first, constraint breakers between the
// two (the more they break, the higher), failed points at the second.
constexpr double kBreaksConstraints = 1e30;
constexpr double kFailed = 3e30;

}  // namespace

void FoldSeeds(const TTuneFile& tune, std::span<const std::string> statuses, std::span<const TMetricValues> metrics,
               TTunePoint& point) {
  point.Status = std::string(kStatusOk);
  // A fault ends the search, while a divergence is noted and the loop goes on, since a later
  // seed's fault outranks it.
  for (const std::string& status : statuses) {
    if (status.starts_with(kStatusFaultPrefix)) {
      point.Status = status;
      break;
    }
    if (status == kStatusDiverged) point.Status = status;
  }
  const std::span<const TMetricSpec> table = MetricTable();
  point.Metrics.assign(table.size(), std::nullopt);
  for (size_t m = 0; m < table.size(); ++m) {
    const TWorse worse = WorseEnd(table[m]);
    Extended sum = 0, worst = 0;
    bool defined = !metrics.empty();
    for (size_t s = 0; s < metrics.size() && defined; ++s) {
      const std::optional<Extended> v = Value(metrics[s], table[m]);
      if (!v) {
        defined = false;
        break;
      }
      sum += *v;
      // The first seed's value starts the worst; the initial 0 would otherwise beat values such as
      // -3 and -1 where larger is worse.
      if (s == 0 || Worse(worse, *v, worst)) worst = *v;
    }
    if (!defined) continue;
    const Extended folded = tune.Seeds.Worst ? worst : sum / static_cast<Extended>(metrics.size());
    point.Metrics[m] = static_cast<double>(folded);
  }
}

void JudgePoint(const TTuneFile& tune, TTunePoint& point) {
  point.Objectives.assign(tune.Objectives.size(), std::nullopt);
  point.Failed = point.Status != kStatusOk;
  for (size_t k = 0; k < tune.Objectives.size(); ++k) {
    Extended sum = 0;
    bool defined = true;
    for (const TObjectiveTerm& term : tune.Objectives[k].Terms) {
      const std::optional<double>& m = point.Metrics[MetricIndex(term.Metric)];
      if (!m) {
        defined = false;
        break;
      }
      sum += static_cast<Extended>(term.Weight) * static_cast<Extended>(*m);
    }
    const auto value = static_cast<double>(sum);
    // A sum that overflows a double or is NaN counts as undefined, like one with a missing metric.
    if (defined && std::isfinite(value)) {
      point.Objectives[k] = value;
    } else {
      point.Failed = true;
    }
  }
  point.Violation = 0;
  for (const TConstraint& c : tune.Constraints) {
    const std::optional<double>& m = point.Metrics[MetricIndex(c.Metric)];
    // A NaN would fail the test for beyond > 0 and pass as a constraint kept, so it fails the
    // point here.
    if (!m || std::isnan(*m)) {
      point.Failed = true;
      continue;
    }
    const double beyond = c.AtMost ? *m - c.Bound : c.Bound - *m;
    // A value of 25 against a bound of <= 20 adds 5 / 20 = 0.25; being relative, breaches in
    // different units can be summed.
    if (beyond > 0) point.Violation += c.Bound != 0 ? beyond / std::fabs(c.Bound) : beyond;
  }
  point.Feasible = !point.Failed && point.Violation == 0;
  if (point.Failed) point.Violation = 0;
}

std::vector<double> MinimisedObjectives(const TTuneFile& tune, const TTunePoint& point) {
  std::vector<double> minimised(tune.Objectives.size(), 0.0);
  for (size_t k = 0; k < minimised.size(); ++k) {
    // The 0 is a mere placeholder that lets infeasible points through without a crash; it must not
    // be compared as a real objective.
    const double v = point.Objectives[k].value_or(0.0);
    minimised[k] = tune.Objectives[k].Maximize ? -v : v;
  }
  return minimised;
}

TFitness PointFitness(const TTuneFile& tune, const TTunePoint& point) {
  if (point.Feasible) return MinimisedObjectives(tune, point);
  // The fraction squeezes a violation into the range 0 to 1: 0.25 becomes 0.2 and a penalty of
  // 1.2e30. However large a finite violation is, the penalty does not pass 2e30 and stays under a
  // failed point's.
  const double penalty = point.Failed ? kFailed : kBreaksConstraints * (1 + point.Violation / (1 + point.Violation));
  return TFitness(tune.Objectives.size(), penalty);
}

bool RanksBefore(const TTuneFile& tune, const TTunePoint& a, const TTunePoint& b) {
  if (a.Feasible != b.Feasible) return a.Feasible;
  if (a.Feasible) {
    const double fa = MinimisedObjectives(tune, a)[0], fb = MinimisedObjectives(tune, b)[0];
    if (fa != fb) return fa < fb;
  } else if (a.Failed != b.Failed) {
    return !a.Failed;
  } else if (a.Violation != b.Violation) {
    return a.Violation < b.Violation;
  }
  return a.Eval < b.Eval;
}
