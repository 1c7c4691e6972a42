// Interval bars: per item one bar per series from 0 to its value, in the order given, with a
// whisker over its interval; the names beside the rows, the hits of the bars, the panels on one
// x range or each on its own, and a plot without a value.

#include "interval_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "palette.h"
#include "plot_test_util.h"

namespace {

constexpr int kW = 800, kH = 420, kTextHeight = 13;

TIntervalBarPlot Indices() {
  TIntervalBarPlot plot;
  plot.Title = "study: Sobol indices of rms_error";
  plot.XTitle = "share of the variance";
  plot.Series = {"S1", "ST"};
  plot.WhiskerName = "95 % interval";
  plot.Items = {
      {"EdSpeed", {{0.6, 0.5, 0.7}, {0.8, 0.7, 0.9}}, 2},
      {"EdHeel", {{0.2, 0.1, 0.3}, {0.3, 0.25, 0.35}}, 0},
      {"EdTcVRot", {{-0.02, -0.05, 0.01}, {0.01, kNoValue, kNoValue}}, 1},
  };
  return plot;
}

// The bars of one series (not the legend's swatch, which is a text line high), top down.
std::vector<TDrawCall> Bars(const RecordingCanvas& canvas, size_t series) {
  std::vector<TDrawCall> bars;
  for (const TDrawCall& fill : FillsIn(canvas, GroupColour(series))) {
    if (fill.Y2 - fill.Y1 > kTextHeight) bars.push_back(fill);
  }
  std::stable_sort(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.Y1 < b.Y1; });
  return bars;
}

TEST(IntervalBars, BarsFromZeroInTheOrderGivenWithWhiskers) {
  RecordingCanvas canvas(kW, kH, kTextHeight);
  const std::vector<TPlotHit> hits = PaintIntervalBars(canvas, Indices());
  const std::vector<TDrawCall> s1 = Bars(canvas, 0), st = Bars(canvas, 1);
  ASSERT_EQ(s1.size(), 3u);
  ASSERT_EQ(st.size(), 3u);
  // Every bar starts at 0: EdTcVRot's negative S1 ends left of it, the others right.
  const int zero = s1[0].X1;
  EXPECT_EQ(st[0].X1, zero);
  EXPECT_EQ(s1[1].X1, zero);
  EXPECT_EQ(s1[2].X2 - 1, zero);
  EXPECT_LT(s1[2].X1, zero);
  // Lengths in proportion: 0.6 against 0.2 and 0.8.
  const double unit = (s1[0].X2 - zero) / 0.6;
  EXPECT_NEAR(s1[1].X2 - zero, 0.2 * unit, 2);
  EXPECT_NEAR(st[0].X2 - zero, 0.8 * unit, 2);
  // Rows in the order given, the two series of a row one under the other.
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  const char* names[] = {"EdSpeed", "EdHeel", "EdTcVRot"};
  for (size_t k = 0; k < 3; ++k) {
    const TTextBox* label = FindText(texts, names[k]);
    ASSERT_NE(label, nullptr) << names[k];
    EXPECT_LE(s1[k].Y2, st[k].Y1 + 1);
    EXPECT_NEAR((s1[k].Y1 + st[k].Y2) / 2.0, (label->Top + label->Bottom) / 2.0, 3) << names[k];
    if (k > 0) {
      EXPECT_GT(s1[k].Y1, st[k - 1].Y2);
    }
  }
  // A whisker across the middle of each bar that has an interval, from its low to its high end.
  const std::vector<TDrawCall> lines = LinesIn(canvas, kPlotText);
  const auto whisker = [&](const TDrawCall& bar) -> const TDrawCall* {
    for (const TDrawCall& line : lines) {
      if (line.Y1 == line.Y2 && line.X1 != line.X2 && line.Y1 == (bar.Y1 + bar.Y2) / 2) return &line;
    }
    return nullptr;
  };
  const double intervals[3][2][2] = {{{0.5, 0.7}, {0.7, 0.9}}, {{0.1, 0.3}, {0.25, 0.35}}, {{-0.05, 0.01}, {0, 0}}};
  for (size_t k = 0; k < 3; ++k) {
    for (size_t series = 0; series < 2; ++series) {
      const TDrawCall* line = whisker(series == 0 ? s1[k] : st[k]);
      if (k == 2 && series == 1) {
        EXPECT_EQ(line, nullptr) << "a bar without an interval";
        continue;
      }
      ASSERT_NE(line, nullptr) << names[k] << " series " << series;
      EXPECT_NEAR(std::min(line->X1, line->X2) - zero, intervals[k][series][0] * unit, 3);
      EXPECT_NEAR(std::max(line->X1, line->X2) - zero, intervals[k][series][1] * unit, 3);
    }
  }
  // Each bar is hit as its item.
  ASSERT_EQ(hits.size(), 6u);
  EXPECT_EQ(hits[0].Run, 2u);
  EXPECT_EQ(hits[1].Run, 2u);
  EXPECT_EQ(hits[2].Run, 0u);
  EXPECT_EQ(hits[5].Run, 1u);
  EXPECT_TRUE(HasText(canvas, "S1"));
  EXPECT_TRUE(HasText(canvas, "95 % interval"));
  ExpectTextsApartAndInside(canvas, kTextHeight);
}

TEST(IntervalBars, PanelsShareOneRangeAndOneLegend) {
  TIntervalBarPlot wide = Indices(), narrow = Indices();
  wide.Title = "rms_error";
  narrow.Title = "in_band";
  for (TIntervalBarItem& item : narrow.Items) {
    for (TIntervalBar& bar : item.Bars) bar = {bar.Value / 4, bar.Low / 4, bar.High / 4};
  }
  RecordingCanvas canvas(kW, kH, kTextHeight);
  const std::vector<TIntervalBarPlot> plots = {wide, narrow};
  PaintIntervalBarPanels(canvas, "study: Sobol indices", plots);
  const std::vector<TDrawCall> s1 = Bars(canvas, 0);
  ASSERT_EQ(s1.size(), 6u);
  // The same value has the same length in both panels: a quarter of it is a quarter as long.
  std::vector<TDrawCall> left, right;
  for (const TDrawCall& bar : s1) (bar.X1 < kW / 2 ? left : right).push_back(bar);
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  EXPECT_NEAR((right[0].X2 - right[0].X1) * 4.0, left[0].X2 - left[0].X1, 4);
  EXPECT_TRUE(HasText(canvas, "rms_error"));
  EXPECT_TRUE(HasText(canvas, "in_band"));
  int legends = 0;
  for (const TTextBox& box : TextBoxes(canvas, kTextHeight)) legends += box.Text == "95 % interval";
  EXPECT_EQ(legends, 1);
}

TEST(IntervalBars, PanelsOfTheirOwnRangeDrawEachQuantityAtItsOwnSize) {
  // Effects in two units, the second a hundred times the first: alike, each panel filled.
  TIntervalBarPlot small = Indices(), large = Indices();
  for (TIntervalBarItem& item : large.Items) {
    for (TIntervalBar& bar : item.Bars) bar = {bar.Value * 100, bar.Low * 100, bar.High * 100};
  }
  RecordingCanvas canvas(kW, kH, kTextHeight);
  const std::vector<TIntervalBarPlot> plots = {small, large};
  PaintIntervalBarPanels(canvas, "study: effects", plots, TPanelRange::Own);
  std::vector<TDrawCall> left, right;
  for (const TDrawCall& bar : Bars(canvas, 0)) (bar.X1 < kW / 2 ? left : right).push_back(bar);
  ASSERT_EQ(left.size(), 3u);
  ASSERT_EQ(right.size(), 3u);
  EXPECT_NEAR(left[0].X2 - left[0].X1, right[0].X2 - right[0].X1, 3);
  EXPECT_GT(left[0].X2 - left[0].X1, kW / 8);
}

TEST(IntervalBars, NothingToDrawSaysSo) {
  TIntervalBarPlot plot = Indices();
  for (TIntervalBarItem& item : plot.Items) item.Bars = {{}, {}};
  plot.NoData = "nothing varies";
  RecordingCanvas canvas(kW, kH, kTextHeight);
  EXPECT_TRUE(PaintIntervalBars(canvas, plot).empty());
  EXPECT_TRUE(HasText(canvas, "no data"));
  EXPECT_TRUE(HasText(canvas, "nothing varies"));
}

}  // namespace
