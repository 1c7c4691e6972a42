// The tornado: bars sorted by effect with the largest on top, each half from the base run's
// value to the metric at -P % or +P %, the base line, labels naming the parameter and its two
// values, and runs that did not end well marked at their end of the bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "palette.h"
#include "plot_test_util.h"
#include "tornado.h"

namespace {

constexpr int kW = 800, kH = 420, kTextHeight = 13;

TTornadoPlot Tornado() {
  TTornadoPlot plot;
  plot.Title = "study: rms_error";
  plot.XTitle = "rms_error (\xC2\xB0)";
  plot.Percent = 10;
  plot.Base = 3;
  plot.Bars = {
      {"small", "0.9", "1.1", 2.9, 3.1, TRunState::Ok, TRunState::Ok},   // effect 0.2
      {"large", "18", "22", 4.5, 1.5, TRunState::Ok, TRunState::Ok},     // 3
      {"middle", "4.5", "5.5", 2.5, 3.5, TRunState::Ok, TRunState::Ok},  // 1
      {"one-sided", "9", "11", 3.2, 3.7, TRunState::Ok, TRunState::Ok},  // 0.5, both above the base
  };
  return plot;
}

RecordingCanvas Painted(const TTornadoPlot& plot) {
  RecordingCanvas canvas(kW, kH, kTextHeight);
  PaintTornado(canvas, plot);
  return canvas;
}

// The halves of the bars in one colour, from the top down.
std::vector<TDrawCall> Halves(const RecordingCanvas& canvas, TColor colour) {
  std::vector<TDrawCall> halves;
  for (const TDrawCall& fill : FillsIn(canvas, colour)) {
    if (fill.Y2 - fill.Y1 > 13) halves.push_back(fill);  // not the legend's swatch
  }
  std::stable_sort(halves.begin(), halves.end(), [](auto& a, auto& b) { return a.Y1 < b.Y1; });
  return halves;
}

// The base line: the one vertical line in the base colour across the plot.
int BaseLineX(const RecordingCanvas& canvas) {
  for (const TDrawCall& line : LinesIn(canvas, kBaseLineColour)) {
    if (line.X1 == line.X2 && line.Y2 - line.Y1 > 100) return line.X1;
  }
  ADD_FAILURE() << "no base line";
  return -1;
}

TEST(Tornado, BarsAreSortedByEffectLargestOnTopWithLabelsNamingParameterAndValues) {
  const RecordingCanvas canvas = Painted(Tornado());
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const char* expected[] = {"large (18 .. 22)", "middle (4.5 .. 5.5)", "one-sided (9 .. 11)", "small (0.9 .. 1.1)"};
  int previous_top = -1;
  for (const char* label : expected) {
    const TTextBox* box = FindText(texts, label);
    ASSERT_NE(box, nullptr) << label;
    EXPECT_GT(box->Top, previous_top) << label;
    previous_top = box->Top;
  }
  // Each row's bar halves are centred on its label.
  const std::vector<TDrawCall> low = Halves(canvas, kLowSideColour);
  ASSERT_EQ(low.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    const TTextBox* box = FindText(texts, expected[k]);
    EXPECT_NEAR((low[k].Y1 + low[k].Y2) / 2.0, (box->Top + box->Bottom) / 2.0, 2) << expected[k];
  }
  EXPECT_DOUBLE_EQ(TornadoEffect(Tornado().Bars[1], 3), 3);
}

TEST(Tornado, HalvesRunFromTheBaseLineToTheirMetric) {
  const RecordingCanvas canvas = Painted(Tornado());
  const int base = BaseLineX(canvas);
  const std::vector<TDrawCall> low = Halves(canvas, kLowSideColour), high = Halves(canvas, kHighSideColour);
  ASSERT_EQ(low.size(), 4u);
  ASSERT_EQ(high.size(), 4u);
  // Top row "large": the low half to 4.5 (right of the base), the high one to 1.5 (left); the
  // pixels per unit follow from it, and every other end must agree with them.
  EXPECT_EQ(low[0].X1, base);
  EXPECT_EQ(high[0].X2 - 1, base);
  const double per_unit = (low[0].X2 - 1 - base) / 1.5;
  EXPECT_NEAR(base - high[0].X1, 1.5 * per_unit, 1.5);
  // "middle": 2.5 and 3.5; "small": 2.9 and 3.1.
  EXPECT_NEAR(base - low[1].X1, 0.5 * per_unit, 1.5);
  EXPECT_NEAR(high[1].X2 - 1 - base, 0.5 * per_unit, 1.5);
  EXPECT_NEAR(base - low[3].X1, 0.1 * per_unit, 1.5);
  // "one-sided": both halves right of the base, the shorter (low) drawn over the longer.
  EXPECT_EQ(low[2].X1, base);
  EXPECT_EQ(high[2].X1, base);
  EXPECT_NEAR(low[2].X2 - 1 - base, 0.2 * per_unit, 1.5);
  EXPECT_NEAR(high[2].X2 - 1 - base, 0.7 * per_unit, 1.5);
  size_t low_index = 0, high_index = 0;
  const auto& calls = canvas.Calls();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Kind != TDrawKind::FillRect) continue;
    if (calls[i].Brush == kLowSideColour && calls[i].Y1 == low[2].Y1) low_index = i;
    if (calls[i].Brush == kHighSideColour && calls[i].Y1 == high[2].Y1) high_index = i;
  }
  EXPECT_LT(high_index, low_index);
  for (const char* legend : {"\xE2\x88\x92"
                             "10 %",
                             "+10 %", "base run 3"})
    EXPECT_TRUE(HasText(canvas, legend)) << legend;
}

TEST(Tornado, AMissingValueLeavesItsHalfOutAndAFaultIsMarked) {
  TTornadoPlot plot = Tornado();
  plot.Bars[1].High = kNoValue;
  plot.Bars[1].HighState = TRunState::Fault;
  plot.Bars[0].Low = plot.Bars[0].High = kNoValue;
  const RecordingCanvas canvas = Painted(plot);
  EXPECT_EQ(Halves(canvas, kLowSideColour).size(), 3u);
  EXPECT_EQ(Halves(canvas, kHighSideColour).size(), 2u);
  EXPECT_TRUE(HasText(canvas, "fault"));
  EXPECT_TRUE(HasText(canvas, "no value"));
  // The fault without a value is marked at the base line, in its row.
  std::vector<TDrawCall> marker = LinesIn(canvas, kFaultColour);
  ASSERT_GE(marker.size(), 4u);
  marker.resize(4);
  EXPECT_NEAR(CentreOf(marker).X, BaseLineX(canvas), 1.5);
  // Sorted by what is left: "large" (1.5 from the base) still on top.
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  EXPECT_LT(FindText(texts, "large (18 .. 22)")->Top, FindText(texts, "middle (4.5 .. 5.5)")->Top);
  EXPECT_GT(FindText(texts, "small (0.9 .. 1.1)")->Top, FindText(texts, "one-sided (9 .. 11)")->Top);
}

TEST(Tornado, EffectSizes) {
  struct TCase {
    double Low, High, Base, Effect;
  } cases[] = {
      {1, 4, 2, 3},
      {4, 1, 2, 3},
      {1, kNoValue, 2, 1},
      {kNoValue, 5, 2, 3},
      {kNoValue, kNoValue, 2, 0},
      {1, kNoValue, kNoValue, 0},
      {-1e308, 1e308, 0, INFINITY},
  };
  for (const TCase& c : cases) {
    TTornadoBar bar;
    bar.Low = c.Low;
    bar.High = c.High;
    EXPECT_EQ(TornadoEffect(bar, c.Base), c.Effect) << c.Low << " " << c.High << " " << c.Base;
  }
}

TEST(Tornado, NoBarsOrNoValuesDrawNoData) {
  TTornadoPlot none = Tornado();
  none.Bars.clear();
  TTornadoPlot empty = Tornado();
  empty.Base = kNoValue;
  for (TTornadoBar& bar : empty.Bars) bar.Low = bar.High = kNoValue;
  EXPECT_TRUE(HasText(Painted(none), "no data"));
  EXPECT_TRUE(HasText(Painted(empty), "no data"));
  // Without a base the bars are still drawn, split at their middle, and no base line.
  TTornadoPlot no_base = Tornado();
  no_base.Base = kNoValue;
  const RecordingCanvas canvas = Painted(no_base);
  EXPECT_EQ(Halves(canvas, kLowSideColour).size(), 4u);
  EXPECT_FALSE(HasText(canvas, "base run 3"));
}

}  // namespace
