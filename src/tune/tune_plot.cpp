/*
 * Builds a scatter plot description from points already judged: with one objective a dot per
 * evaluation and the running best, with two the feasible dots and their front. Feasible points
 * have their objectives dereferenced without a check, so JudgePoint must have run on them first.
 * The front and its knee come from TuneFront and BestPoint, so the picture and the text report
 * name the same points. Painting is a last, separate step that hands the finished plot to the plot
 * layer.
 */
#include "tune_plot.h"

#include <algorithm>
#include <cmath>

#include "plot_text.h"
#include "study_csv.h"
#include "tune_report.h"

namespace {

// Convergence names groups 0 and 1, so its best line at 2 lies one past them; Front names group 0
// alone, so its path at 1 does too. Infeasible and front share 1 without a clash because no plot
// uses both.
constexpr uint16_t kFeasibleGroup = 0, kInfeasibleGroup = 1, kBestGroup = 2, kFrontGroup = 1;

TRunState StateOf(const TTunePoint& point) {
  if (point.Status.starts_with(kStatusFaultPrefix)) return TRunState::Fault;
  if (point.Status == kStatusDiverged) return TRunState::Diverged;
  return TRunState::Ok;
}

std::string Title(std::string_view name, std::string_view what) {
  std::string title(name);
  if (!title.empty()) title += ": ";
  return title + std::string(what);
}

// A log axis when every value is above 0 and they span more than a decade and a half: an
// objective falls by orders of magnitude from the first generation's worst.
TAxisScale ScaleFor(const std::vector<double>& values) {
  // With no finite value the ratio becomes -inf / inf, a NaN, which fails the comparison and gives
  // a linear axis. Values from 0.5 to 20 have a ratio of 40 and go logarithmic, 1 to 20 do not.
  double least = INFINITY, most = -INFINITY;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    least = std::min(least, v);
    most = std::max(most, v);
  }
  return least > 0 && most / least > 30 ? TAxisScale::Log : TAxisScale::Linear;
}

TScatterPlot Convergence(const TTuneFile& tune, std::span<const TTunePoint> points, std::string_view name) {
  TScatterPlot plot;
  const TObjective& objective = tune.Objectives[0];
  plot.Title =
      Title(name, "convergence of " + std::string(objective.Maximize ? "maximize " : "minimize ") + objective.Text());
  plot.X.Title = "evaluation";
  plot.Y.Title = ObjectiveTitle(tune, 0);
  plot.Groups = {"feasible", "infeasible"};
  TScatterBand best;
  best.Group = kBestGroup;
  best.MidName = "best feasible so far";
  std::vector<double> shown;
  const TTunePoint* leader = nullptr;
  for (const TTunePoint& p : points) {
    TScatterPoint dot;
    dot.X = static_cast<double>(p.Eval + 1);
    dot.Y = p.Objectives[0].value_or(kNoValue);
    dot.Run = p.Eval;
    dot.Group = p.Feasible ? kFeasibleGroup : kInfeasibleGroup;
    dot.State = StateOf(p);
    plot.Points.push_back(dot);
    if (std::isfinite(dot.Y)) shown.push_back(dot.Y);
    if (p.Feasible && (!leader || RanksBefore(tune, p, *leader))) leader = &p;
    // From the first feasible evaluation on, each evaluation adds an entry, so the line holds
    // level until beaten: minimised objectives 5, 7, 3 give 5, 5, 3. Low, high and middle are
    // equal, a band of no width.
    if (leader) {
      const double v = *leader->Objectives[0];
      best.X.push_back(dot.X);
      best.Low.push_back(v);
      best.High.push_back(v);
      best.Mid.push_back(v);
    }
  }
  if (!best.X.empty()) plot.Bands.push_back(std::move(best));
  plot.Y.Scale = ScaleFor(shown);
  return plot;
}

// How far beyond the front's far end, in front spans, a feasible point may lie and still be
// drawn: a point of the first generation far off would squeeze the front into a corner.
constexpr double kFrontMargin = 1.5;

TScatterPlot Front(const TTuneFile& tune, std::span<const TTunePoint> points, std::string_view name) {
  TScatterPlot plot;
  plot.X.Title = ObjectiveTitle(tune, 0);
  plot.Y.Title = ObjectiveTitle(tune, 1);
  plot.Groups = {"feasible"};  // the front's points are named by its path
  std::vector<size_t> front = TuneFront(tune, points);
  std::stable_sort(front.begin(), front.end(), [&](size_t a, size_t b) {
    return MinimisedObjectives(tune, points[a]) < MinimisedObjectives(tune, points[b]);
  });
  // The front's range in each objective, as the user's values (a maximised one not negated).
  double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
  // With no feasible point the range stays infinite, but near is then never called.
  for (size_t i : front) {
    for (size_t k = 0; k < 2; ++k) {
      low[k] = std::min(low[k], *points[i].Objectives[k]);
      high[k] = std::max(high[k], *points[i].Objectives[k]);
    }
  }
  const auto near = [&](const TTunePoint& p) {
    for (size_t k = 0; k < 2; ++k) {
      // A front of one point has no span, so a tiny share of its magnitude stands in. A front from
      // 2 to 6 spans 4, and points from -4 to 12 are drawn.
      const double span = std::max(high[k] - low[k], std::fabs(high[k]) * 1e-9);
      const double v = *p.Objectives[k];
      if (v > high[k] + kFrontMargin * span || v < low[k] - kFrontMargin * span) return false;
    }
    return true;
  };
  // A front point lies inside the range that near tests, so its entry is filled before the path
  // reads it; SIZE_MAX stays for points not drawn.
  std::vector<size_t> indexOf(points.size(), SIZE_MAX);  // the plot's point of each evaluation
  std::vector<double> xs, ys;
  size_t away = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const TTunePoint& p = points[i];
    if (!p.Feasible) continue;
    if (!near(p)) {
      ++away;
      continue;
    }
    TScatterPoint dot;
    dot.X = *p.Objectives[0];
    dot.Y = *p.Objectives[1];
    dot.Run = p.Eval;
    indexOf[i] = plot.Points.size();
    plot.Points.push_back(dot);
    xs.push_back(dot.X);
    ys.push_back(dot.Y);
  }
  TScatterPath path;
  path.Group = kFrontGroup;
  path.Name = "front";
  for (size_t i : front) {
    plot.Points[indexOf[i]].Group = kFrontGroup;
    path.Points.push_back(indexOf[i]);
  }
  if (!path.Points.empty()) plot.Paths.push_back(std::move(path));
  if (const std::optional<size_t> knee = BestPoint(tune, points)) {
    plot.Labels.push_back({indexOf[*knee], "knee (eval " + std::to_string(points[*knee].Eval) + ")"});
  }
  plot.Title = Title(name, "front of " + tune.Objectives[0].Text() + " against " + tune.Objectives[1].Text());
  if (away > 0)
    plot.Title += " (" + std::to_string(away) + " far feasible " + (away == 1 ? "point" : "points") + " left out)";
  // Scaled by the drawn points alone, so one left out cannot force a log axis.
  plot.X.Scale = ScaleFor(xs);
  plot.Y.Scale = ScaleFor(ys);
  return plot;
}

}  // namespace

std::string ObjectiveTitle(const TTuneFile& tune, size_t k) {
  const TObjective& objective = tune.Objectives[k];
  std::string title = objective.Maximize ? "maximize " : "";
  for (size_t t = 0; t < objective.Terms.size(); ++t) {
    const TObjectiveTerm& term = objective.Terms[t];
    if (t > 0) title += " + ";
    if (!term.WeightText.empty()) title += term.WeightText + "*";
    title += UnitTitle(term.Metric->Name, term.Metric->Unit);
  }
  return title;
}

TScatterPlot TunePlot(const TTuneFile& tune, std::span<const TTunePoint> points, std::string_view name) {
  return tune.Objectives.size() == 2 ? Front(tune, points, name) : Convergence(tune, points, name);
}

std::vector<TPlotHit> PaintTunePlot(Canvas& canvas, const TTuneFile& tune, std::span<const TTunePoint> points,
                                    std::string_view name) {
  return PaintScatterPlot(canvas, TunePlot(tune, points, name));
}
