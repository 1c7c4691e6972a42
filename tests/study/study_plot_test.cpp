// A study's results as its plot, on the recording canvas: the kind that fits each combination of
// axes, markers and cells where their runs are (the faulted one marked and named), log spacing,
// the band across the seeds, the tornado around the base run, the panels' means, the traces and
// their difference to a baseline, titles and units; and the hits of every run with RunAt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "markers.h"
#include "palette.h"
#include "plot_hit.h"
#include "plot_test_util.h"
#include "run_plan.h"
#include "study_file.h"
#include "study_plot.h"
#include "study_plot_data.h"
#include "study_result.h"
#include "study_test_util.h"

namespace {

constexpr int kW = 1000, kH = 640, kTextHeight = 13;

const TMetricSpec& Rms() { return *FindMetric("rms_error"); }

// Every run of the study, "ok" with rms_error = value(run).
std::vector<TStudyResult> Results(const TStudy& study, const std::function<double(uint64_t)>& value) {
  const TRunPlan plan(study);
  std::vector<TStudyResult> results;
  for (uint64_t k = 0; k < plan.Count(); ++k) {
    TStudyResult& r = results.emplace_back();
    r.Index = k;
    r.Values = plan.Values(k);
    r.Status = "ok";
    r.Metrics.RmsError = value(k);
  }
  return results;
}

struct TPainted {
  RecordingCanvas Canvas{kW, kH, kTextHeight};
  std::vector<TPlotHit> Hits;
};

TPainted Paint(const TStudy& study, const std::vector<TStudyResult>& results, const TMetricSpec& metric = Rms()) {
  TPainted p;
  p.Hits = PaintStudyPlot(p.Canvas, study, results, metric, "my.study");
  return p;
}

TCentre CentreOfBox(const TBox& box) { return {(box.Left + box.Right - 1) / 2.0, (box.Top + box.Bottom - 1) / 2.0}; }

const TPlotHit* HitOf(const std::vector<TPlotHit>& hits, uint64_t run) {
  for (const TPlotHit& hit : hits) {
    if (hit.Run == run) return &hit;
  }
  ADD_FAILURE() << "no hit of run " << run;
  return nullptr;
}

TEST(StudyPlot, EachCombinationGetsThePlotThatFitsIt) {
  const struct {
    const char* Study;
    TStudyPlotKind Kind;
  } rows[] = {
      {"vary EdSpeed 1 2 3\nstep\n", TStudyPlotKind::Line},
      {"vary Vane USU USD\nstep\n", TStudyPlotKind::Line},
      {"vary EdSpeed 1 2 3\ncombine zip\nstep\n", TStudyPlotKind::Line},
      // Runs of a Latin hypercube share no order: points, not a line.
      {"vary EdTcVRot log 1 8 4\ncombine lhs 10 1\nstep\n", TStudyPlotKind::Scatter},
      {"vary EdSpeed range 1 2 3\nvary EdTcVRot log 1 8 4\ncombine lhs 10 1\nstep\n", TStudyPlotKind::Scatter},
      {"vary EdSpeed range 1 2 3\nvary Seed range 0 9 10\ncombine lhs 10 1\nstep\n", TStudyPlotKind::Scatter},
      // Nor do sea states: their spread.
      {"vary Seed range 0 19 20\nstep\n", TStudyPlotKind::SeedSpread},
      {"vary Seed 1 2 3\ncombine zip\nstep\n", TStudyPlotKind::SeedSpread},
      {"vary Seed range 0 9 10\ncombine lhs 5 1\nstep\n", TStudyPlotKind::SeedSpread},
      {"vary EdSpeed 1 2\nvary Seed range 1 5 5\nstep\n", TStudyPlotKind::SeedBand},
      {"vary Seed 1 2 3\nvary CbWave 0 1\nstep\n", TStudyPlotKind::SeedBand},
      // The vane or a check box against a number: a line per word value, seeds or not.
      {"vary Vane USU USD\nvary EdWindSpeed 2 4 6\nstep\n", TStudyPlotKind::Lines},
      {"vary EdWindSpeed 2 4 6\nvary Vane USU USD\nstep\n", TStudyPlotKind::Lines},
      {"vary CbWave 0 1\nvary EdSpeed log 1 8 4\nvary Seed 1 2\nstep\n", TStudyPlotKind::Lines},
      {"vary EdSpeed 1 2\nvary EdTcVRot log 1 8 4\nstep\n", TStudyPlotKind::HeatMap},
      {"vary EdSpeed 1 2\nvary EdTcVRot log 1 8 4\nvary Seed 1 2 3\nstep\n", TStudyPlotKind::HeatMap},
      {"vary CbWave 0 1\nvary Vane USU USD\nstep\n", TStudyPlotKind::HeatMap},
      {"vary EdSpeed 1 2\nvary EdTcVRot 1 8\ncombine zip\nstep\n", TStudyPlotKind::Panels},
      {"vary EdSpeed 1 2\nvary EdTcVRot 1 8\nvary Vane USU USD\nstep\n", TStudyPlotKind::Panels},
      {"vary EdSpeed\nvary EdTcVRot\ncombine oat 10\nstep\n", TStudyPlotKind::Tornado},
      {"vary EdSpeed\ncombine oat 10\nstep\n", TStudyPlotKind::Tornado},
      {"search EdVSturnTrm 0,5 20\nstep\n", TStudyPlotKind::None},
      {"step\n", TStudyPlotKind::None},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Study);
    EXPECT_EQ(ChooseStudyPlot(Parse(row.Study)), row.Kind);
  }
  // A study without a plot draws "no data" under its title.
  TPainted p = Paint(Parse("step\n"), {});
  EXPECT_TRUE(HasText(p.Canvas, "no data"));
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error"));
  EXPECT_TRUE(p.Hits.empty());
}

TEST(StudyPlot, OneAxisIsALineWithItsRunsMarkedTheFaultedOneAsAFault) {
  const TStudy study = Parse("vary EdSpeed 1 2 3 4 5\nstep\n");
  std::vector<TStudyResult> results = Results(study, [](uint64_t k) { return 1.0 + double(k); });
  results[3].Status = "fault: Gleitkommadivision durch Null.";
  // Results in any order: the line is drawn by the axis's values.
  std::reverse(results.begin(), results.end());
  const TPainted p = Paint(study, results);
  const std::vector<TCentre> squares = Squares(p.Canvas);
  ASSERT_EQ(squares.size(), 4u);  // runs 0, 1, 2, 4
  const double dx = squares[1].X - squares[0].X, dy = squares[1].Y - squares[0].Y;
  EXPECT_GT(dx, 100);
  EXPECT_LT(dy, -50);
  EXPECT_NEAR(squares[3].X, squares[0].X + 4 * dx, 1.5);
  // The fault's cross where run 3 lies: x of 4 m/s, y of its value 4.
  std::vector<TDrawCall> cross = LinesIn(p.Canvas, kFaultColour);
  ASSERT_GE(cross.size(), 4u);
  cross.resize(4);
  const TCentre fault = CentreOf(cross);
  EXPECT_NEAR(fault.X, squares[0].X + 3 * dx, 1.5);
  EXPECT_NEAR(fault.Y, squares[0].Y + 3 * dy, 1.5);
  EXPECT_TRUE(HasText(p.Canvas, "fault"));
  // Titles: the study and the metric, the field's caption with its unit and name, the metric's unit.
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error"));
  EXPECT_TRUE(HasText(p.Canvas, "Ship speed [m/s] (EdSpeed)"));
  EXPECT_TRUE(HasText(p.Canvas, "rms_error [deg]"));

  // Every run is hit where its marker is, and RunAt finds it there.
  ASSERT_EQ(p.Hits.size(), 5u);
  for (uint64_t k = 0; k < 5; ++k) {
    const TPlotHit* hit = HitOf(p.Hits, k);
    ASSERT_NE(hit, nullptr);
    const TCentre c = CentreOfBox(hit->Box);
    EXPECT_NEAR(c.X, squares[0].X + double(k) * dx, 1.5) << k;
    EXPECT_EQ(RunAt(p.Hits, int(c.X), int(c.Y)), k);
  }
  EXPECT_EQ(RunAt(p.Hits, int(fault.X), int(fault.Y)), 3u);
  EXPECT_EQ(RunAt(p.Hits, int(squares[0].X + dx / 2), int(squares[0].Y) + 200), std::nullopt);
}

TEST(StudyPlot, ALogAxisIsSpacedByTheLogarithmAndWordsOneSlotEach) {
  const TStudy log = Parse("vary EdTcVRot log 1 1000 4\nstep\n");
  const std::vector<TCentre> spaced = Squares(Paint(log, Results(log, [](uint64_t k) { return double(k); })).Canvas);
  ASSERT_EQ(spaced.size(), 4u);
  EXPECT_NEAR(spaced[2].X - spaced[1].X, spaced[1].X - spaced[0].X, 1.5);
  EXPECT_NEAR(spaced[3].X - spaced[2].X, spaced[1].X - spaced[0].X, 1.5);
  // The same values listed are placed by value: 1, 10, 100 crowd at the left.
  const TStudy listed = Parse("vary EdTcVRot 1 10 100 1000\nstep\n");
  const std::vector<TCentre> linear =
      Squares(Paint(listed, Results(listed, [](uint64_t k) { return double(k); })).Canvas);
  ASSERT_EQ(linear.size(), 4u);
  EXPECT_LT(linear[2].X - linear[0].X, (linear[3].X - linear[2].X) / 5);

  const TStudy vane = Parse("vary Vane USD USU\nstep\n");
  const TPainted p = Paint(vane, Results(vane, [](uint64_t k) { return double(k); }));
  const std::vector<TTextBox> texts = TextBoxes(p.Canvas, kTextHeight);
  const TTextBox* usd = FindText(texts, "USD");
  const TTextBox* usu = FindText(texts, "USU");
  ASSERT_TRUE(usd && usu);
  EXPECT_LT(usd->Left, usu->Left);  // in the order the study lists them
  EXPECT_TRUE(HasText(p.Canvas, "Vane type (Vane)"));
}

TEST(StudyPlot, ASeedAxisBesideAnotherGivesEverySeedsPointTheMeanAndABandFromTheLeastToTheMost) {
  const TStudy study = Parse("vary EdSpeed 1 2 3\nvary Seed range 1 4 4\nstep\n");
  // Run 4 * speed + seed: at each speed the seeds give base, base + 1, base + 2, base + 6.
  const TPainted p = Paint(study, Results(study, [](uint64_t k) {
                             const double seed = double(k % 4);
                             return 10.0 * double(k / 4) + (seed == 3 ? 6 : seed);
                           }));
  // Every run is a point (the legend's marker follows), the seeds of a speed one above the other.
  const std::vector<TCentre> squares = Squares(p.Canvas);
  ASSERT_EQ(squares.size(), 13u);
  const double per_unit = (squares[4].Y - squares[0].Y) / 10;  // the speeds' first seeds are 10 apart
  EXPECT_LT(per_unit, 0);
  for (size_t k = 0; k < 12; ++k) {
    EXPECT_NEAR(squares[k].X, squares[k / 4 * 4].X, 0.5) << k;
    const double seed = double(k % 4);
    EXPECT_NEAR(squares[k].Y - squares[k / 4 * 4].Y, (seed == 3 ? 6 : seed) * per_unit, 1.5) << k;
  }
  EXPECT_GT(squares[4].X - squares[0].X, 100);
  // At each speed the band spans min (base) to max (base + 6) ...
  for (size_t i = 0; i < 3; ++i) {
    const TCentre base = squares[4 * i];
    const int column = int(std::lround(base.X));
    const double top = base.Y + 6 * per_unit, bottom = base.Y;
    bool covered = false;
    for (const TDrawCall& fill : FillsIn(p.Canvas, kBandColour)) {
      covered |= fill.X1 <= column && fill.X2 > column && std::abs(fill.Y1 - top) <= 1.5 &&
                 std::abs(fill.Y2 - 1 - bottom) <= 1.5;
    }
    EXPECT_TRUE(covered) << "speed " << i + 1;
  }
  // ... and the mean line runs through the means, base + 2.25.
  const std::vector<TDrawCall> mean = LinesIn(p.Canvas, kLineColour);
  ASSERT_GE(mean.size(), 2u);
  EXPECT_NEAR(mean[0].X1, squares[0].X, 1.5);
  EXPECT_NEAR(mean[0].Y1, squares[0].Y + 2.25 * per_unit, 1.5);
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, mean over 4 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "mean over the 4 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "min..max over the 4 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "one sea state"));
  // Each run is hit at its own point.
  ASSERT_EQ(p.Hits.size(), 12u);
  for (uint64_t k = 0; k < 12; ++k) {
    const TPlotHit* hit = HitOf(p.Hits, k);
    ASSERT_NE(hit, nullptr);
    const TCentre c = CentreOfBox(hit->Box);
    EXPECT_NEAR(c.Y, squares[k].Y, 1.5);
    EXPECT_EQ(RunAt(p.Hits, int(c.X), int(c.Y)), k);
  }
}

TEST(StudyPlot, SeaStatesAloneAreTheirSpreadAroundTheMeanNotALine) {
  const TStudy study = Parse("vary Seed range 0 3 4\nstep\n");
  // 1, 3, 5, 7: mean 4, sample standard deviation sqrt(20 / 3).
  const TPainted p = Paint(study, Results(study, [](uint64_t k) { return 1.0 + 2.0 * double(k); }));
  const std::vector<TCentre> squares = Squares(p.Canvas);
  ASSERT_GE(squares.size(), 4u);
  const double per_unit = (squares[1].Y - squares[0].Y) / 2;
  // No line joins one seed's point to the next: only the mean's, level across.
  for (const TDrawCall& line : LinesIn(p.Canvas, kLineColour)) EXPECT_EQ(line.Y1, line.Y2) << Describe(line);
  const std::vector<TDrawCall> mean = LinesIn(p.Canvas, kLineColour);
  ASSERT_FALSE(mean.empty());
  EXPECT_NEAR(mean[0].Y1, squares[0].Y + 3 * per_unit, 1.5);
  const double sd = std::sqrt(20.0 / 3);
  const std::vector<TDrawCall> band = FillsIn(p.Canvas, kBandColour);
  ASSERT_FALSE(band.empty());
  EXPECT_NEAR(band[0].Y1, squares[0].Y + (3 + sd) * per_unit, 1.5);
  EXPECT_NEAR(band[0].Y2 - 1, squares[0].Y + (3 - sd) * per_unit, 1.5);
  EXPECT_NEAR(band[0].X1, squares[0].X, 1.5);
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error over 4 sea states"));
  EXPECT_TRUE(HasText(p.Canvas, "mean \xC2\xB1 one standard deviation"));
  EXPECT_EQ(p.Hits.size(), 4u);
  const TStudy one = Parse("vary Seed 5\nstep\n");
  EXPECT_TRUE(
      HasText(Paint(one, Results(one, [](uint64_t) { return 1.0; })).Canvas, "my.study: rms_error over 1 sea state"));
}

TEST(StudyPlot, TheVaneAgainstANumberIsALinePerVaneTypeTheSeedsSummedUp) {
  const TStudy study = Parse("vary Vane USU USD\nvary EdWindSpeed 2 4 8\nvary Seed 1 2\nstep\n");
  // USU: 1, 2, 3 by wind; USD: 10, 20, 30; the two seeds 0.5 either side of that.
  const TPainted p = Paint(study, Results(study, [](uint64_t k) {
                             const double vane = k / 6 == 0 ? 1 : 10, wind = double(k / 2 % 3 + 1);
                             return vane * wind + (k % 2 == 0 ? -0.5 : 0.5);
                           }));
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, mean over 2 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "Vane=USU"));
  EXPECT_TRUE(HasText(p.Canvas, "Vane=USD"));
  EXPECT_FALSE(HasText(p.Canvas, "no data"));
  // Each line's spread over the seeds is shaded, and named once for both.
  EXPECT_EQ(std::count_if(p.Canvas.Calls().begin(), p.Canvas.Calls().end(),
                          [](const TDrawCall& c) {
                            return c.Kind == TDrawKind::TextOut && c.Text == "min..max over the 2 seeds";
                          }),
            1);
  // Two lines of three points, each point the mean of its seeds and hit as the first of them.
  ASSERT_EQ(p.Hits.size(), 6u);
  std::vector<uint64_t> runs;
  for (const TPlotHit& hit : p.Hits) runs.push_back(hit.Run);
  EXPECT_EQ(runs, (std::vector<uint64_t>{0, 2, 4, 6, 8, 10}));
  const auto y = [&](size_t h) { return CentreOfBox(p.Hits[h].Box).Y; };
  const auto x = [&](size_t h) { return CentreOfBox(p.Hits[h].Box).X; };
  const double per_unit = (y(5) - y(0)) / 29;   // USU's 1 to USD's 30
  EXPECT_NEAR(y(1) - y(0), per_unit, 1.5);      // USU's 2
  EXPECT_NEAR(y(3) - y(0), 9 * per_unit, 1.5);  // USD's 10
  // Placed by the wind's value, 2, 4, 8, the same for both lines.
  EXPECT_NEAR(x(2) - x(1), 2 * (x(1) - x(0)), 1.5);
  EXPECT_NEAR(x(3), x(0), 0.5);
  // Each line in its own colour joins its own points.
  const std::vector<TDrawCall> usd = LinesIn(p.Canvas, GroupColour(1));
  ASSERT_GE(usd.size(), 2u);
  EXPECT_NEAR(usd[0].X1, x(3), 1.5);
  EXPECT_NEAR(usd[0].Y1, y(3), 1.5);
  // Without seeds: the same two lines, of the runs themselves.
  const TStudy plain = Parse("vary EdWindSpeed 2 4 8\nvary CbWave 0 1\nstep\n");
  const TPainted q = Paint(plain, Results(plain, [](uint64_t k) { return double(k); }));
  EXPECT_EQ(q.Hits.size(), 6u);
  EXPECT_TRUE(HasText(q.Canvas, "CbWave=0"));
  EXPECT_TRUE(HasText(q.Canvas, "CbWave=1"));
  EXPECT_TRUE(HasText(q.Canvas, "my.study: rms_error"));
}

TEST(StudyPlot, TwoAxesAndSeedsAreAHeatMapOfTheMeanOverTheSeeds) {
  const TStudy study = Parse("vary EdSpeed 1 2\nvary Seed 5 6 7\nvary EdTcVRot 1 2\nstep\n");
  // Cell (speed i, constant j) holds seeds 0, 1, 2 of 10 * (2i + j) + seed: mean 10 * (2i + j) + 1.
  std::vector<TStudyResult> results = Results(study, [](uint64_t k) {
    const uint64_t i = k / 6, seed = k / 2 % 3, j = k % 2;
    return 10.0 * double(2 * i + j) + double(seed);
  });
  results[9].Status = "diverged";  // speed 2, seed 6, constant 2: its cell is crossed
  const TPainted p = Paint(study, results);
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, mean over 3 seeds"));
  EXPECT_FALSE(HasText(p.Canvas, "Seed (sea state)"));
  // Four cells, each hit as the first run of its seeds.
  ASSERT_EQ(p.Hits.size(), 4u);
  std::vector<uint64_t> runs;
  for (const TPlotHit& hit : p.Hits) runs.push_back(hit.Run);
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<uint64_t>{0, 1, 6, 7}));
  // The colour bar spans the means 1 .. 31.
  EXPECT_TRUE(HasText(p.Canvas, "diverged"));
  const TPlotHit* crossed = HitOf(p.Hits, 7);
  ASSERT_NE(crossed, nullptr);
  const std::vector<TDrawCall> cross = LinesIn(p.Canvas, kCrossColour);
  bool over = false;
  for (const TDrawCall& line : cross) over |= line.X1 == crossed->Box.Left && line.Y1 == crossed->Box.Top;
  EXPECT_TRUE(over);
}

TEST(StudyPlot, ALatinHypercubeIsAScatterWithItsLeastSquaresLine) {
  const TStudy study = Parse("vary EdSpeed range 1 5 2\nvary EdTcVRot range 1 3 2\ncombine lhs 40 7\nstep\n");
  const TRunPlan plan(study);
  // The metric is 2 * speed + 1 exactly: the speed panel's trend lies on the points.
  const TPainted p = Paint(study, Results(study, [&](uint64_t k) { return 2 * std::stod(plan.Values(k)[0]) + 1; }));
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, each point one run"));
  EXPECT_TRUE(HasText(p.Canvas, "least-squares line"));
  EXPECT_TRUE(HasText(p.Canvas, "Ship speed [m/s] (EdSpeed)"));
  EXPECT_TRUE(HasText(p.Canvas, "TcVrot [\xC2\xB0/ m] (EdTcVRot)"));
  // Every run is a point in each panel, and no line joins two runs.
  ASSERT_EQ(p.Hits.size(), 80u);
  EXPECT_TRUE(LinesIn(p.Canvas, kLineColour).empty());
  // The trend of the speed panel passes through the points at its ends.
  const std::vector<TDrawCall> trend = LinesIn(p.Canvas, kTrendColour);
  ASSERT_FALSE(trend.empty());
  double left = 1e9, left_y = 0, right = -1e9, right_y = 0;
  for (uint64_t k = 0; k < 40; ++k) {
    const TCentre c = CentreOfBox(p.Hits[k].Box);
    if (c.X < left) left = c.X, left_y = c.Y;
    if (c.X > right) right = c.X, right_y = c.Y;
  }
  EXPECT_NEAR(trend[0].X1, left, 1.5);
  EXPECT_NEAR(trend[0].Y1, left_y, 1.5);
  EXPECT_NEAR(trend[0].X2, right, 1.5);
  EXPECT_NEAR(trend[0].Y2, right_y, 1.5);
}

TEST(StudyPlot, NoDataSaysWhy) {
  const TStudy study = Parse("vary EdSpeed 1 2 3\nstep\n");
  // No step in the window: overshoot is empty in every run.
  const TPainted overshoot = Paint(study, Results(study, [](uint64_t) { return 1.0; }), *FindMetric("overshoot_pct"));
  EXPECT_TRUE(HasText(overshoot.Canvas, "no data"));
  std::string said;
  for (const TDrawCall& call : overshoot.Canvas.CallsOf(TDrawKind::TextOut)) said += call.Text + " ";
  EXPECT_NE(said.find("overshoot_pct is empty in every run:"), std::string::npos) << said;
  EXPECT_NE(said.find("set-course step"), std::string::npos) << said;
  EXPECT_TRUE(overshoot.Hits.empty());
  // No run has finished yet.
  const TPainted none = Paint(study, {});
  said.clear();
  for (const TDrawCall& call : none.Canvas.CallsOf(TDrawKind::TextOut)) said += call.Text + " ";
  EXPECT_NE(said.find("no run has finished"), std::string::npos) << said;
  // The reason is broken into lines that fit a narrow picture.
  RecordingCanvas narrow(220, 300, kTextHeight);
  PaintStudyPlot(narrow, study, Results(study, [](uint64_t) { return 1.0; }), *FindMetric("settling_time"), "");
  ExpectTextsApartAndInside(narrow, kTextHeight);
  EXPECT_GE(narrow.CountOf(TDrawKind::TextOut), 4u);
  // A run that did not end well is still drawn, with or without a value.
  std::vector<TStudyResult> faulted = Results(study, [](uint64_t) { return 1.0; });
  faulted[1].Status = "fault: Gleitkommadivision durch Null.";
  const TPainted marked = Paint(study, faulted, *FindMetric("overshoot_pct"));
  EXPECT_FALSE(HasText(marked.Canvas, "no data"));
  EXPECT_FALSE(LinesIn(marked.Canvas, kFaultColour).empty());
}

TEST(StudyPlot, TwoAxesAreAHeatMapWithTheFaultedCellCrossedWhereItsRunIs) {
  const TStudy study = Parse("vary EdTcTrnChange 0,26 0,5 3\nvary EdSpeed log 1 8 4\nstep\n");
  std::vector<TStudyResult> results = Results(study, [](uint64_t k) { return double(k); });
  // Run 10: EdTcTrnChange 3 (the top row), EdSpeed 4 (the third column).
  results[10].Status = "fault: Gleitkommadivision durch Null.";
  results[9].Status = "diverged";
  results.pop_back();  // run 11 not done yet: a cell without a value or a hit
  const TPainted p = Paint(study, results);
  // The labels: the first axis up as typed, the second across to four digits.
  const std::vector<TTextBox> texts = TextBoxes(p.Canvas, kTextHeight);
  for (const char* label : {"0,26", "0,5", "3", "1", "2", "4", "8"})
    EXPECT_NE(FindText(texts, label), nullptr) << label;
  const TTextBox* bottom = FindText(texts, "0,26");
  const TTextBox* top = FindText(texts, "3");
  ASSERT_TRUE(bottom && top);
  EXPECT_GT(bottom->Top, top->Top);
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error"));
  EXPECT_TRUE(HasText(p.Canvas, "rms_error [deg]"));
  EXPECT_TRUE(HasText(p.Canvas, "CRudder/Boatturn (EdTcTrnChange)"));
  EXPECT_TRUE(HasText(p.Canvas, "Ship speed [m/s] (EdSpeed)"));
  EXPECT_TRUE(HasText(p.Canvas, "fault"));
  EXPECT_TRUE(HasText(p.Canvas, "diverged"));

  ASSERT_EQ(p.Hits.size(), 11u);
  const TPlotHit* faulted = HitOf(p.Hits, 10);
  const TPlotHit* first = HitOf(p.Hits, 0);
  ASSERT_TRUE(faulted && first);
  // Run 10 is the third column of the top row; the cells are equally wide (log spaced).
  const int width = first->Box.Width();
  EXPECT_NEAR(faulted->Box.Left - first->Box.Left, 2 * width, 2);
  EXPECT_NEAR(faulted->Box.Width(), width, 1);
  EXPECT_LT(faulted->Box.Top, first->Box.Top);
  // The cross in the fault's colour is drawn over that cell, corner to corner.
  const std::vector<TDrawCall> cross = LinesIn(p.Canvas, kFaultColour);
  ASSERT_GE(cross.size(), 2u);
  EXPECT_EQ(cross[0].X1, faulted->Box.Left);
  EXPECT_EQ(cross[0].Y1, faulted->Box.Top);
  EXPECT_EQ(cross[0].X2, faulted->Box.Right);
  EXPECT_EQ(cross[0].Y2, faulted->Box.Bottom);
  const TCentre c = CentreOfBox(faulted->Box);
  EXPECT_EQ(RunAt(p.Hits, int(c.X), int(c.Y)), 10u);
  EXPECT_EQ(RunAt(p.Hits, faulted->Box.Right + width / 2, int(c.Y)), std::nullopt);  // run 11's cell
}

TEST(StudyPlot, OneAtATimeIsATornadoAroundTheBaseRun) {
  const TStudy study = Parse("vary EdSpeed\nvary EdTcVRot\ncombine oat 50\nstep\n");
  // Base 3; EdSpeed -> 1 and 9 (effect 8), EdTcVRot -> 2.5 and 3.5 (effect 1).
  const double metric[] = {3, 1, 9, 2.5, 3.5};
  const TPainted p = Paint(study, Results(study, [&](uint64_t k) { return metric[k]; }));
  EXPECT_TRUE(HasText(p.Canvas, "EdSpeed (1.5 .. 4.5)"));
  EXPECT_TRUE(HasText(p.Canvas, "EdTcVRot (1.5 .. 4.5)"));
  const std::vector<TTextBox> texts = TextBoxes(p.Canvas, kTextHeight);
  EXPECT_LT(FindText(texts, "EdSpeed (1.5 .. 4.5)")->Top, FindText(texts, "EdTcVRot (1.5 .. 4.5)")->Top);
  ASSERT_EQ(p.Hits.size(), 5u);
  EXPECT_EQ(p.Hits[0].Run, 0u);  // the base line
  const TPlotHit* low = HitOf(p.Hits, 1);
  const TPlotHit* high = HitOf(p.Hits, 2);
  ASSERT_TRUE(low && high);
  // From the base line to each side's metric, on one row: 2 units left, 6 units right.
  const int base = int(CentreOfBox(p.Hits[0].Box).X);
  EXPECT_NEAR(double(high->Box.Right - base), 3.0 * (base - low->Box.Left), 3);
  EXPECT_EQ(low->Box.Top, high->Box.Top);
  const TCentre c = CentreOfBox(HitOf(p.Hits, 4)->Box);
  EXPECT_EQ(RunAt(p.Hits, int(c.X), int(c.Y)), 4u);
}

TEST(StudyPlot, MoreAxesArePanelsOfMeansOverTheOtherAxesSeedsLeftOut) {
  const TStudy study = Parse("vary EdSpeed 1 2\nvary EdTcVRot 1 2 3\nvary EdTcTrnChange 1 2\nvary Seed 1 2\nstep\n");
  // The metric is the speed's value times 10 plus the constant's: panel means are known.
  const TRunPlan plan(study);
  const TPainted p = Paint(study, Results(study, [&](uint64_t k) {
                             const std::vector<std::string> v = plan.Values(k);
                             return 10.0 * std::stod(v[0]) + std::stod(v[1]);
                           }));
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, each point the mean over the other axes"));
  EXPECT_TRUE(HasText(p.Canvas, "Ship speed [m/s] (EdSpeed)"));
  EXPECT_TRUE(HasText(p.Canvas, "TcVrot [\xC2\xB0/ m] (EdTcVRot)"));
  EXPECT_FALSE(HasText(p.Canvas, "Seed (sea state)"));
  EXPECT_TRUE(HasText(p.Canvas, "mean of the runs with that value"));
  // Three panels: 2 points (speed), 3 points (constant) and 2 (turn change), one hit each.
  EXPECT_EQ(p.Hits.size(), 7u);
  const std::vector<TCentre> squares = Squares(p.Canvas);
  ASSERT_GE(squares.size(), 5u);
  // On the shared y range: speed 1 -> mean 12, speed 2 -> 22; constant 1 -> 16, 3 -> 18.
  const double per_unit = (squares[1].Y - squares[0].Y) / 10;
  EXPECT_NEAR(squares[2].Y - squares[0].Y, 4 * per_unit, 1.5);
  EXPECT_NEAR(squares[4].Y - squares[0].Y, 6 * per_unit, 1.5);
  EXPECT_GT(squares[2].X, squares[1].X);  // the second panel lies to the right
}

TEST(StudyPlot, TracesNameTheirRunsAndTheDifferenceToTheBaseline) {
  const TStudy study = Parse("vary EdTcVRot 1 2 3\nstep\n");
  std::vector<TStudyResult> runs = Results(study, [](uint64_t) { return 0.0; });
  for (TStudyResult& run : runs) {
    for (int i = 0; i < 100; ++i) {
      TTraceSample& s = run.Trace.emplace_back();
      s.Time = 0.1 * i;
      s.SetCourse = 90;
      s.Columns[0] = 90 + double(run.Index) * std::sin(0.1 * i);  // Course: kSampleColumns[0]
    }
  }
  TStudyTraceOptions options;
  options.Baseline = 1;
  RecordingCanvas canvas(kW, kH, kTextHeight);
  const std::vector<TPlotHit> hits = PaintStudyTraces(canvas, study, runs, options, "my.study");
  EXPECT_TRUE(HasText(canvas, "my.study: course error e, difference to run 1"));
  EXPECT_TRUE(HasText(canvas, "run 0: EdTcVRot=1"));
  EXPECT_TRUE(HasText(canvas, "run 1: EdTcVRot=2 (baseline)"));
  EXPECT_TRUE(HasText(canvas, "course error e \xE2\x88\x92 run 1 [\xC2\xB0]"));
  // The baseline's own difference is 0 throughout: a flat line.
  const std::vector<TDrawCall> flat = LinesIn(canvas, kRunColours[1]);
  ASSERT_FALSE(flat.empty());
  for (const TDrawCall& line : flat) {
    if (line.Y1 < canvas.Height() - 40) {
      EXPECT_EQ(line.Y1, flat.front().Y1) << Describe(line);
    }
  }
  ASSERT_EQ(hits.size(), 3u);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const TTextBox* name = FindText(texts, "run 2: EdTcVRot=3");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(RunAt(hits, name->Left + 3, name->Top + 3), 2u);

  // Without a baseline, the values of the chosen column.
  TStudyTraceOptions course;
  course.Column = FindTraceColumn("Course");
  RecordingCanvas values(kW, kH, kTextHeight);
  PaintStudyTraces(values, study, runs, course, "");
  EXPECT_TRUE(HasText(values, "Course against time"));
  EXPECT_TRUE(HasText(values, "Course [\xC2\xB0]"));

  // A time window: only its samples are drawn, so the time axis spans it.
  TStudyTraceOptions window;
  window.From = 2;
  window.To = 5;
  RecordingCanvas zoomed(kW, kH, kTextHeight);
  PaintStudyTraces(zoomed, study, runs, window, "");
  const std::vector<TTextBox> labels = TextBoxes(zoomed, kTextHeight);
  const TTextBox* middle = FindText(labels, "4.5");  // a tick only a narrow time axis has
  ASSERT_NE(middle, nullptr);
  int ticks = 0;
  for (const TTextBox& label : labels) {
    if (label.Top != middle->Top) continue;  // the x axis's labels only
    const double t = std::stod(label.Text);
    EXPECT_TRUE(t >= 2 && t <= 5) << label.Text;
    ++ticks;
  }
  EXPECT_GE(ticks, 4);
}

TEST(TraceColumns, TheCourseErrorTheSetCourseAndEverySampleColumnByName) {
  TTraceSample sample;
  sample.SetCourse = 100;
  for (size_t c = 0; c < kSampleColumnCount; ++c) sample.Columns[c] = 10.0 * double(c + 1);
  ASSERT_EQ(TraceColumns().size(), kSampleColumnCount + 2);
  EXPECT_EQ(TraceColumns()[0].Name, "e");
  for (size_t c = 0; c < kSampleColumnCount; ++c) {
    const TTraceColumn* column = FindTraceColumn(kSampleColumns[c].Name);
    ASSERT_NE(column, nullptr) << kSampleColumns[c].Name;
    EXPECT_EQ(TraceValue(sample, *column), 10.0 * double(c + 1));
    EXPECT_EQ(column->Unit, kSampleColumns[c].Unit);
  }
  const double course = TraceValue(sample, *FindTraceColumn("Course"));
  EXPECT_EQ(TraceValue(sample, *FindTraceColumn("e")), course - 100);
  EXPECT_EQ(TraceValue(sample, *FindTraceColumn("SetCourse")), 100);
  EXPECT_EQ(FindTraceColumn("course"), nullptr);
  EXPECT_EQ(FindTraceColumn(""), nullptr);
}

TEST(StudyPlot, OatRunsAreNamedByTheOneAxisTheyVary) {
  const TStudy oat = Parse("vary EdSpeed\nvary EdTcVRot\ncombine oat 10\nstep\n");
  const std::vector<TStudyResult> results = Results(oat, [](uint64_t) { return 0.0; });
  EXPECT_EQ(RunCaption(oat, results[0]), "run 0: base");
  EXPECT_EQ(RunCaption(oat, results[3]), "run 3: EdTcVRot=2.7");
  const TStudy grid = Parse("vary EdSpeed 1 2\nvary Vane USU USD\nstep\n");
  EXPECT_EQ(RunCaption(grid, Results(grid, [](uint64_t) { return 0.0; })[1]), "run 1: EdSpeed=1, Vane=USD");
  TStudyResult faulted;
  faulted.Status = "fault: Gleitkommadivision durch Null.";
  EXPECT_EQ(RunStateOf(faulted), TRunState::Fault);
  faulted.Status = "diverged";
  EXPECT_EQ(RunStateOf(faulted), TRunState::Diverged);
  faulted.Status = "ok";
  EXPECT_EQ(RunStateOf(faulted), TRunState::Ok);
}

TEST(StudyPlot, APictureForAFileIsTheWindowsWithoutHitsForEveryKind) {
  const char* studies[] = {
      "vary EdTcVRot range 0,5 8 40\nstep\n",
      "vary Seed range 0 49 50\nstep\n",
      "vary EdSpeed 1 2 3\nvary Seed range 1 8 8\nstep\n",
      "vary Vane USU USD\nvary EdWindSpeed range 2 8 4\nvary Seed 1 2\nstep\n",
      "vary EdSpeed range 1 3 7\nvary Seed 1 2\nvary EdTcVRot log 0,5 8 9\nstep\n",
      "vary EdSpeed range 1 5 2\nvary EdTcVRot range 1 3 2\ncombine lhs 60 3\nstep\n",
      "vary EdSpeed 1 2\nvary EdTcVRot 1 2 3\nvary EdHeel 0 5\nstep\n",
      "vary EdSpeed 1 2 2 3 4 5 6 7 8\nstep\n",
      "vary Vane USU USD\nvary CbWave 0 1\nvary Seed 1 2\nstep\n",
      "vary EdSpeed\nvary EdTcVRot\nvary EdHeel\nvary EdTcSpend\ncombine oat 10\nstep\n",
  };
  for (const char* text : studies) {
    SCOPED_TRACE(text);
    const TStudy study = Parse(text);
    std::vector<TStudyResult> results = Results(study, [](uint64_t k) { return std::sin(double(k)) + 2; });
    results[3].Status = "fault: Gleitkommadivision durch Null.";
    results[5].Status = "diverged";
    if (results.size() > 8) results.erase(results.begin() + 7);  // a run not done
    TStudyPlotData data(study, Rms());
    data.Add(results);
    RecordingCanvas shown(kW, kH, kTextHeight), filed(kW, kH, kTextHeight);
    const std::vector<TPlotHit> hits = PaintStudyPlot(shown, data, "my.study", true);
    EXPECT_TRUE(PaintStudyPlot(filed, data, "my.study", false).empty());
    EXPECT_FALSE(hits.empty());
    ASSERT_EQ(filed.Calls().size(), shown.Calls().size());
    for (size_t k = 0; k < shown.Calls().size(); ++k) {
      ASSERT_EQ(Describe(filed.Calls()[k]), Describe(shown.Calls()[k])) << "call " << k;
    }
  }
}

TEST(StudyPlot, WhatAPlotKeepsIsAValueAndAStatePerRunTheLaterResultWinning) {
  const TStudy study = Parse("vary EdSpeed 1 2 3\nstep\n");
  TStudyPlotData data(study, Rms());
  EXPECT_EQ(data.Runs(), 3u);
  EXPECT_EQ(data.Added(), 0u);
  std::vector<TStudyResult> results = Results(study, [](uint64_t k) { return double(k); });
  results[1].Status = "diverged";
  results[2].Metrics.RmsError.reset();
  data.Add(results);
  EXPECT_EQ(data.Added(), 3u);
  EXPECT_EQ(data.WithValue(), 2u);
  EXPECT_EQ(data.NotOk(), 1u);
  EXPECT_EQ(data.State(1), TRunState::Diverged);
  EXPECT_TRUE(std::isnan(data.Value(2)));
  // A run given again (a resumed row written anew) takes its place; one not in the plan is ignored.
  results[1].Status = "ok";
  results[1].Metrics.RmsError = 7.0;
  data.Add(results[1]);
  TStudyResult stray = results[0];
  stray.Index = 99;
  data.Add(stray);
  EXPECT_EQ(data.Added(), 3u);
  EXPECT_EQ(data.NotOk(), 0u);
  EXPECT_EQ(data.Value(1), 7.0);
  EXPECT_FALSE(data.Has(99));
  // A value is kept as it is, whatever its size; the states of neighbouring runs (four share a
  // byte) stay apart.
  for (double value : {0.1, -1234.5678, 1e300, -1e-300, 1e-40, 3e38, 0.0, 1.0000000001}) {
    results[0].Metrics.RmsError = value;
    data.Add(results[0]);
    EXPECT_EQ(data.Value(0), value) << value;
    EXPECT_EQ(data.WithValue(), 2u) << value;
    EXPECT_EQ(data.State(1), TRunState::Ok);
  }
  results[0].Status = "fault: Gleitkommadivision durch Null.";
  data.Add(results[0]);
  EXPECT_EQ(data.State(0), TRunState::Fault);
  EXPECT_EQ(data.State(1), TRunState::Ok);
  EXPECT_EQ(data.NotOk(), 1u);
  results[0].Status = "ok";
  results[0].Metrics.RmsError.reset();
  data.Add(results[0]);
  EXPECT_TRUE(std::isnan(data.Value(0)));
  EXPECT_EQ(data.WithValue(), 1u);
}

// A plot draws the value each run's row holds, not a rounding of it: an axis spans values that
// differ in their ninth digit as the scale allows (down to a millionth of a millionth), a
// legend's four digits are those of the exact value, and effects that differ only there rank as
// they differ.
TEST(StudyPlot, APlotDrawsTheExactValuesOfTheRows) {
  {
    SCOPED_TRACE("values a billionth apart, evenly spaced up the axis");
    const TStudy study = Parse("vary EdSpeed 1 2 3 4 5\nstep\n");
    const TPainted p = Paint(study, Results(study, [](uint64_t k) { return 1.0 + double(k) * 1e-9; }));
    const std::vector<TCentre> squares = Squares(p.Canvas);
    ASSERT_EQ(squares.size(), 5u);
    const double dy = squares[1].Y - squares[0].Y;
    EXPECT_LT(dy, -50);
    for (size_t k = 2; k < squares.size(); ++k) EXPECT_NEAR(squares[k].Y - squares[k - 1].Y, dy, 1.5) << k;
  }
  {
    SCOPED_TRACE("a tornado's base value and the order of its bars");
    const TStudy study = Parse("vary EdSpeed\nvary EdTcVRot\ncombine oat 50\nstep\n");
    // 10.045 is stored just below its text (10.04499999...), as a float just above it: four
    // digits make it 10.04. EdTcVRot's effect is larger than EdSpeed's by a billionth: its bar
    // comes first.
    const double metric[] = {10.045, 9.5, 10.5, 9.5, 10.5 + 1e-9};
    const TPainted p = Paint(study, Results(study, [&](uint64_t k) { return metric[k]; }));
    EXPECT_TRUE(HasText(p.Canvas, "base run 10.04"));
    const std::vector<TTextBox> texts = TextBoxes(p.Canvas, kTextHeight);
    const TTextBox* speed = FindText(texts, "EdSpeed (1.5 .. 4.5)");
    const TTextBox* vane = FindText(texts, "EdTcVRot (1.5 .. 4.5)");
    ASSERT_TRUE(speed && vane);
    EXPECT_LT(vane->Top, speed->Top);
  }
}

TEST(StudyPlot, EveryKindKeepsItsTextsInsideAndApart) {
  const char* studies[] = {
      "vary EdSpeed 1 2 3 4 5\nstep\n",
      "vary EdSpeed 1 2\nvary Seed range 1 5 5\nstep\n",
      "vary EdTcTrnChange 0,26 0,5 1 1,5 2 3 4 6\nvary EdSpeed range 1 6 6\nstep\n",
      "vary EdSpeed\nvary EdTcVRot\nvary EdTcTrnChange\ncombine oat 50\nstep\n",
      "vary EdSpeed 1 2\nvary EdTcVRot log 0,5 8 5\nvary Vane USU USD\nvary CbWave 0 1\nstep\n",
  };
  for (const char* text : studies) {
    const TStudy study = Parse(text);
    std::vector<TStudyResult> results = Results(study, [](uint64_t k) { return std::sqrt(double(k)); });
    results[1].Status = "fault: Gleitkommadivision durch Null.";
    for (int w : {1000, 500}) {
      SCOPED_TRACE(std::string(text) + " at width " + std::to_string(w));
      RecordingCanvas canvas(w, 400, kTextHeight);
      PaintStudyPlot(canvas, study, results, Rms(), "a_long_study_file_name.study");
      ExpectTextsApartAndInside(canvas, kTextHeight);
      ExpectCoordinatesBounded(canvas, 8);
    }
  }
}

}  // namespace
