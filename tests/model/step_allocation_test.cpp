// A step allocates nothing on the heap once the sample history has its storage: the field
// texts are rewritten in place and short enough for the string's own buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "form1.h"
#include "null_canvas.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(StepAllocationTest, StepsWithWavesAndCrestTurnsAllocateNothing) {
  TForm1 form;
  int samples = 0;
  form.OnSample = [&](Extended, const TDS&) { ++samples; };
  form.OnInvalidate = [] {};
  form.CbWave.SetChecked(true);
  form.CbWCA.SetChecked(true);
  form.CbWCB.SetChecked(true);
  form.CbWCC.SetChecked(true);
  form.CbTimer.SetChecked(true);
  form.CbTimerClick();
  // Let the history grow its storage, then empty it with a paint on a narrow box.
  for (int i = 0; i < 600; ++i) form.Button1Click();
  NullCanvas narrow(1, 100);
  form.PbPaint(narrow);
  ASSERT_EQ(form.Samples().Count(), 0u);

  const long before = gAllocations.load();
  for (int i = 0; i < 200; ++i) {
    form.Button1Click();
    form.TmTimer();
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(samples, 300);
}

}  // namespace
