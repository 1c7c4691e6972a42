/*
 * Puts a study and its run plan into plain text that tells a reader what the study does. The
 * summary handles a search first, then a study without axes, then has one wording per way of
 * combining axes, with the axes described by local helpers. The run lines come from the plan
 * alone, one index at a time. No state is kept between calls, so the functions can be called in
 * any order.
 */
#include "plan_listing.h"

#include <vector>

#include "number_text.h"

namespace {

std::string Runs(uint64_t n) { return std::to_string(n) + (n == 1 ? " run" : " runs"); }

std::string Values(uint64_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// A number of the study file in plain form as the field reads it ("0.0004", not "4e-04").
std::string Number(double value) { return FieldValueText(value); }

// "EdSpeed (3 values)", "EdTcVRot (log 0.1 to 10)".
std::string Described(const TAxis& axis) {
  // Only range and log axes have their bounds printed; a list shows just its count and a field
  // axis just its name. A log axis from 0.1 to 10 with 5 values gives "(log 0.1 to 10, 5 values)"
  // after its name.
  switch (axis.Form) {
    case TAxisForm::Range:
      return axis.Name + " (range " + Number(axis.From) + " to " + Number(axis.To) + ", " + Values(axis.Count) + ")";
    case TAxisForm::Log:
      return axis.Name + " (log " + Number(axis.From) + " to " + Number(axis.To) + ", " + Values(axis.Count) + ")";
    case TAxisForm::List: return axis.Name + " (" + Values(axis.Count) + ")";
    case TAxisForm::FromField: return axis.Name;
  }
  return axis.Name;
}

// "EdSpeed (range 1 to 6)": a sampled axis, whose count is not used.
std::string Sampled(const TAxis& axis) {
  return axis.Name + " (" + (axis.Form == TAxisForm::Log ? "log " : "range ") + Number(axis.From) + " to " +
         Number(axis.To) + ")";
}

// `sampled` picks one wording for the whole list. The separator goes in from the second axis on,
// so a single axis stands alone and no axes give "".
std::string Joined(const std::vector<TAxis>& axes, const std::string& separator, bool sampled = false) {
  std::string out;
  for (size_t a = 0; a < axes.size(); ++a) {
    if (a > 0) out += separator;
    out += sampled ? Sampled(axes[a]) : Described(axes[a]);
  }
  return out;
}

}  // namespace

std::string PlanSummary(const TStudy& study) {
  // A search is told by its bounds and tolerance, so it returns before the run count, the axes or
  // the combination are looked at.
  if (study.Search) {
    const TSearch& s = *study.Search;
    return "search " + s.Name + " from " + Number(s.Lo) + " to " + Number(s.Hi) + " to a relative tolerance of " +
           Number(s.Tolerance) + ", " + std::to_string(s.ProbesPerRound) + " probes a round\n";
  }
  const uint64_t n = study.RunCount;
  if (study.Axes.empty()) return Runs(n) + ": the script alone\n";
  const TCombine& c = study.Combine;
  switch (c.Kind) {
    case TCombineKind::Grid: return Runs(n) + ": grid of " + Joined(study.Axes, " x ") + "\n";
    case TCombineKind::Zip: return Runs(n) + ": zip of " + Joined(study.Axes, ", ") + "\n";
    case TCombineKind::Lhs:
      return Runs(n) + ": Latin hypercube from seed " + std::to_string(c.Seed) + " over " + Joined(study.Axes, ", ") +
             "\n";
    case TCombineKind::Oat:
      return Runs(n) + ": the base run, then " + Joined(study.Axes, ", ") + " one at a time at -" +
             Number(c.Percent) + " % and +" + Number(c.Percent) + " % of the initial value\n";
    case TCombineKind::Sobol:
      // n counts the runs of the whole study, c.Runs only the base samples, so each gets its own
      // plural.
      return Runs(n) + ": Sobol indices" + (c.SecondOrder ? " of first, second and total order" : "") + " from " +
             std::to_string(c.Runs) + (c.Runs == 1 ? " base sample" : " base samples") + " of seed " +
             std::to_string(c.Seed) + " over " + Joined(study.Axes, ", ", true) + "\n";
    case TCombineKind::Morris:
      return Runs(n) + ": Morris elementary effects from " + std::to_string(c.Runs) +
             (c.Runs == 1 ? " trajectory" : " trajectories") + " on " + std::to_string(c.Levels) + " levels of seed " +
             std::to_string(c.Seed) + " over " + Joined(study.Axes, ", ", true) + "\n";
  }
  return "";
}

std::string PlanLine(const TRunPlan& plan, uint64_t index) {
  // Values and axes are paired by position: the plan must return them in the order of Axes(), and
  // no more values than there are axes.
  const std::vector<std::string> values = plan.Values(index);
  std::string line = "run " + std::to_string(index) + ":";
  for (size_t a = 0; a < values.size(); ++a) {
    line += ' ';
    line += plan.Axes()[a].Name;
    line += '=';
    line += values[a];
  }
  line += '\n';
  return line;
}

std::string PlanListing(const TStudy& study, const TRunPlan& plan) {
  std::string out = PlanSummary(study);
  for (uint64_t k = 0; k < plan.Count(); ++k) out += PlanLine(plan, k);
  return out;
}
