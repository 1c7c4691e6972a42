/*
 * Picks the winners of a tune and writes them up as text. TuneFront and BestPoint return indices
 * into the caller's points, and the report, its front table and the plot all look points up
 * through them. TuneReport goes from the objectives and the counts to the best of each choice
 * combination, then to the overall best and its re-check, and stops early when nothing is
 * feasible. BestPointScript goes the other way and turns one point back into script lines. The
 * points must be judged beforehand, with one value text per parameter.
 */
#include "tune_report.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "panel_table.h"
#include "pareto.h"
#include "tune_search.h"

namespace {

size_t MetricIndex(const TMetricSpec* metric) { return static_cast<size_t>(metric - MetricTable().data()); }

std::string Value(const std::optional<double>& v) { return v ? ReportNumber(*v) : "(none)"; }

// "EdTcVRot=2.5 Vane=USD".
std::string Values(const TTuneFile& tune, const std::vector<std::string>& values) {
  // The two lists run in parallel, so values needs an entry for each parameter, in file order.
  std::string text;
  for (size_t i = 0; i < tune.Parameters.size(); ++i) {
    if (!text.empty()) text += ' ';
    text += tune.Parameters[i].Name + "=" + values[i];
  }
  return text;
}

// "Vane=USD CbWave=1": the choices of combination k.
std::string CombinationName(const TTuneFile& tune, uint64_t k) {
  const std::vector<std::string> texts = CombinationTexts(tune, k);
  std::string text;
  // The texts cover the choices alone, so c advances only at a choice while i passes over
  // continuous fields too. With parameters Vane, EdTcVRot, CbWave, where the middle one is
  // continuous, CbWave takes texts[1].
  for (size_t i = 0, c = 0; i < tune.Parameters.size(); ++i) {
    if (!tune.Parameters[i].Choice) continue;
    if (!text.empty()) text += ' ';
    text += tune.Parameters[i].Name + "=" + texts[c++];
  }
  return text;
}

// The metrics the objectives and constraints name, each once, in table order.
std::string NamedMetrics(const TTuneFile& tune, const TTunePoint& point) {
  // Flags by table index drop duplicates: a metric that is both an objective's term and a
  // constraint is printed once.
  std::vector<bool> named(MetricTable().size(), false);
  for (const TObjective& o : tune.Objectives) {
    for (const TObjectiveTerm& t : o.Terms) named[MetricIndex(t.Metric)] = true;
  }
  for (const TConstraint& c : tune.Constraints) named[MetricIndex(c.Metric)] = true;
  std::string text;
  for (size_t m = 0; m < named.size(); ++m) {
    if (!named[m]) continue;
    if (!text.empty()) text += ' ';
    text += std::string(MetricTable()[m].Name) + "=" + Value(point.Metrics[m]);
  }
  return text;
}

std::string Objectives(const TTuneFile& tune, const TTunePoint& point) {
  if (tune.Objectives.size() == 1) return "objective " + Value(point.Objectives[0]);
  std::string text;
  for (size_t k = 0; k < tune.Objectives.size(); ++k) {
    text += (k ? ", objective " : "objective ") + std::to_string(k + 1) + " " + Value(point.Objectives[k]);
  }
  return text;
}

// Shows the two ends of the list, so it must not be empty and should run in order without gaps.
std::string SeedsText(const std::vector<uint32_t>& seeds) {
  return std::to_string(seeds.front()) + " to " + std::to_string(seeds.back());
}

// Columns padded to their widest cell, two blanks apart.
std::string Table(const std::vector<std::vector<std::string>>& rows) {
  // Widths grow with the longest row seen so far, so rows may differ in length. They count bytes,
  // not displayed characters.
  std::vector<size_t> width;
  for (const auto& row : rows) {
    width.resize(std::max(width.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  }
  std::string text;
  for (const auto& row : rows) {
    // This blank and the one before each cell make an indent of two. A cell is padded to its
    // column's width plus one, and the next cell's own blank completes the gap of two. The last
    // cell gets no padding, and an empty one, as in rows without the knee mark, has its blanks
    // trimmed.
    std::string line = " ";
    for (size_t c = 0; c < row.size(); ++c) {
      line += ' ' + row[c];
      if (c + 1 < row.size()) line += std::string(width[c] - row[c].size() + 1, ' ');
    }
    while (line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The rows a front's table shows: all of a short front; of a long one, points evenly along
// the first objective, both ends and the knee among them.
constexpr size_t kFrontRows = 12;

std::string FrontTable(const TTuneFile& tune, std::span<const TTunePoint> points, const std::vector<size_t>& front,
                       std::optional<size_t> knee) {
  std::vector<size_t> order = front;
  // Minimised values put the better end first, also for a maximised objective; points equal in it
  // keep the front's order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return MinimisedObjectives(tune, points[a])[0] < MinimisedObjectives(tune, points[b])[0];
  });
  if (order.size() > kFrontRows) {
    std::vector<size_t> shown;
    // Integer steps from 0 to the last index: 34 points give 0, 3, 6 up to 33. With more than
    // kFrontRows points each step is at least 1, so no row repeats.
    for (size_t r = 0; r < kFrontRows; ++r) shown.push_back(order[r * (order.size() - 1) / (kFrontRows - 1)]);
    if (knee && std::find(shown.begin(), shown.end(), *knee) == shown.end()) {
      // In its place along the front, instead of the shown point nearest to it.
      const size_t at = static_cast<size_t>(std::find(order.begin(), order.end(), *knee) - order.begin());
      // The search covers the inner rows alone, so both ends of the front stay shown. With 34
      // points and the knee at position 10, the row at 9 is nearer than the one at 12 and gives
      // way. Replacing the nearest row also keeps the rows sorted along the front.
      size_t nearest = 1;
      for (size_t r = 1; r + 1 < shown.size(); ++r) {
        const auto distance = [&](size_t i) {
          // Distance is counted in positions along the sorted front, not in objective values.
          const size_t pos = static_cast<size_t>(std::find(order.begin(), order.end(), shown[i]) - order.begin());
          return pos > at ? pos - at : at - pos;
        };
        if (distance(r) < distance(nearest)) nearest = r;
      }
      shown[nearest] = *knee;
    }
    order = std::move(shown);
  }
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> header{"eval"};
  for (const TTuneParameter& p : tune.Parameters) header.push_back(p.Name);
  for (const TObjective& o : tune.Objectives) header.push_back(o.Text());
  // An unnamed last column, which holds the knee mark.
  header.emplace_back("");
  rows.push_back(header);
  for (size_t i : order) {
    std::vector<std::string> row{std::to_string(points[i].Eval)};
    row.insert(row.end(), points[i].Values.begin(), points[i].Values.end());
    for (const std::optional<double>& o : points[i].Objectives) row.push_back(Value(o));
    row.emplace_back(knee && *knee == i ? "knee" : "");
    rows.push_back(std::move(row));
  }
  return Table(rows);
}

}  // namespace

// Empty unless the tune has two objectives. Infeasible points are dropped before the comparison,
// because their missing objectives read as 0 and could dominate real ones.
std::vector<size_t> TuneFront(const TTuneFile& tune, std::span<const TTunePoint> points) {
  if (tune.Objectives.size() != 2) return {};
  std::vector<size_t> feasible;
  std::vector<std::vector<double>> objectives;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i].Feasible) continue;
    feasible.push_back(i);
    objectives.push_back(MinimisedObjectives(tune, points[i]));
  }
  std::vector<size_t> front;
  // NonDominated numbers the feasible points alone, so its results are mapped back: if points 1
  // and 4 are feasible, its index 1 means point 4.
  for (size_t k : NonDominated(objectives)) front.push_back(feasible[k]);
  return front;
}

// Narrows the points to one combination if asked, chooses among these copies and maps the choice
// back to the caller's index. With two objectives the winner is the knee of the front, else the
// feasible point that ranks before the others. Returns nothing when no point is feasible.
std::optional<size_t> BestPoint(const TTuneFile& tune, std::span<const TTunePoint> points,
                                std::optional<uint64_t> combination) {
  std::vector<TTunePoint> own;
  std::vector<size_t> index;
  for (size_t i = 0; i < points.size(); ++i) {
    if (combination && points[i].Combination != *combination) continue;
    own.push_back(points[i]);
    index.push_back(i);
  }
  if (tune.Objectives.size() == 2) {
    const std::vector<size_t> front = TuneFront(tune, own);
    std::vector<std::vector<double>> objectives;
    // One entry per point in own, infeasible ones included, because the front's indices count all
    // of own. Leaving any out would shift them.
    for (const TTunePoint& p : own) objectives.push_back(MinimisedObjectives(tune, p));
    const std::optional<size_t> knee = Knee(objectives, front);
    if (!knee) return std::nullopt;
    return index[*knee];
  }
  std::optional<size_t> best;
  for (size_t i = 0; i < own.size(); ++i) {
    // Equal objectives go to the earlier evaluation, so the result does not depend on the order of
    // the points.
    if (own[i].Feasible && (!best || RanksBefore(tune, own[i], own[*best]))) best = i;
  }
  if (!best) return std::nullopt;
  return index[*best];
}

// A null recheck leaves its line out. A given one is printed only when there is a best point to
// set it against.
std::string TuneReport(const TTuneFile& tune, std::span<const TTunePoint> points, bool interrupted,
                       const TTuneRecheck* recheck) {
  std::string text;
  for (size_t k = 0; k < tune.Objectives.size(); ++k) {
    const TObjective& o = tune.Objectives[k];
    text += (tune.Objectives.size() == 1 ? std::string("objective") : "objective " + std::to_string(k + 1)) + ": " +
            (o.Maximize ? "maximize " : "minimize ") + o.Text() + "\n";
  }
  for (const TConstraint& c : tune.Constraints) text += "subject to: " + c.Text() + "\n";
  // A point costs one run per seed: 40 points on seeds 1 to 5 make 200 runs.
  const uint64_t perPoint = tune.Seeds.Line != 0 ? tune.Seeds.Count() : 1;
  const size_t feasible =
      static_cast<size_t>(std::count_if(points.begin(), points.end(), [](const TTunePoint& p) { return p.Feasible; }));
  // The evaluations are the points handed in, while generations and population describe the
  // planned search. An interrupted tune therefore shows fewer evaluations than their product.
  text +=
      "evaluations: " + std::to_string(points.size()) + " of a budget of " + std::to_string(tune.Budget) + " (" +
      std::to_string(tune.Shape.Generations) + (tune.Shape.Generations == 1 ? " generation of " : " generations of ") +
      std::to_string(tune.Shape.Population) +
      (tune.Shape.Combinations > 1 ? " for each of " + std::to_string(tune.Shape.Combinations) + " choice combinations"
                                   : "") +
      "), " + std::to_string(points.size() * perPoint) + " runs";
  if (tune.Seeds.Line != 0) {
    text += " on seeds " + std::to_string(tune.Seeds.First) + " to " + std::to_string(tune.Seeds.Last) + " (" +
            (tune.Seeds.Worst ? "the worst" : "the mean") + ")";
  }
  text += ", " + std::to_string(feasible) + " feasible\n";
  if (interrupted) text += "interrupted: the best so far\n";

  if (tune.Shape.Combinations > 1) {
    text += std::string(tune.Objectives.size() == 2 ? "knee" : "best") + " of each choice combination:\n";
    for (uint64_t k = 0; k < tune.Shape.Combinations; ++k) {
      text += "  " + CombinationName(tune, k) + ": ";
      // The index refers to the full list of points, not to this combination's share.
      if (const std::optional<size_t> best = BestPoint(tune, points, k)) {
        text += "eval " + std::to_string(points[*best].Eval) + ", " + Objectives(tune, points[*best]) + "\n";
      } else {
        text += "no feasible point\n";
      }
    }
  }
  // Chosen across the combinations together. With two objectives this is the knee of the joint
  // front, which need not be the knee of any single combination.
  const std::optional<size_t> best = BestPoint(tune, points);
  if (tune.Objectives.size() == 2) {
    const std::vector<size_t> front = TuneFront(tune, points);
    text += "front: " + std::to_string(front.size()) + " of " + std::to_string(feasible) + " feasible points";
    text += front.size() > kFrontRows ? " (" + std::to_string(kFrontRows) + " shown along it; the CSV marks them all)\n"
                                      : "\n";
    if (!front.empty()) text += FrontTable(tune, points, front, best);
  }
  // Leaves before p is read, as there is no point to describe.
  if (!best) {
    text += "no feasible point\n";
    return text;
  }
  const TTunePoint& p = points[*best];
  text += std::string(tune.Objectives.size() == 2 ? "knee" : "best") + ": eval " + std::to_string(p.Eval) +
          " (generation " + std::to_string(p.Generation) + "): " + Values(tune, p.Values) + "\n";
  text += "  " + Objectives(tune, p) + "; " + NamedMetrics(tune, p) + "\n";
  if (recheck) {
    text += "re-check on seeds " + SeedsText(recheck->Seeds) + ": ";
    // A feasible re-check has each objective defined. The tuned value stands beside it so that a
    // point that did well merely on the tuning seeds shows up.
    if (recheck->Point.Feasible) {
      std::string objectives;
      for (size_t k = 0; k < tune.Objectives.size(); ++k) {
        if (k) objectives += ", ";
        if (tune.Objectives.size() > 1) objectives += "objective " + std::to_string(k + 1) + " ";
        objectives += Value(recheck->Point.Objectives[k]) + " (tuned " + Value(p.Objectives[k]) + ")";
      }
      text += objectives + "\n";
    } else {
      text += "infeasible (" + recheck->Point.Status + (recheck->Point.Status == "ok" ? ", a constraint broken" : "") +
              ")\n";
    }
  }
  return text;
}

// Writes a comment header, then one step per parameter in file order and the seed last. The value
// texts go in as they were typed in the tune, with no conversion through a number that could round
// them.
std::string BestPointScript(const TTuneFile& tune, const TTunePoint& point, std::string_view tuneName) {
  std::string text = "# The ";
  text += tune.Objectives.size() == 2 ? "knee of the front" : "best point";
  text += " of " + std::string(tuneName) + ": eval " + std::to_string(point.Eval) + ", " + Objectives(tune, point) +
          ".\n# Run before the tune file's script, it gives the point's run";
  text += tune.Seeds.Line != 0 ? " on seed " + std::to_string(tune.Seeds.First) + ".\n" : ".\n";
  for (size_t i = 0; i < tune.Parameters.size(); ++i) {
    const TTuneParameter& p = tune.Parameters[i];
    const std::string& value = point.Values[i];
    switch (p.Target.Kind) {
      case TAxisKind::Field:
        text += "type " + p.Name + " " + value + "\n";
        // The key line must follow the type line of the same field, so that the key arrives when
        // the new text is in place.
        if (p.Target.Field->KeyDown) text += "key " + p.Name + " 13\n";
        break;
      case TAxisKind::CheckBox: text += "set " + p.Name + " " + value + "\n"; break;
      // The choice's text becomes part of the button's name: USD gives "set RbUSD 1".
      case TAxisKind::Vane: text += "set Rb" + value + " 1\n"; break;
      // Nothing is written here; the seed comes from the seeds line after the loop.
      case TAxisKind::Seed: break;
    }
  }
  // A script makes one run, so a point folded over several seeds is reproduced on the first of
  // them, and its metrics can differ from the folded ones in the header.
  if (tune.Seeds.Line != 0) text += "seed " + std::to_string(tune.Seeds.First) + "\n";
  return text;
}
