// What every plot promises, checked for each kind over many picture sizes, both text heights of
// the usual canvases, and hostile inputs: texts wholly inside the picture and never overlapping,
// and no coordinate beyond the box and a small margin, so that nothing is drawn at absurd places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_cases.h"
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
