// A point's runs folded over the seeds (the mean, or the worst end of each metric), its
// objectives and constraints, and how infeasible points rank; the front and its knee.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pareto.h"
#include "tune_file.h"
#include "tune_point.h"

namespace {

TTuneFile Parse(const std::string& lines) {
  TTuneFile tune;
  TStudyError error;
  EXPECT_TRUE(ParseTuneFile("tune EdSpeed 1 6\n" + lines + "budget 100\nstep 1\n", tune, error)) << error.What;
  return tune;
}

size_t At(const char* name) { return static_cast<size_t>(FindMetric(name) - MetricTable().data()); }

TMetricValues SeedRun(double rms, double inBand, double meanError, std::optional<double> settling = std::nullopt) {
  TMetricValues v;
  v.Samples = 100;
  v.RmsError = rms;
  v.InBand = inBand;
  v.MeanError = meanError;
  if (settling) v.SettlingTime = *settling;
  return v;
}

TEST(TunePoint, FoldsTheSeedsIntoTheMeanOrTheWorst) {
  const std::vector<TMetricValues> runs{SeedRun(1, 0.9, -2, 4), SeedRun(3, 0.5, 1, 6), SeedRun(2, 0.7, 0.5)};
  const std::vector<std::string> ok(3, "ok");

  TTunePoint mean;
  FoldSeeds(Parse("minimize rms_error\nseeds 1 3\n"), ok, runs, mean);
  EXPECT_EQ(mean.Status, "ok");
  EXPECT_EQ(mean.Metrics[At("rms_error")], 2);
  EXPECT_DOUBLE_EQ(*mean.Metrics[At("in_band")], 0.7);
  EXPECT_DOUBLE_EQ(*mean.Metrics[At("mean_error")], -0.5 / 3);
  EXPECT_EQ(mean.Metrics[At("samples")], 100);
  // One seed's run leaves it empty: so is the fold.
  EXPECT_FALSE(mean.Metrics[At("settling_time")]);

  TTunePoint worst;
  FoldSeeds(Parse("minimize rms_error\nseeds 1 3 max\n"), ok, runs, worst);
  EXPECT_EQ(worst.Metrics[At("rms_error")], 3);    // larger is worse
  EXPECT_EQ(worst.Metrics[At("in_band")], 0.5);    // smaller is worse
  EXPECT_EQ(worst.Metrics[At("mean_error")], -2);  // farther from 0 is worse
  EXPECT_FALSE(worst.Metrics[At("settling_time")]);
}

TEST(TunePoint, TheFirstFaultThenADivergenceMakesTheStatus) {
  const TTuneFile tune = Parse("minimize rms_error\n");
  const std::vector<TMetricValues> runs(3, SeedRun(1, 1, 0));
  struct TCase {
    std::vector<std::string> Statuses;
    const char* Status;
  };
  const TCase cases[] = {
      {{"ok", "ok", "ok"}, "ok"},
      {{"ok", "diverged", "ok"}, "diverged"},
      {{"diverged", "fault: A.", "fault: B."}, "fault: A."},
  };
  for (const TCase& c : cases) {
    TTunePoint point;
    FoldSeeds(tune, c.Statuses, runs, point);
    EXPECT_EQ(point.Status, c.Status);
  }
}

TEST(TunePoint, ObjectivesConstraintsAndRanks) {
  const TTuneFile tune = Parse(
      "minimize rms_error + 0.5*rudder_rms\nsubject rudder_max <= 10\nsubject in_band >= 0.8\nsubject mean_error <= 0\n");
  const auto point = [&](double rms, double rudder, double rudderMax, double inBand, double meanError,
                         const char* status = "ok") {
    TTunePoint p;
    p.Status = status;
    p.Metrics.assign(MetricTable().size(), std::nullopt);
    p.Metrics[At("rms_error")] = rms;
    p.Metrics[At("rudder_rms")] = rudder;
    p.Metrics[At("rudder_max")] = rudderMax;
    p.Metrics[At("in_band")] = inBand;
    p.Metrics[At("mean_error")] = meanError;
    JudgePoint(tune, p);
    return p;
  };
  const TTunePoint good = point(1, 2, 8, 0.9, 0);
  EXPECT_TRUE(good.Feasible);
  EXPECT_EQ(good.Objectives[0], 2);
  EXPECT_EQ(PointFitness(tune, good), (TFitness{2}));

  // 20 % beyond 10, 25 % below 0.8, and 0.5 beyond a bound of 0, counted as it stands.
  const TTunePoint breaks = point(0.1, 0, 12, 0.6, 0.5);
  EXPECT_FALSE(breaks.Feasible);
  EXPECT_FALSE(breaks.Failed);
  EXPECT_DOUBLE_EQ(breaks.Violation, 0.2 + 0.25 + 0.5);
  const TTunePoint breaksLess = point(5, 5, 11, 0.9, 0);
  const TTunePoint diverged = point(0.1, 0, 1, 1, 0, "diverged");
  EXPECT_TRUE(diverged.Failed);
  TTunePoint empty = point(1, 1, 1, 1, 0);
  empty.Metrics[At("rudder_rms")].reset();
  JudgePoint(tune, empty);
  EXPECT_TRUE(empty.Failed);
  EXPECT_FALSE(empty.Objectives[0]);

  // A feasible point beats every infeasible one, however good their objectives; among those the
  // lesser breach ranks first, and a failed run last; in the optimiser's eyes too.
  const std::vector<const TTunePoint*> order{&good, &breaksLess, &breaks, &diverged};
  for (size_t a = 0; a < order.size(); ++a) {
    for (size_t b = a + 1; b < order.size(); ++b) {
      EXPECT_TRUE(RanksBefore(tune, *order[a], *order[b])) << a << " before " << b;
      EXPECT_FALSE(RanksBefore(tune, *order[b], *order[a])) << b << " after " << a;
      EXPECT_LT(PointFitness(tune, *order[a])[0], PointFitness(tune, *order[b])[0]) << a << " below " << b;
    }
  }
  // Equals rank by their evaluation.
  TTunePoint later = good;
  later.Eval = 5;
  EXPECT_TRUE(RanksBefore(tune, good, later));
}

TEST(TunePoint, AMaximisedObjectiveIsNegatedForTheOptimiserOnly) {
  const TTuneFile tune = Parse("maximize in_band\nminimize rms_error\n");
  TTunePoint p;
  p.Status = "ok";
  p.Metrics.assign(MetricTable().size(), std::nullopt);
  p.Metrics[At("in_band")] = 0.9;
  p.Metrics[At("rms_error")] = 1.5;
  JudgePoint(tune, p);
  EXPECT_EQ(p.Objectives[0], 0.9);
  EXPECT_EQ(MinimisedObjectives(tune, p), (std::vector<double>{-0.9, 1.5}));
  EXPECT_EQ(PointFitness(tune, p), (TFitness{-0.9, 1.5}));
}

TEST(Pareto, TheNonDominatedSetAndItsKnee) {
  // A convex front y = 1/x from x = 1 to 4, two dominated points and a copy of a front point.
  const std::vector<std::vector<double>> points{{1, 1}, {2, 0.5}, {4, 0.25}, {2, 1}, {3, 0.5}, {2, 0.5}, {1.25, 0.8}};
  const std::vector<size_t> front = NonDominated(points);
  EXPECT_EQ(front, (std::vector<size_t>{0, 1, 2, 5, 6}));
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t f : front) EXPECT_FALSE(Dominates(points[i], points[f])) << i << " over " << f;
  }
  EXPECT_TRUE(Dominates(points[1], points[3]));
  EXPECT_FALSE(Dominates(points[1], points[5]));
  // Scaled to the front's range, (2, 0.5) is (1/3, 1/3): farthest from the line x + y = 1;
  // its copy comes later.
  EXPECT_EQ(Knee(points, front), 1u);
  const std::vector<size_t> two{0, 2};
  EXPECT_EQ(Knee(points, two), 0u);
  EXPECT_FALSE(Knee(points, std::vector<size_t>{}));
}

}  // namespace
