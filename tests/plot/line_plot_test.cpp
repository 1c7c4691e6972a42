// The line plot: markers where the points are, faults and divergences marked there and named in
// the legend, log spacing, gaps for missing values, the band, category axes, round y ticks, the
// side-by-side panels on one range, and the summing-up of sea states.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "line_plot.h"
#include "markers.h"
#include "palette.h"
#include "plot_test_util.h"

namespace {

constexpr int kW = 640, kH = 400, kTextHeight = 13;

// A plot without a line name: its legend draws no marker, so Squares sees the points' markers only.
TLinePlot Line(std::vector<std::pair<double, double>> xy, TAxisScale scale = TAxisScale::Linear) {
  TLinePlot plot;
  plot.Title = "study: metric";
  plot.XTitle = "x (s)";
  plot.YTitle = "metric (\xC2\xB0)";
  plot.XScale = scale;
  for (const auto& [x, y] : xy) {
    TLinePoint& p = plot.Points.emplace_back();
    p.X = x;
    p.Y = y;
    p.Label = std::to_string(x);
  }
  return plot;
}

RecordingCanvas Painted(const TLinePlot& plot, int w = kW, int h = kH) {
  RecordingCanvas canvas(w, h, kTextHeight);
  PaintLinePlot(canvas, plot);
  return canvas;
}

// The first marker drawn in `colour` (four lines): the point's, drawn before the legend's.
TCentre FirstMarker(const RecordingCanvas& canvas, TColor colour, size_t lines_per_marker = 4) {
  std::vector<TDrawCall> lines = LinesIn(canvas, colour);
  EXPECT_GE(lines.size(), lines_per_marker);
  lines.resize(std::min(lines.size(), lines_per_marker));
  return CentreOf(lines);
}

TEST(LinePlot, FaultAndDivergenceAreMarkedWhereTheirPointsAreAndNamedInTheLegend) {
  TLinePlot plot = Line({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  plot.Points[2].State = TRunState::Fault;
  plot.Points[3].State = TRunState::Diverged;
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);  // points 0, 1 and 4
  const double dx = squares[1].X - squares[0].X, dy = squares[1].Y - squares[0].Y;
  EXPECT_GT(dx, 50);
  EXPECT_LT(dy, -20);  // up the picture as the value grows
  EXPECT_NEAR(squares[2].X, squares[0].X + 4 * dx, 1.5);
  const TCentre fault = FirstMarker(canvas, kFaultColour);
  EXPECT_NEAR(fault.X, squares[0].X + 2 * dx, 1.5);
  EXPECT_NEAR(fault.Y, squares[0].Y + 2 * dy, 1.5);
  const TCentre diverged = FirstMarker(canvas, kDivergedColour, 3);
  EXPECT_NEAR(diverged.X, squares[0].X + 3 * dx, 1.5);
  EXPECT_NEAR(diverged.Y, squares[0].Y + 3 * dy, 1.5);
  EXPECT_TRUE(HasText(canvas, "fault"));
  EXPECT_TRUE(HasText(canvas, "diverged"));

  // A plot whose runs all ended well names neither.
  const RecordingCanvas clean = Painted(Line({{0, 0}, {1, 1}}));
  EXPECT_FALSE(HasText(clean, "fault"));
  EXPECT_FALSE(HasText(clean, "diverged"));
  EXPECT_TRUE(LinesIn(clean, kFaultColour).empty());
}

TEST(LinePlot, AFaultedRunWithoutAValueIsMarkedOnTheXAxis) {
  TLinePlot plot = Line({{0, 0}, {1, kNoValue}, {2, 2}});
  plot.Points[1].State = TRunState::Fault;
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 2u);
  const TCentre fault = FirstMarker(canvas, kFaultColour);
  EXPECT_NEAR(fault.X, (squares[0].X + squares[1].X) / 2, 1.5);
  EXPECT_GT(fault.Y, squares[0].Y);  // below the lowest value, at the axis
}

TEST(LinePlot, LogAxisSpacesPointsByTheirLogarithm) {
  const std::vector<std::pair<double, double>> points = {{1, 1}, {10, 2}, {100, 3}, {1000, 4}};
  const std::vector<TCentre> log = Squares(Painted(Line(points, TAxisScale::Log)));
  ASSERT_EQ(log.size(), 4u);
  EXPECT_NEAR(log[2].X - log[1].X, log[1].X - log[0].X, 1.5);
  EXPECT_NEAR(log[3].X - log[2].X, log[1].X - log[0].X, 1.5);
  const std::vector<TCentre> linear = Squares(Painted(Line(points)));
  ASSERT_EQ(linear.size(), 4u);
  EXPECT_LT(linear[1].X - linear[0].X, (linear[3].X - linear[2].X) / 50);
  // Values a log axis cannot place are left out.
  const std::vector<TCentre> some = Squares(Painted(Line({{-1, 1}, {0, 2}, {1, 3}, {10, 4}}, TAxisScale::Log)));
  EXPECT_EQ(some.size(), 2u);
}

TEST(LinePlot, PointsAreDrawnInOrderOfXWhateverTheirOrderInTheInput) {
  const RecordingCanvas canvas = Painted(Line({{3, 3}, {1, 1}, {2, 2}}));
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);
  const double spacing = squares[1].X - squares[0].X;
  EXPECT_NEAR(squares[2].X - squares[1].X, spacing, 1.5);
  EXPECT_LT(squares[1].Y, squares[0].Y);
  // Line segments only join neighbours in x: none spans two spacings.
  for (const TDrawCall& line : LinesIn(canvas, kLineColour)) {
    EXPECT_LT(std::abs(line.X2 - line.X1), spacing * 1.2) << Describe(line);
  }
}

TEST(LinePlot, ValuesThatAreNotFiniteAreSkippedAndBreakTheLine) {
  for (double bad : {kNoValue, double(INFINITY), -double(INFINITY)}) {
    SCOPED_TRACE(bad);
    const RecordingCanvas canvas = Painted(Line({{0, 0}, {1, 1}, {2, bad}, {3, 3}, {4, 4}}));
    const std::vector<TCentre> squares = Squares(canvas);
    ASSERT_EQ(squares.size(), 4u);
    const double gap_left = squares[1].X, gap_right = squares[2].X;
    for (const TDrawCall& line : LinesIn(canvas, kLineColour)) {
      const int lo = std::min(line.X1, line.X2), hi = std::max(line.X1, line.X2);
      EXPECT_FALSE(lo < gap_left + 2 && hi > gap_right - 2) << Describe(line) << " bridges the missing value";
    }
  }
  // A point whose x is not finite is left out.
  EXPECT_EQ(Squares(Painted(Line({{0, 0}, {kNoValue, 1}, {2, 2}}))).size(), 2u);
}

TEST(LinePlot, TheBandSpansEachPointsLowToHigh) {
  TLinePlot plot = Line({{0, 1}, {1, 2}, {2, 3}});
  for (TLinePoint& p : plot.Points) {
    p.Low = p.Y - 1;
    p.High = p.Y + 1;
  }
  plot.BandName = "min..max";
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);
  const double per_unit = squares[1].Y - squares[0].Y;  // pixels per unit of value (negative)
  for (size_t k = 0; k < 3; ++k) {
    const int column = static_cast<int>(std::lround(squares[k].X));
    const double top = squares[k].Y + per_unit, bottom = squares[k].Y - per_unit;
    bool covered = false;
    for (const TDrawCall& fill : FillsIn(canvas, kBandColour)) {
      if (fill.X1 <= column && fill.X2 > column && std::abs(fill.Y1 - top) <= 1.5 &&
          std::abs(fill.Y2 - 1 - bottom) <= 1.5) {
        covered = true;
      }
    }
    EXPECT_TRUE(covered) << "point " << k;
  }
  EXPECT_TRUE(HasText(canvas, "min..max"));
  // The band is drawn under the line.
  const auto& calls = canvas.Calls();
  size_t last_band = 0, first_line = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Kind == TDrawKind::FillRect && calls[i].Brush == kBandColour && calls[i].Y2 - calls[i].Y1 > 12)
      last_band = i;
    if (calls[i].Kind == TDrawKind::LineTo && calls[i].Pen == kLineColour && first_line == calls.size()) first_line = i;
  }
  EXPECT_LT(last_band, first_line);
}

TEST(LinePlot, CategoryAxisKeepsTheGivenOrderEvenlySpaced) {
  TLinePlot plot = Line({{0, 3.4}, {0, 2.7}, {0, 3.0}}, TAxisScale::Category);
  plot.Points[0].Label = "USU";
  plot.Points[1].Label = "USD";
  plot.Points[2].Label = "both";
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 3u);
  EXPECT_NEAR(squares[2].X - squares[1].X, squares[1].X - squares[0].X, 1.5);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const TTextBox* usu = FindText(texts, "USU");
  const TTextBox* usd = FindText(texts, "USD");
  const TTextBox* both = FindText(texts, "both");
  ASSERT_TRUE(usu && usd && both);
  EXPECT_LT(usu->Left, usd->Left);
  EXPECT_LT(usd->Left, both->Left);
  EXPECT_NEAR((usd->Left + usd->Right) / 2.0, squares[1].X, 2);
}

TEST(LinePlot, EmptyInputsDrawAFrameAndNoData) {
  TLinePlot nothing = Line({});
  TLinePlot no_values = Line({{0, kNoValue}, {1, NAN}, {2, INFINITY}});
  TLinePlot no_x = Line({{NAN, 1}, {INFINITY, 2}});
  TLinePlot no_log_x = Line({{0, 1}, {-2, 2}}, TAxisScale::Log);
  for (const TLinePlot* plot : {&nothing, &no_values, &no_x, &no_log_x}) {
    const RecordingCanvas canvas = Painted(*plot);
    EXPECT_TRUE(HasText(canvas, "no data"));
    EXPECT_TRUE(HasText(canvas, "study: metric"));
    EXPECT_GE(LinesIn(canvas, kFrameColour).size(), 4u);
    EXPECT_TRUE(Squares(canvas).empty());
  }
}

// The y tick labels of a paint, as numbers from the bottom up.
std::vector<double> YTickValues(const RecordingCanvas& canvas, int plot_left) {
  std::vector<std::pair<int, double>> ticks;
  for (const TTextBox& box : TextBoxes(canvas, kTextHeight)) {
    char* end = nullptr;
    const double v = std::strtod(box.Text.c_str(), &end);
    if (end != box.Text.c_str() && *end == '\0' && box.Right <= plot_left) ticks.emplace_back(-box.Top, v);
  }
  std::sort(ticks.begin(), ticks.end());
  std::vector<double> values;
  for (const auto& t : ticks) values.push_back(t.second);
  return values;
}

TEST(LinePlot, YTicksAreRoundAndEvenForATableOfRanges) {
  const double ranges[][2] = {{0, 10}, {-3.7, 12.2}, {0.001, 0.0013}, {1e5, 9e6}, {-50, -49}, {42, 42}};
  for (const auto& r : ranges) {
    for (int h : {150, 400, 900}) {
      SCOPED_TRACE(std::to_string(r[0]) + ".." + std::to_string(r[1]) + " in height " + std::to_string(h));
      const RecordingCanvas canvas = Painted(Line({{0, r[0]}, {1, r[1]}}), kW, h);
      const std::vector<TCentre> squares = Squares(canvas);
      ASSERT_EQ(squares.size(), 2u);
      const std::vector<double> values = YTickValues(canvas, static_cast<int>(squares[0].X));
      // A short plot may have room for one label only.
      ASSERT_GE(values.size(), h >= 400 ? 2u : 1u);
      if (values.size() < 2) continue;
      const double step = values[1] - values[0];
      const double mantissa = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
      EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6)
          << "step " << step;
      for (size_t i = 1; i < values.size(); ++i) EXPECT_NEAR(values[i] - values[i - 1], step, std::abs(step) * 1e-6);
      EXPECT_NEAR(std::remainder(values[0], step), 0, std::abs(step) * 1e-6);
    }
  }
}

TEST(LinePlot, SideBySidePanelsShareTheYRangeAndOneLegend) {
  std::vector<TLinePlot> plots = {Line({{0, 1}, {1, 2}}), Line({{5, 2}, {6, 10}}), Line({{0, 1}, {9, 1.5}})};
  plots[0].Title = "first";
  plots[1].Title = "second";
  plots[2].Title = "third";
  plots[1].Points[1].State = TRunState::Fault;
  RecordingCanvas canvas(1236, 420, kTextHeight);
  PaintLinePlots(canvas, "study: metric", plots);
  const std::vector<TCentre> squares = Squares(canvas);
  ASSERT_EQ(squares.size(), 5u);
  // The value 1 in the first and the third panel, the value 2 in the first and the second
  // (whose 10 is a fault, drawn with its own marker).
  EXPECT_EQ(squares[0].Y, squares[3].Y);
  EXPECT_EQ(squares[1].Y, squares[2].Y);
  EXPECT_LT(squares[1].X, squares[2].X);
  EXPECT_LT(squares[2].X, squares[3].X);
  int faults = 0;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut)) faults += call.Text == "fault";
  EXPECT_EQ(faults, 1);
  for (const char* title : {"study: metric", "first", "second", "third"}) EXPECT_TRUE(HasText(canvas, title)) << title;
  ExpectTextsApartAndInside(canvas, kTextHeight);

  RecordingCanvas none(600, 300, kTextHeight);
  PaintLinePlots(none, "study: metric", {});
  EXPECT_TRUE(HasText(none, "no data"));
}

// The shared y range holds every panel's values, the largest of any panel too: each value lies
// where one linear scale for all panels puts it, inside the plot, none pressed against the
// frame. Values 0, 10 and 20 in panels of their own, the largest, 40, in the middle one.
TEST(LinePlot, SideBySidePanelsPlaceEveryValueOnOneLinearScale) {
  std::vector<TLinePlot> plots = {Line({{0, 0}, {1, 10}}), Line({{0, 0}, {1, 40}}), Line({{0, 20}, {1, 0}})};
  uint64_t run = 0;
  for (TLinePlot& plot : plots) {
    for (TLinePoint& p : plot.Points) p.Run = run++;
  }
  RecordingCanvas canvas(1236, 420, kTextHeight);
  const std::vector<TPlotHit> hits = PaintLinePlots(canvas, "study: metric", plots);
  ASSERT_EQ(hits.size(), 6u);
  std::vector<double> y(6);
  for (const TPlotHit& hit : hits) y[hit.Run] = (hit.Box.Top + hit.Box.Bottom - 1) / 2.0;
  const double zero = y[0], forty = y[3] - y[0];
  EXPECT_LT(forty, -100);  // up the picture
  // The value 0 at one height in every panel, 10 and 20 at a quarter and a half of 40's rise.
  EXPECT_EQ(y[2], zero);
  EXPECT_EQ(y[5], zero);
  EXPECT_NEAR(y[1] - zero, forty / 4, 1);
  EXPECT_NEAR(y[4] - zero, forty / 2, 1);
  // The largest value lies below the frame's top, not clamped onto it.
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  EXPECT_GT(y[3], frame.Top + 3);
  EXPECT_LT(y[0], frame.Bottom - 4);
}

// Four panels in a plot as narrow and low as the study window's: not four rows too low to draw
// in, but columns narrower than they like, each panel with its points and its axis's title.
TEST(LinePlot, PanelsTooLowInOneColumnTakeNarrowerColumns) {
  std::vector<TLinePlot> plots;
  for (int k = 0; k < 4; ++k) {
    plots.push_back(Line({{0, 1.0 + k}, {1, 2.0 + k}}));
    plots.back().XTitle = "axis " + std::to_string(k);
  }
  for (const auto& [w, h] : {std::pair{420, 400}, std::pair{320, 330}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    RecordingCanvas canvas(w, h, kTextHeight);
    PaintLinePlots(canvas, "study: metric", plots);
    EXPECT_EQ(Squares(canvas).size(), 8u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(HasText(canvas, "axis " + std::to_string(k))) << k;
    ExpectTextsApartAndInside(canvas, kTextHeight);
  }
}

TEST(LinePlot, SeaStatesSumUpToTheMeanWithMinToMaxAndTheWorstState) {
  std::vector<TLinePoint> runs;
  const auto run = [&](double x, const char* label, double y, TRunState state = TRunState::Ok) {
    TLinePoint& p = runs.emplace_back();
    p.X = x;
    p.Label = label;
    p.Y = y;
    p.State = state;
  };
  run(2, "2", 1);
  run(1, "1", 10);
  run(2, "2", 3);
  run(1, "1", kNoValue, TRunState::Diverged);
  run(2, "2", 8, TRunState::Diverged);
  run(2, "2", 0, TRunState::Fault);
  run(3, "3", kNoValue);
  run(1e308, "big", 1e308);
  run(1e308, "big", 1e308);
  const std::vector<TLinePoint> points = SummarizeSeeds(runs);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].Label, "2");  // in the order the values first appear
  EXPECT_DOUBLE_EQ(points[0].Y, 3);
  EXPECT_EQ(points[0].Low, 0);
  EXPECT_EQ(points[0].High, 8);
  EXPECT_EQ(points[0].State, TRunState::Fault);  // a fault outweighs a divergence
  EXPECT_EQ(points[1].Label, "1");
  EXPECT_EQ(points[1].Y, 10);
  EXPECT_EQ(points[1].State, TRunState::Diverged);
  EXPECT_TRUE(std::isnan(points[2].Y));
  EXPECT_TRUE(std::isnan(points[2].Low));
  EXPECT_EQ(points[3].Y, 1e308);  // summed without overflow
}

}  // namespace
