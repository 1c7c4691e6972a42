// What every plot promises, checked for each kind over many picture sizes, both text heights of
// the usual canvases, and hostile inputs: texts wholly inside the picture and never overlapping,
// and no coordinate beyond the box and a small margin, so that nothing is drawn at absurd places;
// and a category axis, of a line plot or a heat map, with a tick for each category and no more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heat_map.h"
#include "line_plot.h"
#include "plot_cases.h"
#include "plot_frame.h"
#include "plot_test_util.h"

namespace {

using plot_cases::DemoPlots;
using plot_cases::HostilePlots;
using plot_cases::TPlotCase;

constexpr int kMargin = 8;

struct TSize {
  int W, H;
};
constexpr TSize kSizes[] = {{0, 0},     {-5, -5},   {1, 1},      {40, 30},     {120, 80},   {200, 150},
                            {320, 240}, {640, 400}, {1236, 395}, {2000, 1200}, {300, 1000}, {1500, 120}};

void CheckEverySize(const std::vector<TPlotCase>& cases) {
  for (const TPlotCase& plot : cases) {
    for (const TSize& size : kSizes) {
      for (int text_height : {13, 16}) {
        SCOPED_TRACE(plot.Name + " on " + std::to_string(size.W) + " x " + std::to_string(size.H) + ", text height " +
                     std::to_string(text_height));
        RecordingCanvas canvas(size.W, size.H, text_height);
        plot.Paint(canvas);
        ExpectTextsApartAndInside(canvas, text_height);
        ExpectCoordinatesBounded(canvas, kMargin);
        if (::testing::Test::HasFailure()) return;  // one picture's failures are enough to read
      }
    }
  }
}

TEST(EveryPlot, TextsInsideAndApartAndCoordinatesBoundedAtEverySize) { CheckEverySize(DemoPlots()); }

TEST(EveryPlot, HostileInputsStayInsideTheBox) { CheckEverySize(HostilePlots()); }

// The ticks of a category axis: one at each category's label, none past the last (where there is
// no category to read).
struct TTicks {
  std::vector<int> X, Y;  // where the x ticks stand across, the y ticks up
};
TTicks CategoryTicks(const RecordingCanvas& canvas) {
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  TTicks ticks;
  for (const TDrawCall& l : LinesIn(canvas, kFrameColour)) {
    if (l.X1 == l.X2 && l.Y1 == frame.Bottom && l.Y2 == frame.Bottom + kTickLength) ticks.X.push_back(l.X1);
    if (l.Y1 == l.Y2 && l.X1 == frame.Left - kTickLength && l.X2 == frame.Left) ticks.Y.push_back(l.Y1);
  }
  return ticks;
}

TEST(EveryPlot, ACategoryAxisHasOneTickPerCategory) {
  TLinePlot line;
  line.XScale = TAxisScale::Category;
  for (const char* label : {"USU", "USD", "both"}) line.Points.push_back({0, label, 1.5, kNoValue, kNoValue});
  RecordingCanvas lineCanvas(640, 400, 13);
  PaintLinePlot(lineCanvas, line);
  const TTicks lineTicks = CategoryTicks(lineCanvas);
  ASSERT_EQ(lineTicks.X.size(), 3u);
  EXPECT_LT(lineTicks.X[0], lineTicks.X[1]);
  EXPECT_LT(lineTicks.X[1], lineTicks.X[2]);
  for (const char* label : {"USU", "USD", "both"}) EXPECT_TRUE(HasText(lineCanvas, label)) << label;

  THeatMap map;
  map.X.Labels = {"0.5", "1", "2", "4"};
  map.Y.Labels = {"10", "20", "30"};
  for (int i = 0; i < 12; ++i) map.Cells.push_back({static_cast<double>(i), TRunState::Ok});
  RecordingCanvas heatCanvas(700, 450, 13);
  PaintHeatMap(heatCanvas, map);
  const TTicks heatTicks = CategoryTicks(heatCanvas);
  EXPECT_EQ(heatTicks.X.size(), 4u);
  EXPECT_EQ(heatTicks.Y.size(), 3u);
  for (size_t i = 1; i < heatTicks.X.size(); ++i) EXPECT_LT(heatTicks.X[i - 1], heatTicks.X[i]);
  for (size_t i = 1; i < heatTicks.Y.size(); ++i) EXPECT_GT(heatTicks.Y[i - 1], heatTicks.Y[i]);  // up from the bottom
}

TEST(EveryPlot, ATitleThatFitsIsDrawnWhole) {
  for (const TPlotCase& plot : DemoPlots()) {
    SCOPED_TRACE(plot.Name);
    RecordingCanvas canvas(1236, 500);
    plot.Paint(canvas);
    bool titled = false;
    for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut))
      titled |= call.FontSize == kTitlePoints && call.Text.find("\xE2\x80\xA6") == std::string::npos;
    EXPECT_TRUE(titled);
  }
}

}  // namespace
