// The scatter plot: the least-squares trend against lines with a known fit, markers placed by
// value (linear, log, category slots) whatever the input's order, runs that did not end well
// marked and named, paths joined in the order given, bands and their middle lines, labels kept
// inside the plot, one hit per marker drawn (the later point's where two share pixels), and the
// side-by-side panels on one y range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "markers.h"
#include "palette.h"
#include "plot_demo_data.h"
#include "plot_test_util.h"
#include "scatter_plot.h"

namespace {

constexpr int kW = 640, kH = 400, kTextHeight = 13;

// Points of one group without a name (so the legend draws no square), run k for point k.
TScatterPlot Scatter(std::vector<std::pair<double, double>> xy, TAxisScale x_scale = TAxisScale::Linear) {
  TScatterPlot plot;
  plot.Title = "study: metric";
  plot.X.Title = "x (s)";
  plot.Y.Title = "metric";
  plot.X.Scale = x_scale;
  for (size_t k = 0; k < xy.size(); ++k) plot.Points.push_back({xy[k].first, xy[k].second, k});
  return plot;
}

RecordingCanvas Painted(const TScatterPlot& plot, std::vector<TPlotHit>* hits = nullptr) {
  RecordingCanvas canvas(kW, kH, kTextHeight);
  std::vector<TPlotHit> drawn = PaintScatterPlot(canvas, plot);
  if (hits) *hits = std::move(drawn);
  return canvas;
}

std::vector<TScatterPoint> On(std::vector<std::pair<double, double>> xy) { return Scatter(std::move(xy)).Points; }

TEST(ScatterTrend, FitsTheLeastSquaresLineOfKnownProblems) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<double, double>> Points;
    TAxisScale X, Y;
    double Intercept, Slope;
  };
  const TCase cases[] = {
      {"on y = 2x + 1", {{0, 1}, {1, 3}, {2, 5}, {3, 7}}, TAxisScale::Linear, TAxisScale::Linear, 1, 2},
      // The line through (0,0), (1,1), (2,0): slope 0, the mean 1/3.
      {"a tent", {{0, 0}, {1, 1}, {2, 0}}, TAxisScale::Linear, TAxisScale::Linear, 1.0 / 3, 0},
      // (0,1), (1,0), (2,2), (3,3): slope 0.8, intercept 0.3 (the normal equations by hand).
      {"scattered", {{0, 1}, {1, 0}, {2, 2}, {3, 3}}, TAxisScale::Linear, TAxisScale::Linear, 0.3, 0.8},
      // y = 3 + 2 log10(x): straight on a log x axis.
      {"on a log x", {{1, 3}, {10, 5}, {100, 7}, {0, 99}, {-1, 99}}, TAxisScale::Log, TAxisScale::Linear, 3, 2},
      // y = 10^(1 + x): straight on a log y axis.
      {"on a log y", {{0, 10}, {1, 100}, {2, 1000}}, TAxisScale::Linear, TAxisScale::Log, 1, 1},
      // Far from zero: the sums about the first point keep the differences.
      {"far from zero", {{1e9, 5}, {1e9 + 1, 6}, {1e9 + 2, 7}}, TAxisScale::Linear, TAxisScale::Linear, 5 - 1e9, 1},
      {"values that are not finite are left out",
       {{0, 1}, {1, 3}, {2, NAN}, {INFINITY, 4}, {3, 7}},
       TAxisScale::Linear,
       TAxisScale::Linear,
       1,
       2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<TTrendLine> fit = FitTrend(On(c.Points), c.X, c.Y);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->Slope, c.Slope, 1e-12);
    EXPECT_NEAR(fit->Intercept, c.Intercept, 1e-12 * std::max(1.0, std::abs(c.Intercept)));
  }
  // No line through fewer than two points, or through points that share one x.
  EXPECT_FALSE(FitTrend(On({}), TAxisScale::Linear, TAxisScale::Linear));
  EXPECT_FALSE(FitTrend(On({{1, 2}, {2, NAN}}), TAxisScale::Linear, TAxisScale::Linear));
  EXPECT_FALSE(FitTrend(On({{1, 2}, {1, 3}}), TAxisScale::Linear, TAxisScale::Linear));
}

TEST(ScatterPlot, TheTrendIsDrawnThroughTheFittedValuesAtTheEnds) {
  TScatterPlot plot = Scatter({{0, 1}, {1, 0}, {2, 2}, {3, 3}});
  plot.Trend = true;
  plot.TrendName = "least-squares line";
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 4u);
  // Pixels per unit, from the points at (1, 0) and (3, 3).
  const double px = (squares[3].X - squares[1].X) / 2, py = (squares[3].Y - squares[1].Y) / 3;
  const auto pixel_y = [&](double y) { return squares[1].Y + (y - 0) * py; };
  const std::vector<TDrawCall> lines = LinesIn(canvas, kTrendColour);
  ASSERT_FALSE(lines.empty());
  // The first stroke runs from x = 0 at 0.3 to x = 3 at 2.7.
  EXPECT_NEAR(lines[0].X1, squares[0].X, 1.5);
  EXPECT_NEAR(lines[0].Y1, pixel_y(0.3), 1.5);
  EXPECT_NEAR(lines[0].X2, squares[0].X + 3 * px, 1.5);
  EXPECT_NEAR(lines[0].Y2, pixel_y(2.7), 1.5);
  EXPECT_TRUE(HasText(canvas, "least-squares line"));
  // No trend asked for, none drawn.
  EXPECT_TRUE(LinesIn(Painted(Scatter({{0, 1}, {1, 0}})), kTrendColour).empty());
}

TEST(ScatterPlot, MarkersArePlacedByValueWhateverTheOrderAndNotJoined) {
  const RecordingCanvas canvas = Painted(Scatter({{3, 30}, {1, 10}, {2, 20}, {0, 0}}));
  std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 4u);
  // Drawn in the input's order, placed by value: x and y grow together, evenly.
  std::sort(squares.begin(), squares.end(), [](TCentre a, TCentre b) { return a.X < b.X; });
  const double dx = squares[1].X - squares[0].X, dy = squares[1].Y - squares[0].Y;
  EXPECT_GT(dx, 40);
  EXPECT_LT(dy, -20);
  for (size_t k = 2; k < 4; ++k) {
    EXPECT_NEAR(squares[k].X - squares[k - 1].X, dx, 1.5);
    EXPECT_NEAR(squares[k].Y - squares[k - 1].Y, dy, 1.5);
  }
  // Without a path nothing joins the points.
  EXPECT_TRUE(LinesIn(canvas, kLineColour).empty());

  // On a log x axis by the logarithm; what it cannot place is left out.
  const std::vector<TCentre> log = Squares(Painted(Scatter({{1, 1}, {10, 2}, {100, 3}, {0, 4}}, TAxisScale::Log)));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[2].X - log[1].X, log[1].X - log[0].X, 1.5);
  // On a log y axis likewise.
  TScatterPlot log_y = Scatter({{0, 1}, {1, 10}, {2, 100}, {3, -5}});
  log_y.Y.Scale = TAxisScale::Log;
  const std::vector<TCentre> up = Squares(Painted(log_y));
  ASSERT_EQ(up.size(), 3u);
  EXPECT_NEAR(up[2].Y - up[1].Y, up[1].Y - up[0].Y, 1.5);
}

TEST(ScatterPlot, RunsThatDidNotEndWellAreMarkedAndNamedAndAFaultWithoutAValueSitsOnTheXAxis) {
  TScatterPlot plot = Scatter({{0, 0}, {1, 1}, {2, 2}, {3, NAN}});
  plot.Points[1].State = TRunState::Diverged;
  plot.Points[3].State = TRunState::Fault;
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 2u);
  const std::vector<TDrawCall> cross = LinesIn(canvas, kFaultColour);
  ASSERT_GE(cross.size(), 4u);
  const TCentre fault = CentreOf(std::vector<TDrawCall>(cross.begin(), cross.begin() + 4));
  EXPECT_NEAR(fault.X, squares[0].X + 3 * (squares[1].X - squares[0].X) / 2, 1.5);
  EXPECT_GT(fault.Y, squares[0].Y);  // below the lowest value
  EXPECT_FALSE(LinesIn(canvas, kDivergedColour).empty());
  EXPECT_TRUE(HasText(canvas, "fault"));
  EXPECT_TRUE(HasText(canvas, "diverged"));
  // A run that ended well without a value is left out; one that did not still shows.
  EXPECT_EQ(Squares(Painted(Scatter({{0, 0}, {1, NAN}}))).size(), 1u);
}

TEST(ScatterPlot, GroupsColourTheirPointsAndAPathJoinsItsPointsInTheOrderGiven) {
  TScatterPlot plot = Scatter({{0, 0}, {1, 3}, {2, 1}, {3, 2}});
  plot.Groups = {"all", "chosen"};
  plot.Points[1].Group = plot.Points[3].Group = 1;
  plot.Paths.push_back({{3, 0, 1}, 1, "front"});
  const RecordingCanvas canvas = Painted(plot);
  // Group 1's squares in its own colour, and the path through points 3, 0, 1 in that order.
  std::vector<TCentre> chosen;
  for (const TDrawCall& fill : FillsIn(canvas, GroupColour(1))) {
    if (fill.X2 - fill.X1 == 5 && fill.Y2 - fill.Y1 == 5) chosen.push_back(CentreOf(fill));
  }
  ASSERT_GE(chosen.size(), 2u);  // and the legend's marker
  const std::vector<TCentre> all = Squares(canvas);
  ASSERT_GE(all.size(), 2u);
  std::vector<TDrawCall> path = LinesIn(canvas, GroupColour(1));
  ASSERT_GE(path.size(), 2u);
  const TCentre p3 = chosen[1], p1 = chosen[0], p0 = all[0];  // drawn in input order within the group
  EXPECT_NEAR(path[0].X1, p3.X, 1.5);
  EXPECT_NEAR(path[0].Y1, p3.Y, 1.5);
  EXPECT_NEAR(path[0].X2, p0.X, 1.5);
  EXPECT_NEAR(path[0].Y2, p0.Y, 1.5);
  EXPECT_NEAR(path[1].X2, p1.X, 1.5);
  EXPECT_NEAR(path[1].Y2, p1.Y, 1.5);
  for (const char* name : {"all", "chosen", "front"}) EXPECT_TRUE(HasText(canvas, name)) << name;
}

TEST(ScatterPlot, ABandSpansLowToHighWithItsMiddleLine) {
  TScatterPlot plot = Scatter({{0, 1}, {1, 2}, {2, 3}});
  plot.Bands.push_back({{0, 1, 2}, {0, 1, 2}, {2, 3, 4}, {1, 2, 3}, 0, "min..max", "mean"});
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);
  const double per_unit = squares[1].Y - squares[0].Y;
  for (size_t k = 0; k < 3; ++k) {
    const int column = static_cast<int>(std::lround(squares[k].X));
    bool covered = false;
    for (const TDrawCall& fill : FillsIn(canvas, kBandColour)) {
      covered |= fill.X1 <= column && fill.X2 > column && std::abs(fill.Y1 - (squares[k].Y + per_unit)) <= 1.5 &&
                 std::abs(fill.Y2 - 1 - (squares[k].Y - per_unit)) <= 1.5;
    }
    EXPECT_TRUE(covered) << "point " << k;
  }
  // The middle line goes through the points (here the means).
  const std::vector<TDrawCall> mid = LinesIn(canvas, kLineColour);
  ASSERT_FALSE(mid.empty());
  EXPECT_NEAR(mid.front().Y1, squares[0].Y, 1.5);
  EXPECT_TRUE(HasText(canvas, "min..max"));
  EXPECT_TRUE(HasText(canvas, "mean"));
}

TEST(ScatterPlot, ABandEveryLineHasIsNamedOnceInTheLegend) {
  // Two lines, each with its min..max: each shade in its line's colour, one legend entry for both.
  TScatterPlot plot = Scatter({{0, 1}, {1, 2}, {0, 3}, {1, 4}});
  plot.Groups = {"USU", "USD"};
  plot.Points[2].Group = plot.Points[3].Group = 1;
  plot.Paths.push_back({{0, 1}, 0, ""});
  plot.Paths.push_back({{2, 3}, 1, ""});
  plot.Bands.push_back({{0, 1}, {0.5, 1.5}, {1.5, 2.5}, {}, 0, "min..max", ""});
  plot.Bands.push_back({{0, 1}, {2.5, 3.5}, {3.5, 4.5}, {}, 1, "min..max", ""});
  const RecordingCanvas canvas = Painted(plot);
  EXPECT_EQ(std::count_if(canvas.Calls().begin(), canvas.Calls().end(),
                          [](const TDrawCall& c) { return c.Kind == TDrawKind::TextOut && c.Text == "min..max"; }),
            1);
  EXPECT_FALSE(FillsIn(canvas, GroupBandColour(0)).empty());
  EXPECT_FALSE(FillsIn(canvas, GroupBandColour(1)).empty());
  EXPECT_FALSE(FillsIn(canvas, kSharedBandColour).empty());  // the legend's swatch
  for (const char* name : {"USU", "USD"}) EXPECT_TRUE(HasText(canvas, name)) << name;
}

TEST(ScatterPlot, CategorySlotsHoldTheirPointsAndABoxEach) {
  TScatterPlot plot = Scatter({{0, 1}, {0, 2}, {1, 3}, {1, 5}, {2, 9}}, TAxisScale::Category);
  plot.X.Categories = {"USU", "USD"};  // slot 2 does not exist
  plot.Bands.push_back({{0, 1}, {1, 3}, {2, 5}, {}, 0, "", ""});
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 4u);
  EXPECT_NEAR(squares[0].X, squares[1].X, 0.5);
  EXPECT_NEAR(squares[2].X, squares[3].X, 0.5);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const TTextBox* usu = FindText(texts, "USU");
  const TTextBox* usd = FindText(texts, "USD");
  ASSERT_TRUE(usu && usd);
  EXPECT_NEAR((usu->Left + usu->Right) / 2.0, squares[0].X, 2);
  EXPECT_NEAR((usd->Left + usd->Right) / 2.0, squares[2].X, 2);
  // A box a third of the slot wide around each slot's points, from its low to its high.
  const std::vector<TDrawCall> boxes = FillsIn(canvas, kBandColour);
  ASSERT_EQ(boxes.size(), 2u);
  const double slot = squares[2].X - squares[0].X;
  EXPECT_NEAR(boxes[0].X2 - boxes[0].X1, slot / 3, 2);
  EXPECT_NEAR((boxes[0].X1 + boxes[0].X2 - 1) / 2.0, squares[0].X, 1.5);
  EXPECT_NEAR(boxes[1].Y1, squares[3].Y, 1.5);  // USD's high is its point at 5
}

TEST(ScatterPlot, LabelsStandBesideTheirPointsInsideThePlot) {
  TScatterPlot plot = Scatter({{0, 0}, {1, 1}, {2, 2}});
  plot.Labels = {{0, "first"}, {2, "a label too long to stand to the right"}, {7, "none"}};
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const TTextBox* first = FindText(texts, "first");
  ASSERT_TRUE(first);
  EXPECT_GT(first->Left, squares[0].X + kMarkerRadius);
  EXPECT_NEAR((first->Top + first->Bottom) / 2.0, squares[0].Y, 2);
  // At the right edge the label goes to the point's left.
  const TTextBox* last = FindText(texts, "a label too long to stand to the right");
  ASSERT_TRUE(last);
  EXPECT_LT(last->Right, squares[2].X - kMarkerRadius);
  EXPECT_GE(last->Left, frame.Left);
  EXPECT_FALSE(HasText(canvas, "none"));
}

// Points close together, or on the same spot, each labelled (fields of a screening with about
// the same effects): every label stays clear of the others and of the other points' markers.
TEST(ScatterPlot, LabelsOfNearbyPointsStayApart) {
  TScatterPlot plot = Scatter({{1, 1}, {1.02, 1.01}, {0.99, 0.98}, {1, 1}, {3, 3}, {2.97, 2.99}, {0, 0}});
  const char* names[] = {"EdTcTrnChange", "EdSRTrm", "EdSpeed", "EdVaneTilt", "EdTcVRot", "EdHeel", "EdPeriodA"};
  for (size_t k = 0; k < plot.Points.size(); ++k) plot.Labels.push_back({k, names[k]});
  const RecordingCanvas canvas = Painted(plot);
  ExpectTextsApartAndInside(canvas, kTextHeight);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  const std::vector<TCentre> squares = Squares(canvas);
  for (const char* name : names) {
    const TTextBox* label = FindText(texts, name);
    ASSERT_TRUE(label) << name;
    EXPECT_TRUE(label->Left > frame.Left && label->Right < frame.Right && label->Top > frame.Top &&
                label->Bottom < frame.Bottom)
        << name;
    for (const TCentre& square : squares) {
      const bool covers = square.X + kMarkerRadius >= label->Left && square.X - kMarkerRadius < label->Right &&
                          square.Y + kMarkerRadius >= label->Top && square.Y - kMarkerRadius < label->Bottom;
      EXPECT_FALSE(covers) << name << " covers the marker at " << square.X << "," << square.Y;
    }
  }
}

TEST(ScatterPlot, EachMarkerDrawnIsHitAsItsRunAndOneDrawnAgainLeavesTheLaterRun) {
  TScatterPlot plot = Scatter({{0, 0}, {1, 1}, {2, 2}, {1, 1}, {3, 3}});
  plot.Points[4].Run = kNoRun;
  std::vector<TPlotHit> hits;
  const RecordingCanvas canvas = Painted(plot, &hits);
  // Points 1 and 3 share their pixels: one square, one hit, point 3's.
  EXPECT_EQ(Squares(canvas).size(), 4u);
  ASSERT_EQ(hits.size(), 3u);
  std::vector<uint64_t> runs;
  for (const TPlotHit& hit : hits) runs.push_back(hit.Run);
  EXPECT_EQ(runs, (std::vector<uint64_t>{0, 3, 2}));
  for (const TPlotHit& hit : hits) {
    const int x = (hit.Box.Left + hit.Box.Right) / 2, y = (hit.Box.Top + hit.Box.Bottom) / 2;
    EXPECT_EQ(RunAt(hits, x, y), std::optional<uint64_t>(hit.Run));
  }
  // A thousand runs on one pixel: one marker, the last run's hit.
  TScatterPlot crowd = Scatter({{0, 0}, {1, 1}});
  for (uint64_t k = 0; k < 1000; ++k) crowd.Points.push_back({0.5, 0.5, 10 + k});
  std::vector<TPlotHit> crowd_hits;
  EXPECT_EQ(Squares(Painted(crowd, &crowd_hits)).size(), 3u);
  ASSERT_EQ(crowd_hits.size(), 3u);
  EXPECT_EQ(crowd_hits[2].Run, 1009u);
}

// The calls of a paint, as comparable text.
std::vector<std::string> CallsOf(const RecordingCanvas& canvas) {
  std::vector<std::string> calls;
  for (const TDrawCall& call : canvas.Calls()) calls.push_back(Describe(call));
  return calls;
}

TEST(ScatterPlot, StreamedPointsDrawWhatHeldOnesDrawAndAPictureWithoutHitsIsTheSame) {
  TScatterPlot held = plot_demo::HypercubeScatter(400);
  held.Points.push_back({15, kNoValue, 999, 0, TRunState::Fault});
  std::vector<TPlotHit> held_hits;
  const RecordingCanvas reference = Painted(held, &held_hits);
  // The same points streamed, the first ten held.
  TScatterPlot streamed = held;
  const std::vector<TScatterPoint> all = held.Points;
  streamed.Points.assign(all.begin(), all.begin() + 10);
  int calls = 0;
  streamed.Stream = [&](const TScatterPlot::TEachPoint& each) {
    ++calls;
    for (size_t k = 10; k < all.size(); ++k) each(all[k]);
  };
  std::vector<TPlotHit> streamed_hits;
  EXPECT_EQ(CallsOf(Painted(streamed, &streamed_hits)), CallsOf(reference));
  EXPECT_GT(calls, 1);
  ASSERT_EQ(streamed_hits.size(), held_hits.size());
  for (size_t k = 0; k < held_hits.size(); ++k) EXPECT_EQ(streamed_hits[k].Run, held_hits[k].Run) << k;
  // Without hits: the same picture, nothing handed back.
  streamed.Hits = false;
  std::vector<TPlotHit> none;
  EXPECT_EQ(CallsOf(Painted(streamed, &none)), CallsOf(reference));
  EXPECT_TRUE(none.empty());
  // A hundred thousand points on a few hundred pixels draw as many markers as there are pixels.
  TScatterPlot crowd = Scatter({{0, 0}, {1, 1}});
  crowd.Hits = false;
  crowd.Stream = [](const TScatterPlot::TEachPoint& each) {
    for (uint64_t k = 0; k < 100000; ++k) each({double(k % 100) / 99, double(k % 100) / 99, k});
  };
  const RecordingCanvas dense = Painted(crowd);
  EXPECT_LE(Squares(dense).size(), 100u);
  EXPECT_GE(Squares(dense).size(), 50u);
}

TEST(ScatterPlot, SideBySidePanelsShareTheYScaleOfEveryPanel) {
  // The second panel holds the largest value: the first must leave room for it.
  const std::vector<TScatterPlot> plots{Scatter({{0, 0}, {1, 1}}), Scatter({{0, 0}, {1, 10}})};
  RecordingCanvas canvas(900, 400, kTextHeight);
  const std::vector<TPlotHit> hits = PaintScatterPlots(canvas, "two axes", plots);
  ASSERT_EQ(hits.size(), 4u);
  const auto y = [&](size_t k) { return (hits[k].Box.Top + hits[k].Box.Bottom) / 2.0; };
  // The same pixels per unit in both panels: 0 at one height, 1 a tenth of the way to 10.
  EXPECT_NEAR(y(0), y(2), 0.5);
  EXPECT_NEAR(y(0) - y(1), (y(2) - y(3)) / 10, 1.0);
  EXPECT_GT(hits[2].Box.Left, hits[1].Box.Right);  // side by side
  EXPECT_TRUE(HasText(canvas, "two axes"));
}

TEST(ScatterPlot, PanelsOfTheirOwnRangeEachSpanTheirValuesAndFromZeroHoldsTheOrigin) {
  // A panel per quantity: the second ten times the first, yet drawn alike.
  const std::vector<TScatterPlot> plots{Scatter({{0, 0}, {1, 1}}), Scatter({{0, 0}, {1, 10}})};
  RecordingCanvas canvas(900, 400, kTextHeight);
  const std::vector<TPlotHit> hits = PaintScatterPlots(canvas, "two metrics", plots, TPanelRange::Own);
  ASSERT_EQ(hits.size(), 4u);
  const auto y = [&](size_t k) { return (hits[k].Box.Top + hits[k].Box.Bottom) / 2.0; };
  EXPECT_NEAR(y(0) - y(1), y(2) - y(3), 1.0);
  EXPECT_GT(y(0) - y(1), 200);

  // Values from 2 to 4 on axes that hold 0: the origin lies as far left of 2 as 4 is right of it,
  // and as far below 2.
  TScatterPlot sizes = Scatter({{2, 2}, {4, 4}});
  sizes.X.FromZero = sizes.Y.FromZero = true;
  std::vector<TPlotHit> sized;
  Painted(sizes, &sized);
  ASSERT_EQ(sized.size(), 2u);
  const double x2 = (sized[0].Box.Left + sized[0].Box.Right) / 2.0, x4 = (sized[1].Box.Left + sized[1].Box.Right) / 2.0;
  const double y2 = (sized[0].Box.Top + sized[0].Box.Bottom) / 2.0, y4 = (sized[1].Box.Top + sized[1].Box.Bottom) / 2.0;
  const double x0 = x2 - (x4 - x2), y0 = y2 + (y2 - y4);
  EXPECT_GT(x0, 0);
  EXPECT_LT(y0, kH);
  const RecordingCanvas without = Painted(Scatter({{2, 2}, {4, 4}}));
  EXPECT_FALSE(HasText(without, "0"));  // without it the axes start near 2
}

TEST(ScatterPlot, NothingToDrawIsNoData) {
  TScatterPlot no_values = Scatter({{0, NAN}, {1, INFINITY}});
  TScatterPlot no_slot = Scatter({{3, 1}}, TAxisScale::Category);
  TScatterPlot nothing = Scatter({});
  for (const TScatterPlot* plot : {&nothing, &no_values, &no_slot}) {
    const RecordingCanvas canvas = Painted(*plot);
    EXPECT_TRUE(HasText(canvas, "no data"));
    EXPECT_TRUE(HasText(canvas, "study: metric"));
    EXPECT_TRUE(Squares(canvas).empty());
  }
  nothing.NoData = "one trajectory gives no sigma";
  EXPECT_TRUE(HasText(Painted(nothing), "one trajectory gives no sigma"));
  RecordingCanvas canvas(kW, kH, kTextHeight);
  PaintScatterPlots(canvas, "none", {});
  EXPECT_TRUE(HasText(canvas, "no data"));
}

}  // namespace
