// Drawing allocates little: a plot's few working arrays are sized once, so the number of
// allocations of a paint does not grow with the number of cells, points or samples. The global
// operator new is replaced here to count, which is why this test has an executable of its own.

#include <gtest/gtest.h>

#include <functional>

#include "counting_canvas.h"
#include "counting_new.h"
#include "plot_demo_data.h"

namespace {

size_t AllocationsOf(const std::function<void(Canvas&)>& paint) {
  CountingCanvas canvas(1236, 395);
  const size_t before = AllocationCount();
  paint(canvas);
  return AllocationCount() - before;
}

TEST(PlotAllocation, HeatMapAllocationsDoNotGrowWithItsCells) {
  const THeatMap small = plot_demo::TurnChangeHeatMap(5, 5), large = plot_demo::TurnChangeHeatMap(50, 50);
  const size_t a = AllocationsOf([&](Canvas& c) { PaintHeatMap(c, small); });
  const size_t b = AllocationsOf([&](Canvas& c) { PaintHeatMap(c, large); });
  EXPECT_EQ(a, b);
  EXPECT_LE(b, 16u);
}

TEST(PlotAllocation, LineAndOverlayAllocationsDoNotGrowWithTheirPoints) {
  TLinePlot few = plot_demo::VaneTimeConstantLine(), many = few;
  for (int i = 0; i < 2000; ++i) many.Points.push_back({4.0 + i, "", 1.0 + (i % 5)});
  EXPECT_EQ(AllocationsOf([&](Canvas& c) { PaintLinePlot(c, few); }),
            AllocationsOf([&](Canvas& c) { PaintLinePlot(c, many); }));
  EXPECT_LE(AllocationsOf([&](Canvas& c) { PaintLinePlot(c, many); }), 8u);

  const TOverlayPlot overlay = plot_demo::SixRunOverlay(true);
  EXPECT_LE(AllocationsOf([&](Canvas& c) { PaintOverlay(c, overlay); }), 4u);
}

TEST(PlotAllocation, TheCounterSeesAllocations) {
  // Guards the tests above against a counter that counts nothing.
  EXPECT_GE(AllocationsOf([](Canvas&) { delete new std::string(100, 'x'); }), 2u);
}

}  // namespace
