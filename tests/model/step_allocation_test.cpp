// A step allocates nothing on the heap once the sample history has its storage: the field
// texts are rewritten in place and short enough for the string's own buffer.
#include <gtest/gtest.h>

#include "counting_new.h"
#include "form1.h"
#include "null_canvas.h"

namespace {

TEST(StepAllocationTest, StepsWithWavesAndCrestTurnsAllocateNothing) {
  TForm1 form;
  int samples = 0;
  const TConnection sampling = form.OnSample.Connect([&](Extended, const TDS&) { ++samples; });
  const TConnection invalidating = form.OnInvalidate.Connect([] {});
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

  const std::size_t before = AllocationCount();
  for (int i = 0; i < 200; ++i) {
    form.Button1Click();
    form.TmTimer();
  }
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_GT(samples, 300);
}

}  // namespace
