// The Bode plot: gain above phase over one log frequency axis that both panels share, a colour
// per line with its legend entry, flagged points ringed in both panels, the guides across both
// at their frequency, the phase ticked at angles, what breaks a line, and no data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bode_plot.h"
#include "markers.h"
#include "plot_demo_data.h"
#include "plot_test_util.h"

namespace {

constexpr int kW = 1000, kH = 720, kTextHeight = 13;

RecordingCanvas Painted(const TBodePlot& plot, int w = kW, int h = kH) {
  RecordingCanvas canvas(w, h, kTextHeight);
  PaintBodePlot(canvas, plot);
  return canvas;
}

// The 5 x 5 point markers in a colour, in drawing order (a legend entry adds one of its own).
std::vector<TCentre> Markers(const RecordingCanvas& canvas, TColor colour) {
  std::vector<TCentre> centres;
  for (const TDrawCall& fill : FillsIn(canvas, colour)) {
    if (fill.X2 - fill.X1 == 5 && fill.Y2 - fill.Y1 == 5) centres.push_back(CentreOf(fill));
  }
  return centres;
}

// Three decades, a point a decade: equal steps along x.
TBodePlot ThreeDecades() {
  TBodePlot plot;
  plot.Title = "three decades";
  TBodeLine& line = plot.Lines.emplace_back();
  line.Name = "course";
  line.Points = {{0.01, 0, -10, false}, {0.1, -3, -45, false}, {1, -20, -90, false}, {10, -40, -170, false}};
  return plot;
}

TEST(BodePlot, BothPanelsShareALogFrequencyAxis) {
  const RecordingCanvas canvas = Painted(ThreeDecades());
  const std::vector<TCentre> m = Markers(canvas, kRunColours[0]);
  ASSERT_EQ(m.size(), 9u);  // four in each panel and the legend's
  // The gain panel's four, then the phase panel's four, at the same x, a decade apart each.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(m[i].X, m[i + 4].X) << i;
    EXPECT_LT(m[i].Y, m[4].Y - 20) << "the gain panel lies above the phase panel";
  }
  const double decade = m[1].X - m[0].X;
  EXPECT_GT(decade, 150);
  EXPECT_NEAR(m[2].X - m[1].X, decade, 1.0);
  EXPECT_NEAR(m[3].X - m[2].X, decade, 1.0);
  // Falling gain and phase go down their panels; -3 dB lies a seventh of the way to -20 dB.
  EXPECT_LT(m[0].Y, m[1].Y);
  EXPECT_NEAR((m[1].Y - m[0].Y) / (m[2].Y - m[0].Y), 3.0 / 20, 0.02);
  EXPECT_LT(m[5].Y, m[6].Y);
  // The x labels at the decades, once (under the phase panel), and the two axis titles.
  for (const char* label : {"0.01", "0.1", "1", "10"}) {
    EXPECT_EQ(std::count_if(canvas.Calls().begin(), canvas.Calls().end(),
                            [&](const TDrawCall& c) { return c.Kind == TDrawKind::TextOut && c.Text == label; }),
              1)
        << label;
  }
  EXPECT_TRUE(HasText(canvas, "gain [dB]"));
  EXPECT_TRUE(HasText(canvas, "phase [\u00B0]"));
  EXPECT_TRUE(HasText(canvas, "frequency [Hz]"));
  ExpectTextsApartAndInside(canvas, kTextHeight);
  ExpectCoordinatesBounded(canvas, 0);
}

TEST(BodePlot, PhaseIsTickedAtAngles) {
  const RecordingCanvas canvas = Painted(ThreeDecades());
  // -10 to -170 degrees over about 290 pixels: a tick every 30 degrees, not at 1-2-5 steps.
  for (const char* label : {"-30", "-90", "-180"}) EXPECT_TRUE(HasText(canvas, label)) << label;
  EXPECT_FALSE(HasText(canvas, "-50"));
  EXPECT_FALSE(HasText(canvas, "-100"));
}

TEST(BodePlot, LinesTakeThePaletteInOrderWithTheirLegendEntries) {
  TBodePlot plot = ThreeDecades();
  plot.Lines.push_back(plot.Lines[0]);
  plot.Lines[1].Name = "rudder";
  for (TBodePoint& p : plot.Lines[1].Points) p.GainDb += 6;
  const RecordingCanvas canvas = Painted(plot);
  EXPECT_EQ(Markers(canvas, kRunColours[0]).size(), 9u);
  EXPECT_EQ(Markers(canvas, kRunColours[1]).size(), 9u);
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  ASSERT_NE(FindText(texts, "course"), nullptr);
  ASSERT_NE(FindText(texts, "rudder"), nullptr);
  EXPECT_LT(FindText(texts, "course")->Left, FindText(texts, "rudder")->Left);
}

TEST(BodePlot, FlaggedPointsAreRingedInBothPanels) {
  TBodePlot plot = ThreeDecades();
  plot.FlagName = "distortion above 5 %";
  EXPECT_FALSE(HasText(Painted(plot), "distortion above 5 %")) << "no flag, no legend entry";
  plot.Lines[0].Points[2].Flagged = true;
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> m = Markers(canvas, kRunColours[0]);
  ASSERT_EQ(m.size(), 9u);
  // The rings: squares of the fault colour around the third point's markers, and the legend's.
  RecordingCanvas ring(100, 100, kTextHeight);
  DrawFlagMarker(ring, 50, 50);
  const size_t per_ring = LinesIn(ring, kFaultColour).size();
  const std::vector<TDrawCall> rings = LinesIn(canvas, kFaultColour);
  ASSERT_EQ(rings.size(), 3 * per_ring);
  for (size_t r = 0; r < 2; ++r) {
    const std::vector<TDrawCall> one(rings.begin() + static_cast<long>(r * per_ring),
                                     rings.begin() + static_cast<long>((r + 1) * per_ring));
    const TCentre c = CentreOf(one);
    EXPECT_NEAR(c.X, m[2 + 4 * r].X, 1.0) << r;
    EXPECT_NEAR(c.Y, m[2 + 4 * r].Y, 1.0) << r;
  }
  EXPECT_TRUE(HasText(canvas, "distortion above 5 %"));
}

TEST(BodePlot, GuidesCrossBothPanelsAtTheirFrequency) {
  TBodePlot plot = ThreeDecades();
  plot.GuideName = "wave periods";
  plot.Guides = {{0.1, "A 10 s"}, {0.11, "B 9.1 s"}, {1000, "beyond"}};
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> m = Markers(canvas, kRunColours[0]);
  std::vector<TDrawCall> verticals;
  for (const TDrawCall& line : LinesIn(canvas, kGuideColour)) {
    if (line.X1 == line.X2) verticals.push_back(line);
  }
  // Two guides, each a line down each panel; the one beyond the axis is left out.
  ASSERT_EQ(verticals.size(), 4u);
  EXPECT_NEAR(verticals[0].X1, m[1].X, 1.0);
  EXPECT_LT(verticals[0].Y1, m[1].Y);
  EXPECT_GT(verticals[1].Y2, m[5].Y);
  EXPECT_FALSE(HasText(canvas, "beyond"));
  // The close labels are set one under the other, apart.
  const std::vector<TTextBox> texts = TextBoxes(canvas, kTextHeight);
  ASSERT_NE(FindText(texts, "A 10 s"), nullptr);
  ASSERT_NE(FindText(texts, "B 9.1 s"), nullptr);
  EXPECT_GT(FindText(texts, "B 9.1 s")->Top, FindText(texts, "A 10 s")->Top);
  EXPECT_TRUE(HasText(canvas, "wave periods"));
  ExpectTextsApartAndInside(canvas, kTextHeight);
}

TEST(BodePlot, AValueThatIsNotFiniteBreaksItsLineOnly) {
  TBodePlot plot = ThreeDecades();
  plot.Lines[0].Points[1].GainDb = -INFINITY;  // an output that does not move: no gain, no phase
  plot.Lines[0].Points[1].PhaseDeg = NAN;
  const RecordingCanvas canvas = Painted(plot);
  const std::vector<TCentre> m = Markers(canvas, kRunColours[0]);
  ASSERT_EQ(m.size(), 7u);  // three in each panel and the legend's
  // No line segment spans the gap between the first and the third point.
  for (const TDrawCall& line : LinesIn(canvas, kRunColours[0])) {
    const int lo = std::min(line.X1, line.X2), hi = std::max(line.X1, line.X2);
    EXPECT_FALSE(lo < m[0].X + 3 && hi > m[1].X - 3 && hi - lo > 20) << Describe(line);
  }
}

TEST(BodePlot, ASweepWithinADecadeIsLabelledAtEachRoundFrequency) {
  // 1 to 4 Hz: not only 1 and 2 (the decade's 1-2-5 ticks) but 3 and 4 too, each once, at its
  // point under the phase panel.
  for (const int w : {1000, 500}) {
    TBodePlot plot;
    TBodeLine& line = plot.Lines.emplace_back();
    line.Name = "course";
    line.Points = {{1, 0, -10, false}, {2, -3, -45, false}, {3, -6, -70, false}, {4, -9, -90, false}};
    const RecordingCanvas canvas = Painted(plot, w, w * 72 / 100);
    const std::vector<TCentre> m = Markers(canvas, kRunColours[0]);
    ASSERT_GE(m.size(), 8u);
    for (size_t k = 0; k < 4; ++k) {
      std::vector<TDrawCall> labels;
      for (const TDrawCall& c : canvas.Calls()) {
        const std::string whole = std::to_string(k + 1);
        if (c.Kind == TDrawKind::TextOut && (c.Text == whole || c.Text == whole + ".0")) labels.push_back(c);
      }
      ASSERT_EQ(labels.size(), 1u) << "the label of " << k + 1 << " Hz, " << w << " wide";
      EXPECT_NEAR(labels[0].X1 + TextWidth(labels[0].Text, kLabelPoints) / 2.0, m[k].X, 3) << k + 1 << " Hz";
    }
    ExpectTextsApartAndInside(canvas, kTextHeight);
  }
}

TEST(BodePlot, NothingToDrawSaysNoData) {
  EXPECT_TRUE(HasText(Painted(TBodePlot{}), "no data"));
  TBodePlot plot = ThreeDecades();
  for (TBodePoint& p : plot.Lines[0].Points) p.Frequency = -1;
  EXPECT_TRUE(HasText(Painted(plot), "no data"));
  // With the reason under it.
  TBodePlot why;
  why.NoDataWhy = "no frequency has finished";
  EXPECT_TRUE(HasText(Painted(why), "no frequency has finished"));
}

TEST(BodePlot, TheDemoFitsSmallAndLargePictures) {
  for (const auto& [w, h] : {std::pair{1000, 720}, std::pair{500, 360}, std::pair{60, 40}}) {
    const RecordingCanvas canvas = Painted(plot_demo::LagAndResonanceBode(), w, h);
    ExpectTextsApartAndInside(canvas, kTextHeight);
    ExpectCoordinatesBounded(canvas, 0);
  }
}

}  // namespace
