// The overlay: one palette colour per run in order, a legend naming each run in its colour, at
// most twelve runs, the difference to a baseline, gaps, and a long trace drawn column by column.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "overlay_plot.h"
#include "plot_test_util.h"

namespace {

// Builds overlays from sine traces with known offsets, paints them on a recording canvas and
// judges the picture by the draw calls kept there. Trace makes one run, Overlay gathers several
// into a plot, and Painted returns the recording. A line is tied to its run only by its colour, so
// a search by colour returns curve and legend symbol together; checks that measure a curve
// therefore skip lines at or below the frame's bottom.
constexpr int kW = 900, kH = 500, kTextHeight = 13;

// Sample i stands at time 0.1 i and the sine advances 0.05 per sample, so a period takes about 126
// samples and Overlay's default of 200 reaches both extremes.
TTrace Trace(const std::string& name, int samples, double offset, double amplitude = 5) {
  TTrace trace;
  trace.Name = name;
  for (int i = 0; i < samples; ++i) {
    trace.Time.push_back(i * 0.1);
    trace.Value.push_back(offset + amplitude * std::sin(i * 0.05));
  }
  return trace;
}

TOverlayPlot Overlay(int runs, int samples = 200) {
  TOverlayPlot plot;
  plot.Title = "study: e";
  plot.XTitle = "t (s)";
  plot.YTitle = "e (\xC2\xB0)";
  for (int r = 0; r < runs; ++r) plot.Runs.push_back(Trace("run " + std::to_string(r), samples, r));
  return plot;
}

RecordingCanvas Painted(const TOverlayPlot& plot, int w = kW, int h = kH) {
  RecordingCanvas canvas(w, h, kTextHeight);
  PaintOverlay(canvas, plot);
  return canvas;
}

TEST(Overlay, EachRunHasItsPaletteColourAndALegendEntryInIt) {
  const RecordingCanvas canvas = Painted(Overlay(5));
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  for (int r = 0; r < 5; ++r) {
    const TColor colour = kRunColours[static_cast<size_t>(r)];
    EXPECT_GT(LinesIn(canvas, colour).size(), 50u) << r;
    const TTextBox* name = FindText(texts, "run " + std::to_string(r));
    ASSERT_NE(name, nullptr) << r;
    // The legend's line in the run's colour, just left of its name at its height.
    bool symbol = false;
    // One match is enough, since the search returns the curve's own segments as well.
    for (const TDrawCall& line : LinesIn(canvas, colour)) {
      symbol |= line.Y1 == line.Y2 && line.Y1 > name->Top && line.Y1 < name->Bottom && line.X2 <= name->Left &&
                line.X2 >= name->Left - 10;
    }
    EXPECT_TRUE(symbol) << r;
  }
  EXPECT_TRUE(LinesIn(canvas, kRunColours[5]).empty());
}

TEST(Overlay, AtMostTwelveRunsAreDrawnAndTheLegendSaysSo) {
  const RecordingCanvas canvas = Painted(Overlay(14), 1200, 600);
  for (size_t r = 0; r < kRunColourCount; ++r) EXPECT_FALSE(LinesIn(canvas, kRunColours[r]).empty()) << r;
  // Names count from 0, so run 11 is the twelfth and last to be drawn.
  EXPECT_TRUE(HasText(canvas, "run 11"));
  EXPECT_FALSE(HasText(canvas, "run 12"));
  EXPECT_TRUE(HasText(canvas, "(12 of 14 runs shown)"));
  ExpectTextsApartAndInside(canvas, kTextHeight);
}

TEST(Overlay, DifferenceToTheBaselineIsFlatForARunThatIsTheBaselinePlusAConstant) {
  TOverlayPlot plot;
  plot.Runs = {Trace("base", 300, 0), Trace("shifted", 300, 2), Trace("other", 300, 0, 7)};
  // The shifted run sampled at other times: the baseline is interpolated between its samples.
  for (double& t : plot.Runs[1].Time) t += 0.05;
  // Sample i now lies halfway between two baseline samples, where the sine's argument is (i + 0.5)
  // * 0.05. Linear interpolation misses a sine of amplitude 5 by at most 5 * 0.05 * 0.05 / 8,
  // about 0.0016, so the difference stays at 2 for every sample within the baseline's times.
  for (size_t i = 0; i < plot.Runs[1].Value.size(); ++i)
    plot.Runs[1].Value[i] = 2 + 5 * std::sin((static_cast<double>(i) + 0.5) * 0.05);
  plot.Baseline = 0;
  plot.Difference = true;
  const RecordingCanvas canvas = Painted(plot);
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  // Run 2 is left out because its difference is 7 sin - 5 sin = 2 sin, which is not flat but gives
  // the axis a range to measure flatness against.
  for (size_t r : {0u, 1u}) {
    int lowest = 1 << 30, highest = -(1 << 30);
    for (const TDrawCall& line : LinesIn(canvas, kRunColours[r])) {
      if (line.Y1 >= frame.Bottom) continue;  // the legend's symbol
      lowest = std::min({lowest, line.Y1, line.Y2});
      highest = std::max({highest, line.Y1, line.Y2});
    }
    EXPECT_LE(highest - lowest, 2) << "run " << r << " is not flat";
  }
  EXPECT_TRUE(HasText(canvas, "base (baseline)"));
  // Without a baseline the values are drawn.
  plot.Baseline = -1;
  const RecordingCanvas values = Painted(plot);
  int lowest = 1 << 30, highest = -(1 << 30);
  for (const TDrawCall& line : LinesIn(values, kRunColours[1])) {
    if (line.Y1 >= frame.Bottom) continue;
    lowest = std::min({lowest, line.Y1, line.Y2});
    highest = std::max({highest, line.Y1, line.Y2});
  }
  // Difference is still set, so the negative Baseline alone brings the values back: this run then
  // swings from about -3 to 7, while all runs together span -7 to 7.
  EXPECT_GT(highest - lowest, 50);
}

TEST(Overlay, AValueThatIsNotFiniteBreaksTheTrace) {
  TOverlayPlot plot = Overlay(1);
  plot.Runs[0].Value[100] = NAN;
  const RecordingCanvas canvas = Painted(plot);
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  // x of samples 99 and 101 on a time axis from 0 to 19.9.
  const double per_sample = (frame.Right - 1 - frame.Left) / 199.0;
  const double x99 = frame.Left + 99 * per_sample, x101 = frame.Left + 101 * per_sample;
  for (const TDrawCall& line : LinesIn(canvas, kRunColours[0])) {
    if (line.Y1 >= frame.Bottom) continue;  // the legend's symbol
    // A line fails only if it reaches from sample 99 or earlier to sample 101 or later, bridging
    // the gap. Half a pixel absorbs rounding, and lines that end at 99 or start at 101 pass.
    EXPECT_FALSE(std::min(line.X1, line.X2) < x99 + 0.5 && std::max(line.X1, line.X2) > x101 - 0.5) << Describe(line);
  }
}

TEST(Overlay, ALongTraceCostsAboutTwoLinesPerColumn) {
  const RecordingCanvas canvas = Painted(Overlay(1, 100000), 400, 300);
  const size_t lines = LinesIn(canvas, kRunColours[0]).size();
  // With 400 columns there are at least 250 samples in each, about two periods of the sine. One
  // line per sample would make 99999, far above this limit of 1200; the lower bound catches a
  // trace thinned to almost nothing.
  EXPECT_LT(lines, 3u * 400);
  EXPECT_GT(lines, 100u);
  ExpectCoordinatesBounded(canvas, 2);
}

TEST(Overlay, NoRunsOrNoSamplesDrawNoData) {
  EXPECT_TRUE(HasText(Painted(Overlay(0)), "no data"));
  EXPECT_TRUE(HasText(Painted(Overlay(3, 0)), "no data"));
  TOverlayPlot nan = Overlay(2, 10);
  for (TTrace& t : nan.Runs) {
    for (double& v : t.Value) v = NAN;
  }
  EXPECT_TRUE(HasText(Painted(nan), "no data"));
}

}  // namespace
