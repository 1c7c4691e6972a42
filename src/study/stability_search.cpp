#include "stability_search.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "extended.h"
#include "number_text.h"
#include "panel_table.h"

namespace {

// Enough for any bracket of doubles to shrink to neighbours even with one probe per round.
constexpr int kMaxRounds = 4000;

std::vector<bool> Ask(const TStabilityProbe& probe, const std::vector<double>& values, int round,
                      std::vector<TSearchProbe>& probes) {
  std::vector<bool> answers = probe(values);
  if (answers.size() != values.size()) {
    throw std::runtime_error("the stability probe gave " + std::to_string(answers.size()) + " answers for " +
                             std::to_string(values.size()) + " values");
  }
  for (size_t i = 0; i < values.size(); ++i) probes.push_back({values[i], answers[i], round});
  return answers;
}

bool NarrowEnough(double a, double b, double tolerance) {
  return b - a <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

// The shortest decimal in the middle half between a < b.
double Middle(double a, double b) {
  const Extended middle = (Extended(a) + Extended(b)) / 2;
  return ShortDecimalNear(static_cast<double>(middle), static_cast<double>((Extended(b) - Extended(a)) / 4));
}

// Every change of the answer between neighbours of the probes in order of value.
std::vector<TSearchChange> ChangesAlong(std::vector<TSearchProbe> probes) {
  std::sort(probes.begin(), probes.end(),
            [](const TSearchProbe& x, const TSearchProbe& y) { return x.Value < y.Value; });
  std::vector<TSearchChange> changes;
  for (size_t i = 1; i < probes.size(); ++i) {
    const TSearchProbe& below = probes[i - 1];
    const TSearchProbe& above = probes[i];
    if (below.Stable == above.Stable) continue;
    changes.push_back({below.Value, above.Value, below.Stable, Middle(below.Value, above.Value)});
  }
  return changes;
}

}  // namespace

bool IsStableRun(bool faulted, const TSteeringMetrics& metrics) {
  return !faulted && metrics.Values().Diverged == 0 && metrics.InBandOverEnd(kStableEndFraction);
}

TSearchResult SearchStabilityBoundary(double lo, double hi, double tolerance, int probesPerRound, double initial,
                                      const TStabilityProbe& probe, const TProbeValue& typed) {
  TSearchResult result;
  const int w = std::max(probesPerRound, 1);
  const auto used = [&typed](double point) { return typed ? typed(point) : point; };
  lo = used(lo);
  hi = used(hi);
  const std::vector<bool> ends = Ask(probe, {lo, hi}, 0, result.Probes);
  result.StableAtLo = ends[0];
  result.StableAtHi = ends[1];
  if (ends[0] == ends[1]) {
    result.SameAtBothEnds = true;
    return result;
  }
  // The bracket [a, b]: a answers like LO, b does not.
  double a = lo, b = hi;
  const bool at_a = ends[0];
  std::vector<double> points;
  while (!NarrowEnough(a, b, tolerance) && result.Rounds < kMaxRounds) {
    points.clear();
    // W points evenly inside, each moved to the shortest decimal within a quarter of their
    // spacing: the bracket still shrinks by at least 1.5 / (W + 1) a round. Typing a point
    // moves it further only once the spacing is below the field's last place; points that
    // then fall together or onto an end are dropped.
    const Extended spacing = (Extended(b) - Extended(a)) / (w + 1);
    const double slack = static_cast<double>(spacing / 4);
    for (int i = 1; i <= w; ++i) {
      const double p = used(ShortDecimalNear(static_cast<double>(Extended(a) + spacing * i), slack));
      if (p > a && p < b && (points.empty() || p > points.back())) points.push_back(p);
    }
    if (points.empty()) break;  // a and b are neighbouring doubles
    ++result.Rounds;
    const std::vector<bool> answers = Ask(probe, points, result.Rounds, result.Probes);
    double left = a;
    double right = b;
    for (size_t i = 0; i < points.size(); ++i) {
      if (answers[i] != at_a) {
        right = points[i];
        break;
      }
      left = points[i];
    }
    a = left;
    b = right;
  }
  result.StableSide = at_a ? a : b;
  result.UnstableSide = at_a ? b : a;
  result.Boundary = Middle(a, b);
  if (initial != 0) result.Margin = result.Boundary / initial;
  result.Changes = ChangesAlong(result.Probes);
  return result;
}

uint64_t MaxSearchProbes(const TSearch& search) {
  return 2 + static_cast<uint64_t>(kMaxRounds) * static_cast<uint64_t>(std::max(search.ProbesPerRound, 1));
}

TSearchResult SearchStabilityBoundary(const TSearch& search, const TStabilityProbe& probe) {
  const TFieldSpec& field = *search.Target.Field;
  return SearchStabilityBoundary(search.Lo, search.Hi, search.Tolerance, search.ProbesPerRound,
                                 FieldInitialValue(field), probe,
                                 [&field](double point) { return TypedValue(field, point); });
}

std::string SearchReport(const TSearch& search, const TSearchResult& result) {
  std::string out;
  const std::string& name = search.Name;
  for (const TSearchProbe& p : result.Probes) {
    out += name + "=" + TypedValueText(*search.Target.Field, p.Value) + (p.Stable ? " stable" : " unstable") + " (round " +
           std::to_string(p.Round) + ")\n";
  }
  if (result.SameAtBothEnds) {
    out += std::string("no boundary: ") + (result.StableAtLo ? "stable" : "unstable") + " at both ends, " +
           TypedValueText(*search.Target.Field, search.Lo) + " and " + TypedValueText(*search.Target.Field, search.Hi) +
           "\n";
    return out;
  }
  if (!result.Monotone()) {
    out += "not monotone: the answer changes " + std::to_string(result.Changes.size()) + " times between " +
           TypedValueText(*search.Target.Field, search.Lo) + " and " + TypedValueText(*search.Target.Field, search.Hi) +
           ", no clean boundary\n";
    for (const TSearchChange& c : result.Changes) {
      const char* below = c.StableBelow ? "stable" : "unstable";
      const char* above = c.StableBelow ? "unstable" : "stable";
      out += "change " + name + "=" + FieldValueText(c.Middle) + " (" + below + " at " + FieldValueText(c.Below) +
             ", " + above + " at " + FieldValueText(c.Above) + ")\n";
    }
    return out;
  }
  out += "boundary " + name + "=" + FieldValueText(result.Boundary) + " (stable at " +
         FieldValueText(result.StableSide) + ", unstable at " + FieldValueText(result.UnstableSide) + ")\n";
  const std::string initial = search.Target.Field->InitialText;
  if (result.Margin) {
    // As precise as the boundary: the shortest decimal within a quarter of the last bracket.
    const double initialValue = FieldInitialValue(*search.Target.Field);
    const double slack = std::fabs(result.UnstableSide - result.StableSide) / 4 / std::fabs(initialValue);
    out += "margin " + ShortestText(ShortDecimalNear(*result.Margin, slack)) + " (boundary / initial value " +
           initial + ")\n";
  } else {
    out += "margin: none, the initial value " + initial + " is 0\n";
  }
  return out;
}
