// A paint on the counting canvas allocates nothing, however long the history: the labels are
// formatted on the stack and the wrap keeps the history's storage. The global operator new is
// replaced here to count, which is why this test has an executable of its own.

#include <gtest/gtest.h>

#include "counting_new.h"
#include "chart_test_util.h"
#include "counting_canvas.h"
#include "strip_chart.h"

namespace {

TEST(PaintAllocation, NoneOnTheCountingCanvas) {
  for (size_t count : {0u, 1u, 500u, 1236u, 1237u, 5000u}) {
    SCOPED_TRACE(count);
    TDScol samples;
    FillHistory(samples, count);
    CountingCanvas canvas(1236, 395);
    const size_t before = AllocationCount();
    PbPaint(canvas, samples);
    EXPECT_EQ(AllocationCount() - before, 0u);
    EXPECT_EQ(canvas.Lines, 19u + 25u + (count >= 2 ? 5 * (count - 1) : 0));
  }
}

TEST(PaintAllocation, TheCounterSeesAllocations) {
  // Guards the test above against a counter that counts nothing.
  const size_t before = AllocationCount();
  auto* p = new std::string(100, 'x');
  delete p;
  EXPECT_GE(AllocationCount() - before, 2u);
}

}  // namespace
