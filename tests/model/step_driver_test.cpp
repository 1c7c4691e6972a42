// The step driver: time advance and sampling, the reset, the heel entry, the timer, the fault
// wrapper and the repaint requests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "form_fixture.h"
#include "null_canvas.h"

namespace {

using StepDriverTest = FormTest;

// Which of the first `steps` steps recorded a sample, as a string of 0 and 1.
std::string SamplePattern(TForm1& form, int steps) {
  // The pattern starts from the form's current time and history, so its first character is step 1
  // of a run only for a form that has not stepped yet, as both callers pass.
  std::string pattern;
  for (int i = 0; i < steps; ++i) {
    const size_t before = form.Samples().Count();
    form.Button1Click();
    pattern += form.Samples().Count() > before ? '1' : '0';
  }
  return pattern;
}

TEST_F(StepDriverTest, FirstStepsAtTenPerSecondRecordAllButTheFourth) {
  // The time comes back from its three-decimal text: the double read for 0.3 lies below 0.3,
  // while the last sample time, an extended sum, lies above it, so step 4 falls short.
  EXPECT_EQ(SamplePattern(Form, 5), "11101");
  EXPECT_EQ(Text("EdTime"), "     0.500");
  EXPECT_EQ(Errors, std::vector<std::string>{});
}

// A sample falls due once a tenth of a second has passed since the last one, so the gap follows
// from the step rounded to three decimals. At 11 steps per second the step is 0.091, too short
// alone, so every second step samples; at 9.5 it is 0.105 and each step does. Where the steps add
// up to exactly a tenth, as at 10, 20 and 100, rounding decides whether one more step is needed,
// hence two allowed gaps.
TEST_F(StepDriverTest, SampleSpacingInStepsPerStepRate) {
  struct TRow {
    const char* StepsPerSecond;
    int MinGap, MaxGap;  // steps between successive samples over a long run
  };
  const std::array<TRow, 8> rows{{
      {"10", 1, 2},
      {"20", 2, 3},
      {"100", 10, 11},
      {"3", 1, 1},
      {"7", 1, 1},
      {"9.5", 1, 1},
      {"11", 2, 2},
      {"19", 2, 2},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.StepsPerSecond);
    TForm1 form;
    form.EdTimeStep.SetText(row.StepsPerSecond);
    const std::string pattern = SamplePattern(form, 600);
    // The start values make a run without two samples fail: minGap would stay at 2^30 and maxGap
    // at 0. A last of -1 means no sample has been seen yet, so the first one sets no gap.
    int minGap = 1 << 30, maxGap = 0, last = -1;
    for (int i = 0; i < static_cast<int>(pattern.size()); ++i) {
      if (pattern[static_cast<size_t>(i)] != '1') continue;
      if (last >= 0) {
        minGap = std::min(minGap, i - last);
        maxGap = std::max(maxGap, i - last);
      }
      last = i;
    }
    EXPECT_EQ(minGap, row.MinGap);
    EXPECT_EQ(maxGap, row.MaxGap);
  }
}

// Each step adds to the time read back from the field, so the rounding of the step piles up. At 7
// steps per second 1/7 becomes 0.143, and four steps show 0.572 where 4/7 would round to 0.571.
TEST_F(StepDriverTest, ShownTimeAdvancesByTheRoundedStep) {
  struct TRow {
    const char* StepsPerSecond;
    std::array<const char*, 4> Times;
  };
  const std::array<TRow, 2> rows{{
      {"3", {"0.333", "0.666", "0.999", "1.332"}},
      {"7", {"0.143", "0.286", "0.429", "0.572"}},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.StepsPerSecond);
    TForm1 form;
    form.EdTimeStep.SetText(row.StepsPerSecond);
    for (const char* time : row.Times) {
      form.Button1Click();
      // The field text is padded on the left to ten characters: "0.333" has five, so five blanks
      // go in front.
      EXPECT_EQ(form.EdTime.Text(), std::string(10 - std::string(time).size(), ' ') + time);
    }
    // Both steps, 0.333 and 0.143, are longer than a tenth of a second, so each of the four steps
    // samples.
    EXPECT_EQ(form.Samples().Count(), 4u);
  }
}

TEST_F(StepDriverTest, SampleHoldsTheFullStateAndTheSumTime) {
  // A sample time is not negative here, so -1 would show that the signal never came.
  Extended sampledAt = -1;
  const TDS* seen = nullptr;
  const TConnection sampling = Form.OnSample.Connect([&](Extended time, const TDS& sample) {
    sampledAt = time;
    seen = &sample;
  });
  Form.Button1Click();
  ASSERT_EQ(Form.Samples().Count(), 1u);
  const TDS& sample = Form.Samples().Items(0);
  // The addresses are compared, not the values: the signal hands out the element stored in the
  // history. The pointer is used while that one sample is the whole history, before another step
  // could move the storage.
  EXPECT_EQ(seen, &sample);
  const TFormState state = Form.State();
  // The literal is extended on purpose. Where long double is wider than double, a time that had
  // passed through a double 0.1 would differ from 0.1L and fail here.
  EXPECT_EQ(sampledAt, 0.1L) << HexFloat(sampledAt);
  EXPECT_EQ(state.FLastSampleTime, 0.1L) << HexFloat(state.FLastSampleTime);
  EXPECT_EQ(sample.VaneRot, state.FVaneRot) << HexFloat(sample.VaneRot);
  EXPECT_EQ(sample.ServoRot, state.FServoRot) << HexFloat(sample.ServoRot);
  EXPECT_EQ(sample.RudderRot, state.FRudderRot) << HexFloat(sample.RudderRot);
  EXPECT_EQ(sample.Course, 85.0L) << HexFloat(sample.Course);
  EXPECT_EQ(sample.Heel, 15.0L) << HexFloat(sample.Heel);
  // Full extended values, not the field texts.
  EXPECT_NE(sample.VaneRot, static_cast<Extended>(Form.EdVRot.GetValue()));
}

// The first step is far beyond the last sample time of 0 and samples. After that the time stays at
// the maximum, so the distance to the last sample never reaches a tenth again.
TEST_F(StepDriverTest, TimeStopsAtItsMaximumAndRecordsAtMostOneMoreSample) {
  Type("EdTime", "999999");
  Steps(5);
  EXPECT_EQ(Text("EdTime"), "999999.000");
  EXPECT_EQ(Form.Samples().Count(), 1u);
}

// Ten steps reach 1.000 and three steps of -0.1 lead back to 0.700. Ten more would end at -0.300,
// so the clamp at 0 takes hold. The time stays below the last sample time throughout, so nothing
// is recorded.
TEST_F(StepDriverTest, NegativeTimeStepRunsTimeBackwardsWithoutSamples) {
  Steps(10);
  const size_t samples = Form.Samples().Count();
  Type("EdTimeStep", "-10");
  Steps(3);
  EXPECT_EQ(Text("EdTime"), "     0.700");
  Steps(10);
  EXPECT_EQ(Text("EdTime"), "     0.000");  // clamped at its minimum
  EXPECT_EQ(Form.Samples().Count(), samples);
}

// ---- Reset ----

const char* const kMechanismFields[] = {"EdMVRot", "EdVRot", "EdSRot", "EdSpend", "EdRrot", "EdCourseDT"};

TEST_F(StepDriverTest, ResetBeforeAnyStepPutsTheCourseAtItsMinimum) {
  Form.Button2Click();
  EXPECT_EQ(Text("EdTime"), "     0.000");
  EXPECT_EQ(Text("EdCourse"), "  1.00000000");  // set course still 0: 0 - 5 clamps to 1
  // The state keeps the unclamped -5 while the field shows 1: only the field applies its range.
  EXPECT_EQ(Form.State().FCourse, -5.0L);
  for (const char* name : kMechanismFields) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(name), "     0.000");
  }
  EXPECT_EQ(Form.Samples().Count(), 0u);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(StepDriverTest, ResetAfterStepsReturnsToNeutralAndSamplesAgainAtOneTenth) {
  Steps(7);
  const TFormState before = Form.State();
  // These texts and the state above are taken before the reset, as the reference for what it must
  // leave alone.
  const auto recomputed = Texts({"EdVAtt", "EdVrotDT", "EdSAtt", "EdSpendDT", "EdSdStTurnSpd"});
  const int invalidations = InvalidateCalls;
  Form.Button2Click();
  EXPECT_EQ(Text("EdTime"), "     0.000");
  EXPECT_EQ(Text("EdCourse"), " 85.00000000");
  for (const char* name : kMechanismFields) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(name), "     0.000");
  }
  EXPECT_EQ(Form.Samples().Count(), 0u);
  EXPECT_EQ(InvalidateCalls, invalidations);  // no repaint request
  // Left untouched: the fields the stages recompute and the remembered inputs.
  EXPECT_EQ(Texts({"EdVAtt", "EdVrotDT", "EdSAtt", "EdSpendDT", "EdSdStTurnSpd"}), recomputed);
  const TFormState after = Form.State();
  EXPECT_EQ(after.FSetCourse, before.FSetCourse);
  EXPECT_EQ(after.FBaseHeel, before.FBaseHeel);
  EXPECT_EQ(after.FHeel, before.FHeel);
  EXPECT_EQ(after.FVaneTilt, before.FVaneTilt);
  EXPECT_EQ(after.FMaxVaneRot, 0.0L);
  EXPECT_EQ(after.FVaneRot, 0.0L);
  EXPECT_EQ(after.FServoRot, 0.0L);
  EXPECT_EQ(after.FPendulum, 0.0L);
  EXPECT_EQ(after.FRudderRot, 0.0L);
  EXPECT_EQ(after.FCourse, 85.0L);
  EXPECT_EQ(after.FLastSampleTime, 0.0L);

  // This step comes to 0.1 and samples only because the reset also put the last sample time back
  // to 0. Had that stayed near 0.7, the next samples would be missing until the time had passed it
  // again.
  Form.Button1Click();
  EXPECT_EQ(Form.Samples().Count(), 1u);
  EXPECT_EQ(Form.State().FLastSampleTime, 0.1L);
  // A fresh start from the reset fields is the fresh start of the program.
  TForm1 fresh;
  fresh.Button1Click();
  EXPECT_EQ(Text("EdCourse"), fresh.EdCourse.Text());
  EXPECT_EQ(Text("EdVRot"), fresh.EdVRot.Text());
}

// The steps read a set course of 90. The 120 typed afterwards has not been read by a step, so the
// reset computes 90 - 5 = 85 and not 115.
TEST_F(StepDriverTest, ResetDerivesTheCourseFromTheSetCourseTheLastStepRead) {
  Steps(2);
  Type("EdSetCourse", "120");
  Form.Button2Click();
  EXPECT_EQ(Text("EdCourse"), " 85.00000000");
}

// The interval of 100 is the one the click computed from 10 steps per second; a timer set back to
// its start would show 50.
TEST_F(StepDriverTest, ResetKeepsARunningTimer) {
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  Form.Button2Click();
  EXPECT_TRUE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 100u);
}

// ---- Heel entry ----

TEST_F(StepDriverTest, EnterTakesTheHeelWhateverModifiersAreHeld) {
  // Each shift state gets its own form, so a heel taken in an earlier round cannot make a later
  // one pass.
  for (TShiftState shift : {0u, unsigned{ssShift}, unsigned{ssCtrl}, unsigned{ssShift | ssCtrl | ssAlt}}) {
    SCOPED_TRACE(shift);
    TForm1 form;
    form.EdHeel.SetText("120");  // beyond the field's range: taken as read
    uint16_t key = VK_RETURN;
    form.EdHeelKeyDown(key, shift);
    EXPECT_EQ(key, VK_RETURN);  // not consumed
    EXPECT_EQ(form.State().FBaseHeel, 120.0L);
    EXPECT_EQ(form.State().FHeel, 120.0L);
  }
}

TEST_F(StepDriverTest, OtherKeysAndTypingAloneTakeNothing) {
  Type("EdHeel", "20");
  // The last code, 269, has 13 in its low byte like Enter, so a comparison cut down to eight bits
  // would wrongly take the heel.
  for (uint16_t code : {uint16_t{9}, uint16_t{27}, uint16_t{'A'}, uint16_t{13 + 256}}) {
    uint16_t key = code;
    Form.EdHeelKeyDown(key, 0);
    EXPECT_EQ(key, code);
  }
  // The step works with the heel last taken by Enter, 15, and does not read the 20 standing in the
  // field.
  Form.Button1Click();
  EXPECT_EQ(Form.State().FBaseHeel, 15.0L);
  EXPECT_EQ(Form.State().FHeel, 15.0L);
  EXPECT_EQ(Text("EdHeel"), "20");  // waves off: nobody rewrites it
}

TEST_F(StepDriverTest, HeelEntryChangesTheVaneGeometry) {
  // The reference keeps the default heel and gets the same single step, so a difference in EdMVRot
  // can come only from the heel entry.
  TForm1 reference;
  Type("EdHeel", "-20");
  PressEnterInHeel();
  Form.Button1Click();
  reference.Button1Click();
  EXPECT_NE(Text("EdMVRot"), reference.EdMVRot.Text());
  EXPECT_EQ(Form.Samples().Items(0).Heel, -20.0L);
}

// ---- Timer ----

TEST_F(StepDriverTest, TimerStartsOffWithFiftyMilliseconds) {
  EXPECT_FALSE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 50u);
  EXPECT_FALSE(Form.CbTimer.Checked());
}

TEST_F(StepDriverTest, TimerIntervalIsTheTruncatedMillisecondsPerStep) {
  struct TRow {
    const char* StepsPerSecond;
    uint32_t Interval;
  };
  const std::array<TRow, 9> rows{{
      {"10", 100},
      {"3", 333},
      {"7", 142},
      {"100", 10},
      {"1000", 1},
      {"1001", 0},           // above 1000 steps per second: enabled but never ticking
      {"1e-7", 1410065408},  // 10^10 ms does not fit 32 bits: its low 32 bits
      {"-10", 0},            // a negative step: no ticks rather than a wrapped interval of weeks
      {"1e300", 0},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.StepsPerSecond);
    TForm1 form;
    form.EdTimeStep.SetText(row.StepsPerSecond);
    form.CbTimer.SetChecked(true);
    form.CbTimerClick();
    EXPECT_TRUE(form.Tm.Enabled());
    EXPECT_EQ(form.Tm.Interval(), row.Interval);
    EXPECT_EQ(form.Tm.Ticking(), row.Interval > 0);
  }
}

// The first click set 100 ms. With 20 steps per second the second gives 1000 / 20 = 50, so the 50
// here is a new result and not the start value left over.
TEST_F(StepDriverTest, TimerClickOffDisablesAndStillRecomputesTheInterval) {
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  Type("EdTimeStep", "20");
  Form.CbTimer.SetChecked(false);
  Form.CbTimerClick();
  EXPECT_FALSE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 50u);
}

// The click handler switches the timer before it divides. The fault therefore leaves the timer
// enabled with its earlier 50 ms, and changing that order would change what a user sees after a
// zero entry.
TEST_F(StepDriverTest, ZeroTimeStepInTimerClickSwitchesFirstAndKeepsTheOldInterval) {
  Type("EdTimeStep", "0");
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  EXPECT_EQ(Errors, std::vector<std::string>{"Gleitkommadivision durch Null."});
  EXPECT_TRUE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 50u);
  // Its first tick faults and stops it again.
  Form.TmTimer();
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_FALSE(Form.Tm.Enabled());
}

// 1000 / 1e-300 is 1e303, far above the 9.2e18 a signed 64-bit integer holds, so the conversion
// itself faults and the interval is not assigned. The 10^10 of the table above still fits 64 bits
// and merely loses its high half.
TEST_F(StepDriverTest, QuotientBeyondSixtyFourBitsIsAnInvalidOperation) {
  Type("EdTimeStep", "1e-300");
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  EXPECT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  EXPECT_EQ(Form.Tm.Interval(), 50u);
}

TEST_F(StepDriverTest, TickDisablesRunsOneStepAndReenables) {
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  std::vector<bool> enabledChanges;
  // Connected after the click has enabled the timer, so the list holds only the changes made by
  // the tick itself.
  const TConnection following = Form.Tm.OnChange.Connect([&] { enabledChanges.push_back(Form.Tm.Enabled()); });
  Form.TmTimer();
  EXPECT_EQ(enabledChanges, (std::vector<bool>{false, true}));
  EXPECT_EQ(Text("EdTime"), "     0.100");
  Form.Button1Click();  // a click between ticks runs one more step
  Form.TmTimer();
  EXPECT_EQ(Text("EdTime"), "     0.300");
}

// The tick enables the timer again only after its step, so a fault skips that part and the same
// error is not reported at every interval. The time still reads 0.100 because the step faulted
// before writing it.
TEST_F(StepDriverTest, FaultInATickLeavesTheTimerOffWhileTheBoxStaysChecked) {
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  Form.TmTimer();
  Type("EdVSturnTrm", "20");
  Form.TmTimer();
  EXPECT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  EXPECT_FALSE(Form.Tm.Enabled());
  EXPECT_TRUE(Form.CbTimer.Checked());
  EXPECT_EQ(Text("EdTime"), "     0.100");
  // Off and on again resumes the ticks.
  Type("EdVSturnTrm", "0.5");
  Form.CbTimer.SetChecked(false);
  Form.CbTimerClick();
  Form.CbTimer.SetChecked(true);
  Form.CbTimerClick();
  EXPECT_TRUE(Form.Tm.Ticking());
}

// ---- Fault wrapper and repaint ----

TEST(FaultWrapperTest, WithoutAnErrorSinkTheFaultPropagates) {
  // A bare form in place of the fixture's, which collects errors: with nobody connected to receive
  // them, the division by zero must reach the caller.
  TForm1 form;
  form.EdTimeStep.SetText("0");
  EXPECT_THROW(form.Button1Click(), FloatError);
}

TEST_F(StepDriverTest, OverflowWhenReadingIsReportedWithItsMessage) {
  Type("EdSpeed", "1e400");  // beyond double
  Form.Button1Click();
  EXPECT_EQ(Errors, std::vector<std::string>{"Gleitkommaüberlauf."});
  // Still the start text without padding or decimals: the step faulted while reading its inputs
  // and wrote no time.
  EXPECT_EQ(Text("EdTime"), "0");
}

// A pending repaint covers all samples until the paint, so three samples make one request. The
// paint clears the flag, step 4 records nothing and asks for nothing, and step 5 makes the second
// request.
TEST_F(StepDriverTest, SeveralSamplesBeforeAPaintAskForOneRepaint) {
  Steps(3);
  EXPECT_EQ(Form.Samples().Count(), 3u);
  EXPECT_EQ(InvalidateCalls, 1);
  EXPECT_TRUE(Form.PaintPending());
  NullCanvas canvas(1236, 395);
  Form.PbPaint(canvas);
  EXPECT_FALSE(Form.PaintPending());
  EXPECT_EQ(Form.Samples().Count(), 3u);
  Steps(1);  // step 4 records nothing
  EXPECT_EQ(InvalidateCalls, 1);
  Steps(1);
  EXPECT_EQ(InvalidateCalls, 2);
}

TEST_F(StepDriverTest, PaintWrapsTheHistoryWiderThanTheBox) {
  // At 0.2 s a step each of the four steps samples, which gives four samples for a box three
  // pixels wide.
  Type("EdTimeStep", "5");
  Steps(4);
  NullCanvas narrow(3, 100);
  Form.PbPaint(narrow);
  EXPECT_EQ(Form.Samples().Count(), 0u);
}

TEST_F(StepDriverTest, FaultInAPaintIsReportedAndClearsThePendingRepaint) {
  Type("EdHeel", "1e30");
  PressEnterInHeel();
  Type("EdTimeStep", "5");
  Steps(2);
  // The steps accept the huge heel without a fault, so the error found below comes from the paint.
  ASSERT_TRUE(Errors.empty());
  NullCanvas canvas(1236, 395);
  Form.PbPaint(canvas);
  EXPECT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  // The flag must fall even when the paint fails; if it stayed set, later samples would count on a
  // repaint already asked for and request no other.
  EXPECT_FALSE(Form.PaintPending());
}

TEST_F(StepDriverTest, AboutButtonAsksTheView) {
  int shown = 0;
  const TConnection asking = Form.OnShowAbout.Connect([&] { ++shown; });
  Form.BtnAboutClick();
  EXPECT_EQ(shown, 1);
}

}  // namespace

namespace {

using FormHooksTest = FormTest;

TEST_F(FormHooksTest, ResetSignalsOnceAfterTimeAndHistoryAreReset) {
  Steps(12);
  ASSERT_GT(Form.Samples().Count(), 0u);
  int resets = 0;
  std::string timeSeen, courseSeen;
  // Starts at a count the reset cannot produce, so a handler that never ran does not pass as an
  // empty history.
  size_t samplesSeen = 99;
  const TConnection hearing = Form.OnReset.Connect([&] {
    ++resets;
    timeSeen = Text("EdTime");
    courseSeen = Text("EdCourse");
    samplesSeen = Form.Samples().Count();
  });
  Steps(3);
  EXPECT_EQ(resets, 0);  // steps are no reset
  Form.Button2Click();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(timeSeen, Text("EdTime"));
  EXPECT_EQ(Form.EdTime.Value(), 0);
  EXPECT_EQ(samplesSeen, 0u);
  EXPECT_EQ(courseSeen, " 85.00000000");  // the whole reset ran before the signal
}

TEST_F(FormHooksTest, SetCourseIsTheOneTheLastStepRead) {
  EXPECT_EQ(Form.SetCourse(), 0);  // before any step
  Type("EdSetCourse", "100");
  EXPECT_EQ(Form.SetCourse(), 0);  // typing alone changes nothing the model read
  std::vector<long double> seen;
  // The set course is read inside the signal, which shows that a step takes its inputs before it
  // announces its sample. The first three steps of a run all sample, hence three entries.
  const TConnection hearing = Form.OnSample.Connect([&](Extended, const TDS&) { seen.push_back(Form.SetCourse()); });
  Steps(2);
  Type("EdSetCourse", "95");
  Steps(1);
  EXPECT_EQ(seen, (std::vector<long double>{100, 100, 95}));
}

// The wave stages draw from the generator: two forms that share a seed share their waves.
std::vector<std::string> WaveCourses(TForm1& form, int steps) {
  std::vector<std::string> courses;
  for (int i = 0; i < steps; ++i) {
    form.Button1Click();
    courses.push_back(form.EdCourse.Text());
  }
  return courses;
}

TEST_F(FormHooksTest, ReseedContinuesFromTheSeedAndZeroIsTheDefaultSequence) {
  TForm1 plain, zero, other;
  // The waves must be on: without them the steps draw nothing from the generator, and the
  // differently seeded form would follow the same course.
  for (TForm1* form : {&plain, &zero, &other}) form->CbWave.SetChecked(true);
  zero.Reseed(0);
  other.Reseed(12345);
  EXPECT_EQ(other.Seed(), 12345u);
  // This form finishes its 40 steps before the next one starts, so the equality below also shows
  // that one form's draws do not advance another's sequence.
  const std::vector<std::string> plainCourses = WaveCourses(plain, 40);
  EXPECT_EQ(WaveCourses(zero, 40), plainCourses);
  EXPECT_NE(WaveCourses(other, 40), plainCourses);
}

}  // namespace
