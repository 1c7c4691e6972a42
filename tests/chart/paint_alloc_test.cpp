// A paint on the counting canvas allocates nothing, however long the history: the labels are
// formatted on the stack and the wrap keeps the history's storage. The global operator new is
// replaced here to count, which is why this test has an executable of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "chart_test_util.h"
#include "counting_canvas.h"
#include "strip_chart.h"

namespace {
std::atomic<size_t> gAllocations{0};
}  // namespace

void* operator new(size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

TEST(PaintAllocation, NoneOnTheCountingCanvas) {
  for (size_t count : {0u, 1u, 500u, 1236u, 1237u, 5000u}) {
    SCOPED_TRACE(count);
    TDScol samples;
    FillHistory(samples, count);
    CountingCanvas canvas(1236, 395);
    const size_t before = gAllocations.load();
    PbPaint(canvas, samples);
    EXPECT_EQ(gAllocations.load() - before, 0u);
    EXPECT_EQ(canvas.Lines, 19u + 25u + (count >= 2 ? 5 * (count - 1) : 0));
  }
}

TEST(PaintAllocation, TheCounterSeesAllocations) {
  // Guards the test above against a counter that counts nothing.
  const size_t before = gAllocations.load();
  auto* p = new std::string(100, 'x');
  delete p;
  EXPECT_GE(gAllocations.load() - before, 2u);
}

}  // namespace
