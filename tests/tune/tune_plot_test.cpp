// The pictures of a tune as data for the scatter plot: the convergence's dots and its line of
// the best feasible objective so far, the front joined in order with its knee labelled and the
// points far off it left out, the axes named with each metric's unit; and the markers' hits
// naming their evaluations.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_canvas.h"
#include "tune_plot.h"

namespace {

TTuneFile Parse(const std::string& head) {
  TTuneFile tune;
  TStudyError error;
  EXPECT_TRUE(ParseTuneFile("tune EdSpeed 1 6\n" + head + "budget 100\nstep 1\n", tune, error)) << error.What;
  return tune;
}

size_t At(const char* name) { return static_cast<size_t>(FindMetric(name) - MetricTable().data()); }

TTunePoint Point(const TTuneFile& tune, uint64_t eval, double rms, double rate, const char* status = "ok") {
  TTunePoint p;
  p.Eval = eval;
  p.Values = {"2"};
  p.Status = status;
  p.Metrics.assign(MetricTable().size(), std::nullopt);
  p.Metrics[At("rms_error")] = rms;
  p.Metrics[At("rudder_rate_rms")] = rate;
  p.Metrics[At("rudder_max")] = rate * 2;
  JudgePoint(tune, p);
  return p;
}

TEST(TunePlot, ConvergenceDrawsEveryEvaluationAndTheBestSoFar) {
  const TTuneFile tune = Parse("minimize rms_error + 0.3*rudder_rate_rms\nsubject rudder_max <= 10\n");
  // Objectives 2, 1.3 (breaks its constraint: rudder_max 12), 1.5, a fault, 1.1, 1.6.
  const std::vector<TTunePoint> points{Point(tune, 0, 1.7, 1), Point(tune, 1, -0.5, 6),
                                       Point(tune, 2, 1.2, 1), Point(tune, 3, 1, 1, "fault: X."),
                                       Point(tune, 4, 0.8, 1), Point(tune, 5, 1.3, 1)};
  const TScatterPlot plot = TunePlot(tune, points, "a.tune");
  EXPECT_EQ(plot.Title, "a.tune: convergence of minimize rms_error + 0.3*rudder_rate_rms");
  EXPECT_EQ(plot.X.Title, "evaluation");
  EXPECT_EQ(plot.Y.Title, "rms_error [deg] + 0.3*rudder_rate_rms [deg/s]");
  ASSERT_EQ(plot.Points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(plot.Points[i].X, static_cast<double>(i + 1));
    EXPECT_EQ(plot.Points[i].Run, i);
  }
  EXPECT_EQ(plot.Points[1].Group, 1);  // infeasible
  EXPECT_EQ(plot.Points[0].Group, 0);
  EXPECT_EQ(plot.Points[3].State, TRunState::Fault);
  // The best feasible so far: the infeasible 1.3 never counts.
  ASSERT_EQ(plot.Bands.size(), 1u);
  const std::vector<double> best{2, 2, 1.5, 1.5, 1.1, 1.1};
  ASSERT_EQ(plot.Bands[0].Mid.size(), best.size());
  for (size_t i = 0; i < best.size(); ++i) EXPECT_DOUBLE_EQ(plot.Bands[0].Mid[i], best[i]) << i;
  EXPECT_EQ(plot.Bands[0].MidName, "best feasible so far");

  // Every marker names its evaluation.
  RecordingCanvas canvas(1000, 640);
  const std::vector<TPlotHit> hits = PaintTunePlot(canvas, tune, points, "a.tune");
  std::vector<uint64_t> runs;
  for (const TPlotHit& hit : hits) runs.push_back(hit.Run);
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5}));
}

TEST(TunePlot, TheFrontJoinedInOrderItsKneeLabelledAndTheFarPointsLeftOut) {
  const TTuneFile tune = Parse("minimize rms_error\nmaximize rudder_rate_rms\n");
  // Maximising the second: the front runs from (1, 1) through (2, 3) to (4, 4); (3, 2) and
  // (50, 0.5) are dominated, the latter far off; the diverged point is no feasible one.
  std::vector<TTunePoint> points{Point(tune, 0, 4, 4), Point(tune, 1, 3, 2),    Point(tune, 2, 1, 1),
                                 Point(tune, 3, 2, 3), Point(tune, 4, 50, 0.5), Point(tune, 5, 2.5, 1, "diverged")};
  const TScatterPlot plot = TunePlot(tune, points, "b.tune");
  EXPECT_EQ(plot.Title, "b.tune: front of rms_error against rudder_rate_rms (1 far feasible point left out)");
  EXPECT_EQ(plot.X.Title, "rms_error [deg]");
  EXPECT_EQ(plot.Y.Title, "maximize rudder_rate_rms [deg/s]");
  // The feasible points near the front only: evaluations 0 to 3.
  std::vector<uint64_t> drawn;
  for (const TScatterPoint& p : plot.Points) drawn.push_back(p.Run);
  EXPECT_EQ(drawn, (std::vector<uint64_t>{0, 1, 2, 3}));
  ASSERT_EQ(plot.Paths.size(), 1u);
  std::vector<uint64_t> joined;
  for (size_t i : plot.Paths[0].Points) joined.push_back(plot.Points[i].Run);
  EXPECT_EQ(joined, (std::vector<uint64_t>{2, 3, 0}));
  EXPECT_EQ(plot.Paths[0].Name, "front");
  ASSERT_EQ(plot.Labels.size(), 1u);
  EXPECT_EQ(plot.Points[plot.Labels[0].Point].Run, 3u);
  EXPECT_EQ(plot.Labels[0].Text, "knee (eval 3)");
}

}  // namespace
