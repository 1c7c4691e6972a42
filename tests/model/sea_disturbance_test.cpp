// The wave stage: heel, crest turns and course noise, and the random generator behind them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "form_fixture.h"

namespace {

TEST(RandomGeneratorTest, DrawsTheFixedSequenceFromSeedZero) {
  TRandomGenerator generator;
  for (int32_t expected : {0, 3, 86, 20, 27, 67, 31, 16}) EXPECT_EQ(generator.Random(100), expected);
}

TEST(RandomGeneratorTest, RangeZeroDrawsZeroAndStillAdvances) {
  TRandomGenerator generator;
  generator.Random(100);
  generator.Random(100);
  const uint32_t before = generator.Seed();
  EXPECT_EQ(generator.Random(0), 0);
  EXPECT_NE(generator.Seed(), before);
}

class SeaDisturbanceTest : public FormTest {
 protected:
  SeaDisturbanceTest() {
    Form.CbWave.SetChecked(true);
    CourseWatch = Form.EdCourse.OnText.Connect([this](const std::string& text) { CourseWrites.push_back(text); });
  }
  std::vector<std::string> CourseWrites;
  TConnection CourseWatch;
};

TEST_F(SeaDisturbanceTest, FirstTwoStepsFromTheInitialTexts) {
  Form.Button1Click();
  // t = 0: draw 0 and all sines 0, so the wave stage writes the heel and course unchanged.
  EXPECT_EQ(Form.Seed(), 1u);
  ExpectTexts({{"EdHeel", "15.000"}});
  ASSERT_EQ(CourseWrites.size(), 2u);  // the wave stage, then the rudder stage
  EXPECT_EQ(CourseWrites[0], " 85.00000000");
  EXPECT_EQ(CourseWrites[1], " 85.03970000");

  Form.Button1Click();
  ExpectTexts({{"EdHeel", "15.590"}});
  ASSERT_EQ(CourseWrites.size(), 4u);
  EXPECT_EQ(CourseWrites[2], " 85.04092023");
  // The vane reads the course the wave stage left.
  EXPECT_EQ(Form.State().FCourse, static_cast<Extended>(85.04092023)) << HexFloat(Form.State().FCourse);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SeaDisturbanceTest, WavesOffTouchNeitherHeelNorCrestStateNorSeed) {
  Steps(3);
  Form.CbWave.SetChecked(false);
  const TFormState before = Form.State();
  const uint32_t seed = Form.Seed();
  const std::string heelText = Text("EdHeel");
  Steps(2);
  const TFormState after = Form.State();
  EXPECT_EQ(Form.Seed(), seed);
  EXPECT_EQ(Text("EdHeel"), heelText);
  // The heel of the last step with waves stays the vane's heel.
  EXPECT_EQ(after.FHeel, before.FHeel) << HexFloat(after.FHeel);
  EXPECT_EQ(after.FWavePrevA, before.FWavePrevA);
  EXPECT_EQ(after.FWavePrevB, before.FWavePrevB);
  EXPECT_EQ(after.FWavePrevC, before.FWavePrevC);
  EXPECT_EQ(after.FRisingA, before.FRisingA);
  EXPECT_NE(after.FHeel, before.FBaseHeel);
}

TEST_F(SeaDisturbanceTest, CrestOfWaveCFallsInTheEleventhStepWithDrawsEightAndNine) {
  Form.CbWCC.SetChecked(true);
  TForm1 withoutCrest;
  withoutCrest.CbWave.SetChecked(true);
  Steps(10);
  withoutCrest.Button1Click();
  for (int i = 1; i < 10; ++i) withoutCrest.Button1Click();
  TRandomGenerator replica;
  for (int i = 0; i < 10; ++i) replica.Random(100);
  ASSERT_EQ(Form.Seed(), replica.Seed());  // no crest before the eleventh step
  ASSERT_TRUE(Form.State().FRisingC);

  Form.Button1Click();
  withoutCrest.Button1Click();
  EXPECT_EQ(replica.Random(100), 8);
  EXPECT_EQ(replica.Random(20), 9);
  EXPECT_EQ(Form.Seed(), replica.Seed());
  EXPECT_FALSE(Form.State().FRisingC);
  // 0.1 * 9 * sin(2 pi / 3.6), added before the shared course noise; the course texts carry
  // eight decimals.
  const Extended turn = Form.State().FCourse - withoutCrest.State().FCourse;
  EXPECT_NEAR(static_cast<double>(turn), 0.9 * std::sin(2 * M_PI / 3.6), 2e-8) << HexFloat(turn);
  EXPECT_NEAR(static_cast<double>(turn), 0.8863, 5e-5);
}

// A crest of wave C made to happen at a chosen draw: the time is typed so that the wave rises
// once and then stands still, which counts as not rising.
class CrestRangeTest : public ::testing::Test {
 protected:
  struct TRun {
    Extended Course;
    uint32_t Seed;
    bool Rising;
  };
  // `risingSteps` steps at t = 0.5 with the crest box off, then one with it on (or off).
  static TRun Run(const char* factor, int risingSteps, bool crestBox) {
    TForm1 form;
    form.CbWave.SetChecked(true);
    form.EdOffCC.SetText(factor);
    for (int i = 0; i < risingSteps; ++i) {
      form.EdTime.SetText("0.5");
      form.SimStep();
    }
    form.CbWCC.SetChecked(crestBox);
    form.EdTime.SetText("0.5");
    form.SimStep();
    return {form.State().FCourse, form.Seed(), form.State().FRisingC};
  }
  // The crest draw with range m after `risingSteps` + 1 noise draws.
  static int32_t CrestDraw(int risingSteps, int32_t range) {
    TRandomGenerator replica;
    for (int i = 0; i <= risingSteps; ++i) replica.Random(100);
    return replica.Random(range);
  }
};

TEST_F(CrestRangeTest, RangeIsTheTruncatedExactProductOfFactorAndTwenty) {
  struct TRow {
    const char* Factor;
    int32_t Range;
    int RisingSteps;  // chosen so that range - 1 or range + 1 would draw another number
    int32_t Neighbour;
  };
  const std::array<TRow, 3> rows{{
      {"3", 60, 2, 59},
      {"0.15", 2, 7, 3},   // the double nearest 0.15 lies below it: 2.99999... truncates to 2
      {"0.6", 11, 1, 12},  // likewise 11.99999... truncates to 11
  }};
  const Extended sine = std::sin(((0.5L / 3.6L) * 2) * Pi);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Factor);
    const int32_t k = CrestDraw(row.RisingSteps, row.Range);
    ASSERT_NE(k, CrestDraw(row.RisingSteps, row.Neighbour)) << "the row shows nothing";
    const TRun crest = Run(row.Factor, row.RisingSteps, true);
    const TRun plain = Run(row.Factor, row.RisingSteps, false);
    const Extended turn = crest.Course - plain.Course;
    EXPECT_NEAR(static_cast<double>(turn), static_cast<double>(0.1L * k * sine), 2e-8) << HexFloat(turn);
    EXPECT_FALSE(crest.Rising);
    EXPECT_TRUE(plain.Rising);  // stays set while the box is off
  }
}

TEST_F(CrestRangeTest, FactorBelowFiveHundredthsDrawsZeroButAdvancesTheSeed) {
  const TRun crest = Run("0.04", 3, true);
  const TRun plain = Run("0.04", 3, false);
  EXPECT_EQ(crest.Course, plain.Course) << HexFloat(crest.Course) << " " << HexFloat(plain.Course);
  EXPECT_NE(crest.Seed, plain.Seed);
  EXPECT_FALSE(crest.Rising);
}

TEST_F(CrestRangeTest, NegativeFactorGivesAHugeTurnThatTheCourseFieldLimits) {
  const TRun crest = Run("-1", 3, true);
  EXPECT_TRUE(crest.Course == 1.0L || crest.Course == 180.0L) << HexFloat(crest.Course);
}

TEST_F(SeaDisturbanceTest, CrestBoxCheckedWhileFallingTurnsAtTheNextStep) {
  // Wave C rises through its first steps; with the box off the flag stays set past the crest.
  Steps(14);
  ASSERT_TRUE(Form.State().FRisingC);
  const uint32_t seed = Form.Seed();
  Form.CbWCC.SetChecked(true);
  Form.Button1Click();
  EXPECT_FALSE(Form.State().FRisingC);
  TRandomGenerator replica;
  for (int i = 0; i < 16; ++i) replica.Random(100);
  EXPECT_NE(seed, replica.Seed());
  EXPECT_EQ(Form.Seed(), replica.Seed());  // noise and crest draw
}

TEST_F(SeaDisturbanceTest, CrestRangeBeyondSixtyFourBitsFaultsAfterClearingTheFlag) {
  Type("EdOffCC", "1e18");  // times 20 does not fit a 64-bit integer
  Form.CbWCC.SetChecked(true);
  Steps(10);
  ASSERT_TRUE(Errors.empty());
  const Extended previousSine = Form.State().FWavePrevC;
  Steps(1);
  ASSERT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  TRandomGenerator replica;
  for (int i = 0; i < 11; ++i) replica.Random(100);
  EXPECT_EQ(Form.Seed(), replica.Seed());  // the noise draw only
  EXPECT_FALSE(Form.State().FRisingC);
  EXPECT_EQ(Form.State().FWavePrevC, previousSine) << HexFloat(Form.State().FWavePrevC);
  EXPECT_EQ(Text("EdTime"), "     1.000");
}

TEST_F(SeaDisturbanceTest, ZeroPeriodFaultsAfterTheNoiseDrawWithNothingWritten) {
  Type("EdPeriodB", "0");
  Steps(1);  // t = 0: 0 / 0 is an invalid operation
  ASSERT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  EXPECT_EQ(Form.Seed(), 1u);
  EXPECT_EQ(Text("EdHeel"), "15");
  EXPECT_TRUE(CourseWrites.empty());
  Type("EdTime", "1");
  Steps(1);
  EXPECT_EQ(Errors.back(), "Gleitkommadivision durch Null.");
}

TEST_F(SeaDisturbanceTest, ZeroTimeStepFaultsAfterTheNoiseDraw) {
  Type("EdTimeStep", "");
  Steps(1);
  ASSERT_EQ(Errors, std::vector<std::string>{"Gleitkommadivision durch Null."});
  EXPECT_EQ(Form.Seed(), 1u);
  EXPECT_EQ(Form.State().FCourse, 85.0L);
  EXPECT_TRUE(CourseWrites.empty());
}

TEST_F(SeaDisturbanceTest, DirectionFieldsTakeNoPart) {
  TForm1 reference;
  reference.CbWave.SetChecked(true);
  Type("EdWaveDirA", "-7");
  Type("EdWaveDirB", "abc");
  Type("EdDirC", "1e300");
  Steps(12);
  for (int i = 0; i < 12; ++i) reference.Button1Click();
  for (const TFieldSpec& entry : PanelFields()) {
    if (std::string_view(entry.Group) != "Wave box") {
      SCOPED_TRACE(entry.Name);
      EXPECT_EQ(Text(entry.Name), (reference.*entry.Field).Text());
    }
  }
}

TEST_F(SeaDisturbanceTest, HeelEntryTakesTheShownTotalHeelAsTheNewBase) {
  Steps(2);
  PressEnterInHeel();
  EXPECT_EQ(Form.State().FBaseHeel, static_cast<Extended>(15.59)) << HexFloat(Form.State().FBaseHeel);
}

TEST_F(SeaDisturbanceTest, HeelTypedWithoutEnterIsOverwrittenByTheNextStep) {
  Steps(2);
  Type("EdHeel", "40");
  Steps(1);
  EXPECT_EQ(Form.State().FBaseHeel, 15.0L);
  EXPECT_NE(Text("EdHeel"), "40");
  EXPECT_NEAR(Form.EdHeel.GetValue(), 15.0, 7 + 2 + 0.5);
}

}  // namespace
