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
#include "study_result.h"

namespace {

constexpr int kW = 1000, kH = 640, kTextHeight = 13;

TStudy Parse(const std::string& text) {
  TStudy study;
  TStudyError error;
  EXPECT_TRUE(ParseStudy(text, study, error)) << error.Line << ": " << error.What;
  return study;
}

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

// The square markers of runs that ended well, in drawing order.
std::vector<TCentre> Squares(const RecordingCanvas& canvas) {
  std::vector<TCentre> centres;
  for (const TDrawCall& fill : FillsIn(canvas, kLineColour)) {
    if (fill.X2 - fill.X1 == 5 && fill.Y2 - fill.Y1 == 5) centres.push_back(CentreOf(fill));
  }
  return centres;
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
      {"vary EdTcVRot log 1 8 4\ncombine lhs 10 1\nstep\n", TStudyPlotKind::Line},
      {"vary EdSpeed 1 2\nvary Seed range 1 5 5\nstep\n", TStudyPlotKind::SeedBand},
      {"vary Seed 1 2 3\nvary CbWave 0 1\nstep\n", TStudyPlotKind::SeedBand},
      {"vary EdSpeed 1 2\nvary EdTcVRot log 1 8 4\nstep\n", TStudyPlotKind::HeatMap},
      {"vary EdSpeed 1 2\nvary EdTcVRot 1 8\ncombine zip\nstep\n", TStudyPlotKind::Panels},
      {"vary EdSpeed range 1 2 3\nvary EdTcVRot log 1 8 4\ncombine lhs 10 1\nstep\n", TStudyPlotKind::Panels},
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

TEST(StudyPlot, ASeedAxisGivesTheMeanWithABandFromTheLeastToTheMostAcrossTheSeeds) {
  const TStudy study = Parse("vary EdSpeed 1 2 3\nvary Seed range 1 4 4\nstep\n");
  // Run 4 * speed + seed: at each speed the seeds give base, base + 1, base + 2, base + 6.
  const TPainted p = Paint(study, Results(study, [](uint64_t k) {
                             const double seed = double(k % 4);
                             return 10.0 * double(k / 4) + (seed == 3 ? 6 : seed);
                           }));
  const std::vector<TCentre> squares = Squares(p.Canvas);
  ASSERT_GE(squares.size(), 3u);                               // the legend's marker follows
  const double per_unit = (squares[1].Y - squares[0].Y) / 10;  // the means are 10 apart
  EXPECT_LT(per_unit, 0);
  EXPECT_NEAR(squares[2].Y - squares[1].Y, 10 * per_unit, 1.5);
  // At each speed the band spans min (mean - 2.25) to max (mean + 3.75).
  for (size_t k = 0; k < 3; ++k) {
    const int column = int(std::lround(squares[k].X));
    const double top = squares[k].Y + 3.75 * per_unit, bottom = squares[k].Y - 2.25 * per_unit;
    bool covered = false;
    for (const TDrawCall& fill : FillsIn(p.Canvas, kBandColour)) {
      covered |= fill.X1 <= column && fill.X2 > column && std::abs(fill.Y1 - top) <= 1.5 &&
                 std::abs(fill.Y2 - 1 - bottom) <= 1.5;
    }
    EXPECT_TRUE(covered) << "speed " << k + 1;
  }
  EXPECT_TRUE(HasText(p.Canvas, "my.study: rms_error, mean over 4 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "mean over the 4 seeds"));
  EXPECT_TRUE(HasText(p.Canvas, "min..max over the 4 seeds"));
  // A point is hit as the first run of its seeds.
  ASSERT_EQ(p.Hits.size(), 3u);
  EXPECT_EQ(p.Hits[0].Run, 0u);
  EXPECT_EQ(p.Hits[1].Run, 4u);
  EXPECT_EQ(p.Hits[2].Run, 8u);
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
  const TStudy study = Parse("vary EdSpeed 1 2\nvary EdTcVRot 1 2 3\nvary Seed 1 2\nstep\n");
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
  // Two panels: 2 points (speed) and 3 points (constant), one hit each.
  EXPECT_EQ(p.Hits.size(), 5u);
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
