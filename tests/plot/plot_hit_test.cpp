// Where the plots say they drew each run: the hits of line markers, heat map cells, tornado
// halves and overlay legend entries lie on what was drawn for that run, items without a run leave
// none, and RunAt finds the run on top, or the nearest within the slack.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "heat_map.h"
#include "line_plot.h"
#include "markers.h"
#include "overlay_plot.h"
#include "palette.h"
#include "plot_hit.h"
#include "plot_test_util.h"
#include "tornado.h"

namespace {

constexpr int kTextHeight = 13;

TPlotHit Hit(int left, int top, int right, int bottom, uint64_t run) { return {TBox{left, top, right, bottom}, run}; }

double CentreX(const TBox& box) { return (box.Left + box.Right - 1) / 2.0; }
double CentreY(const TBox& box) { return (box.Top + box.Bottom - 1) / 2.0; }

TEST(RunAt, TheBoxOnTopWinsInsideAndTheNearestWithinTheSlackOutside) {
  const std::vector<TPlotHit> hits = {Hit(10, 10, 20, 20, 1), Hit(15, 15, 25, 25, 2), Hit(100, 100, 101, 101, 3),
                                      Hit(40, 10, 50, 20, kNoRun)};
  EXPECT_EQ(RunAt(hits, 12, 12), 1u);
  EXPECT_EQ(RunAt(hits, 17, 17), 2u);  // in both: the later one is drawn on top
  EXPECT_EQ(RunAt(hits, 24, 24), 2u);
  EXPECT_EQ(RunAt(hits, 25, 25), 2u);  // just outside: the nearest
  EXPECT_EQ(RunAt(hits, 100 + kHitSlack, 100), 3u);
  EXPECT_EQ(RunAt(hits, 101 + kHitSlack, 100), std::nullopt);
  EXPECT_EQ(RunAt(hits, 100 + 3, 100 + 3), std::nullopt);  // 3 and 3 apart: 4.2 pixels
  EXPECT_EQ(RunAt(hits, 45, 15), std::nullopt);            // an item without a run
  EXPECT_EQ(RunAt({}, 0, 0), std::nullopt);
  // Outside both, nearer the first.
  EXPECT_EQ(RunAt(hits, 8, 12), 1u);
}

TEST(PlotHits, LineMarkersAreHitWhereTheyAreDrawnFaultsToo) {
  TLinePlot plot;
  plot.Title = "t";
  for (int i = 0; i < 4; ++i) plot.Points.push_back({double(i), "", double(i * i), kNoValue, kNoValue});
  for (size_t i = 0; i < 4; ++i) plot.Points[i].Run = 10 + i;
  plot.Points[2].State = TRunState::Fault;
  plot.Points[3].Y = kNoValue;  // no value and no fault: nothing drawn, no hit
  RecordingCanvas canvas(640, 400, kTextHeight);
  const std::vector<TPlotHit> hits = PaintLinePlot(canvas, plot);
  ASSERT_EQ(hits.size(), 3u);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 2u);
  EXPECT_EQ(hits[0].Run, 10u);
  EXPECT_EQ(hits[1].Run, 11u);
  EXPECT_EQ(hits[2].Run, 12u);  // the faults' markers are drawn last
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(CentreX(hits[k].Box), squares[k].X, 0.5);
    EXPECT_NEAR(CentreY(hits[k].Box), squares[k].Y, 0.5);
  }
  std::vector<TDrawCall> cross_lines = LinesIn(canvas, kFaultColour);
  ASSERT_GE(cross_lines.size(), 4u);
  cross_lines.resize(4);  // the point's cross, drawn before the legend's
  const TCentre cross = CentreOf(cross_lines);
  EXPECT_NEAR(CentreX(hits[2].Box), cross.X, 1.5);
  EXPECT_NEAR(CentreY(hits[2].Box), cross.Y, 1.5);
  const auto at = [&](TCentre c) { return RunAt(hits, int(std::lround(c.X)), int(std::lround(c.Y))); };
  EXPECT_EQ(at(squares[1]), 11u);
  EXPECT_EQ(at(cross), 12u);

  // A summed-up point is hit as its first run.
  TLinePlot seeds;
  for (uint64_t run = 0; run < 6; ++run) {
    TLinePoint& p = seeds.Points.emplace_back();
    p.X = double(run / 3);
    p.Label = std::to_string(run / 3);
    p.Y = double(run);
    p.Run = run;
  }
  seeds.Points = SummarizeSeeds(seeds.Points);
  RecordingCanvas second(640, 400, kTextHeight);
  const std::vector<TPlotHit> summed = PaintLinePlot(second, seeds);
  ASSERT_EQ(summed.size(), 2u);
  EXPECT_EQ(summed[0].Run, 0u);
  EXPECT_EQ(summed[1].Run, 3u);
}

TEST(PlotHits, EveryHeatMapCellWithARunIsHitAsTheCellDrawn) {
  THeatMap map;
  map.Title = "t";
  map.X.Labels = {"1", "10", "100"};
  map.X.Values = {1, 10, 100};
  map.X.Scale = TAxisScale::Log;
  map.Y.Labels = {"a", "b"};
  for (uint64_t k = 0; k < 6; ++k) map.Cells.push_back({double(k), TRunState::Ok, 100 + k});
  map.Cells[4].Run = kNoRun;
  map.Cells[5].State = TRunState::Diverged;
  RecordingCanvas canvas(700, 450, kTextHeight);
  const std::vector<TPlotHit> hits = PaintHeatMap(canvas, map);
  ASSERT_EQ(hits.size(), 5u);
  for (const TPlotHit& hit : hits) {
    const size_t k = hit.Run - 100;
    bool drawn = false;
    for (const TDrawCall& fill : canvas.CallsOf(TDrawKind::FillRect)) {
      drawn |=
          fill.X1 == hit.Box.Left && fill.Y1 == hit.Box.Top && fill.X2 == hit.Box.Right && fill.Y2 == hit.Box.Bottom;
    }
    EXPECT_TRUE(drawn) << "cell " << k;
    EXPECT_EQ(RunAt(hits, int(CentreX(hit.Box)), int(CentreY(hit.Box))), hit.Run);
  }
  // Row 0 is at the bottom; columns are log spaced, so equally wide.
  EXPECT_GT(hits[0].Box.Top, hits[3].Box.Top);
  EXPECT_NEAR(hits[1].Box.Width(), hits[0].Box.Width(), 1);
  EXPECT_LT(hits[0].Box.Left, hits[1].Box.Left);
}

TEST(PlotHits, TornadoHalvesAndTheBaseLineAreHitAsTheirRuns) {
  TTornadoPlot plot;
  plot.Title = "t";
  plot.Base = 3;
  plot.BaseRun = 0;
  plot.Bars = {{"a", "0.9", "1.1", 2.0, 5.0, TRunState::Ok, TRunState::Ok, 1, 2},
               {"b", "9", "11", kNoValue, 3.5, TRunState::Fault, TRunState::Ok, 3, 4}};
  RecordingCanvas canvas(800, 420, kTextHeight);
  const std::vector<TPlotHit> hits = PaintTornado(canvas, plot);
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].Run, 0u);  // the base line, under the bars
  const auto hit_of = [&](uint64_t run) {
    for (const TPlotHit& h : hits) {
      if (h.Run == run) return h.Box;
    }
    ADD_FAILURE() << "no hit of run " << run;
    return TBox{};
  };
  // The low half of "a" (the top bar: the larger effect) lies left of the base line, the high
  // half right of it, each as filled.
  const TBox low = hit_of(1), high = hit_of(2), base = hit_of(0);
  EXPECT_LT(low.Left, base.Left);
  EXPECT_GT(high.Right, base.Right);
  EXPECT_EQ(FillsIn(canvas, kLowSideColour)[0].X1, low.Left);
  EXPECT_EQ(FillsIn(canvas, kHighSideColour)[0].X2, high.Right);
  // The faulted side without a value is hit at its marker, on the base line, above the line's hit.
  const TBox fault = hit_of(3);
  EXPECT_NEAR(CentreX(fault), CentreX(base), 1);
  EXPECT_EQ(RunAt(hits, int(CentreX(fault)), int(CentreY(fault))), 3u);
  EXPECT_EQ(RunAt(hits, int(CentreX(low)), int(CentreY(low))), 1u);
  // Away from the bars the base line is hit.
  EXPECT_EQ(RunAt(hits, int(CentreX(base)), base.Top + 1), 0u);
}

// The markers of runs that did not end well, at the ends of their halves: each is hit where it
// is drawn, a box round the cross or the triangle, and on top of the half it marks. One bar with
// a diverged low side and a faulted high side, another the other way round.
TEST(PlotHits, TornadoFaultAndDivergenceMarkersAreHitWhereTheyAreDrawn) {
  TTornadoPlot plot;
  plot.Title = "t";
  plot.Base = 3;
  plot.Bars = {{"a", "0.9", "1.1", 1.0, 6.0, TRunState::Diverged, TRunState::Fault, 1, 2},
               {"b", "9", "11", 2.5, 3.8, TRunState::Fault, TRunState::Diverged, 3, 4}};
  RecordingCanvas canvas(800, 420, kTextHeight);
  const std::vector<TPlotHit> hits = PaintTornado(canvas, plot);
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  // The markers drawn inside the plot (the legend's lie below it), in drawing order: each cross
  // is four lines, each triangle six.
  const auto markers = [&](TColor colour, size_t lines_each) {
    std::vector<TDrawCall> inside;
    for (const TDrawCall& line : LinesIn(canvas, colour)) {
      if (line.Y1 < frame.Bottom) inside.push_back(line);
    }
    std::vector<TCentre> centres;
    for (size_t i = 0; i + lines_each <= inside.size(); i += lines_each) {
      centres.push_back(CentreOf(std::vector<TDrawCall>(inside.begin() + static_cast<long>(i),
                                                        inside.begin() + static_cast<long>(i + lines_each))));
    }
    return centres;
  };
  const std::vector<TCentre> crosses = markers(kFaultColour, 4), triangles = markers(kDivergedColour, 6);
  ASSERT_EQ(crosses.size(), 2u);
  ASSERT_EQ(triangles.size(), 2u);
  // Bar "a" (the larger effect) on top: its diverged low side, then its faulted high side.
  const std::vector<std::pair<uint64_t, TCentre>> marked = {
      {1, triangles[0]}, {2, crosses[0]}, {3, crosses[1]}, {4, triangles[1]}};
  for (const auto& [run, centre] : marked) {
    SCOPED_TRACE("run " + std::to_string(run));
    const TPlotHit* marker = nullptr;
    for (const TPlotHit& hit : hits) {
      const TBox& b = hit.Box;
      if (hit.Run == run && b.Width() == 2 * kMarkerRadius + 1 && b.Height() == 2 * kMarkerRadius + 1) marker = &hit;
    }
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(CentreX(marker->Box), centre.X, 1);
    EXPECT_NEAR(CentreY(marker->Box), centre.Y, 1);
    EXPECT_EQ(RunAt(hits, static_cast<int>(centre.X), static_cast<int>(centre.Y)), run);
  }
  // The low side's marker at the left end of the bar, the high side's at the right end.
  EXPECT_LT(triangles[0].X, crosses[0].X);
  EXPECT_LT(crosses[1].X, triangles[1].X);
  EXPECT_LT(triangles[0].Y, crosses[1].Y);  // bar "a" above bar "b"
  EXPECT_NEAR(triangles[0].Y, crosses[0].Y, 1);
}

TEST(PlotHits, OverlayLegendEntriesAreHitAsTheirRuns) {
  TOverlayPlot plot;
  plot.Title = "t";
  for (uint64_t r = 0; r < 3; ++r) {
    TTrace& trace = plot.Runs.emplace_back();
    trace.Name = "run " + std::to_string(r * 5);
    trace.Run = r * 5;
    trace.Time = {0, 1, 2};
    trace.Value = {double(r), double(r) + 1, double(r)};
  }
  plot.Runs[1].Run = kNoRun;
  RecordingCanvas canvas(900, 500, kTextHeight);
  const std::vector<TPlotHit> hits = PaintOverlay(canvas, plot);
  ASSERT_EQ(hits.size(), 2u);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  for (const TPlotHit& hit : hits) {
    const TTextBox* name = FindText(texts, "run " + std::to_string(hit.Run));
    ASSERT_NE(name, nullptr);
    EXPECT_LE(hit.Box.Left, name->Left - 20);  // the symbol too
    EXPECT_EQ(hit.Box.Right, name->Right);
    EXPECT_EQ(RunAt(hits, name->Left + 2, name->Top + 2), hit.Run);
  }
}

}  // namespace
