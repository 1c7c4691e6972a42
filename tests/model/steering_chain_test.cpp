// The vane, servo and rudder stages driven from the panel's texts, waves off.
#include <gtest/gtest.h>

#include <cmath>

#include "form_fixture.h"

namespace {

using SteeringChainTest = FormTest;

TEST_F(SteeringChainTest, FirstTwoStepsWithTheUsuVane) {
  Form.Button1Click();
  ExpectTexts({{"EdMVRot", "7.760"},
               {"EdVAtt", "7.760"},
               {"EdVrotDT", "40.507"},
               {"EdVRot", "4.051"},
               {"EdSRot", "2.024"},
               {"EdSAtt", "2.024"},
               {"EdSpendDT", "12.715"},
               {"EdSpend", "1.272"},
               {"EdRrot", "1.272"},
               {"EdSdStTurnSpd", "0.992"},
               {"EdCourseDT", "0.397"},
               {"EdCourse", "85.03970000"}});
  // The course state is the course the vane read, one turn behind the field.
  EXPECT_EQ(Form.State().FCourse, 85.0L) << HexFloat(Form.State().FCourse);

  Form.Button1Click();
  ExpectTexts({{"EdMVRot", "7.699"},
               {"EdVAtt", "3.648"},
               {"EdVRot", "5.960"},
               {"EdSpend", "2.743"},
               {"EdCourseDT", "1.094"},
               {"EdCourse", "85.14910000"}});
  EXPECT_TRUE(Errors.empty());
}

TEST_F(SteeringChainTest, FirstStepWithTheUsdVane) {
  Form.RbUSD.SetChecked(true);
  ASSERT_FALSE(Form.RbUSU.Checked());  // the geometry follows only from RbUSU
  Form.Button1Click();
  ExpectTexts({{"EdMVRot", "26.611"},
               {"EdVAtt", "26.611"},
               {"EdVrotDT", "134.379"},
               {"EdVRot", "13.438"},
               {"EdSRot", "6.673"},
               {"EdSpend", "4.183"},
               {"EdCourseDT", "1.305"},
               {"EdCourse", "85.13050000"}});
}

// USD vane, course 90, heel 25 taken with Enter, tilt 25: the tilt term is exactly zero (-0)
// and 0.001 stands in for it, so no division by zero happens.
class ZeroTiltTermTest : public FormTest {
 protected:
  void SetUp() override {
    Form.RbUSD.SetChecked(true);
    Type("EdCourse", "90");
    Type("EdHeel", "25");
    PressEnterInHeel();
  }
};

TEST_F(ZeroTiltTermTest, SetCourse95GivesTheUnlimitedOpenLoopRotationToTheAttackAngle) {
  Type("EdSetCourse", "95");
  Form.Button1Click();
  EXPECT_TRUE(Errors.empty());  // no division by the zero tilt term
  // atan(tan(5 deg) / 0.001) in degrees
  EXPECT_NEAR(static_cast<double>(Form.State().FMaxVaneRot), 89.345, 5e-4) << HexFloat(Form.State().FMaxVaneRot);
  ExpectTexts({{"EdMVRot", "89.000"}, {"EdVAtt", "89.345"}});
}

TEST_F(ZeroTiltTermTest, SetCourse90GivesZeroVaneOutputs) {
  Form.Button1Click();
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(Form.State().FMaxVaneRot, 0.0L) << HexFloat(Form.State().FMaxVaneRot);
  ExpectTexts({{"EdMVRot", "0.000"}, {"EdVAtt", "0.000"}, {"EdVrotDT", "0.000"}, {"EdVRot", "0.000"}});
}

TEST_F(SteeringChainTest, CourseEqualToSetCourseGivesNoOpenLoopRotation) {
  Type("EdCourse", "90");
  Type("EdVaneTilt", "7");
  Form.CalcVane();
  EXPECT_EQ(Form.State().FMaxVaneRot, 0.0L) << HexFloat(Form.State().FMaxVaneRot);
}

TEST_F(SteeringChainTest, UncheckingUsuAloneGivesTheUsdGeometry) {
  TForm1 usd;
  usd.RbUSD.SetChecked(true);
  Form.RbUSU.SetChecked(false);
  ASSERT_FALSE(Form.RbUSD.Checked());
  Form.Button1Click();
  usd.Button1Click();
  EXPECT_EQ(Text("EdMVRot"), usd.EdMVRot.Text());
  EXPECT_EQ(Form.State().FMaxVaneRot, usd.State().FMaxVaneRot);
}

TEST_F(SteeringChainTest, TurnSpeedMovesFortyPercentPerStepWhateverTheTimeStep) {
  for (const char* stepsPerSecond : {"10", "100", "2"}) {
    SCOPED_TRACE(stepsPerSecond);
    TForm1 form;
    form.EdTimeStep.SetText(stepsPerSecond);
    form.Button1Click();
    form.EdCourseDT.SetText("0");
    form.Button1Click();
    // From 0 the first increment is 0.4 of the unrounded steady-state speed.
    const Extended steady = (form.State().FRudderRot * 3) * static_cast<Extended>(0.26);
    EXPECT_NEAR(form.EdCourseDT.GetValue(), static_cast<double>(steady * 0.4L), 5e-4);
  }
}

TEST_F(SteeringChainTest, VaneRotationTypedBeyondItsRangeIsUsedAsTyped) {
  Type("EdVRot", "120");
  Form.Button1Click();
  ExpectTexts({{"EdVAtt", "-112.240"}, {"EdVrotDT", "-277.682"}, {"EdVRot", "89.000"}, {"EdSRot", "29.995"}});
  // The state keeps the unlimited rotation; the servo stage worked from the field's 89.
  EXPECT_NEAR(static_cast<double>(Form.State().FVaneRot), 92.2318, 5e-5) << HexFloat(Form.State().FVaneRot);
}

TEST_F(SteeringChainTest, LinkageBeyondOneFailsInTheServoStageAfterTheVaneWrote) {
  Type("EdVSturnTrm", "20");
  const auto untouched = Texts({"EdSRot", "EdSAtt", "EdSpend", "EdRrot", "EdCourseDT", "EdCourse", "EdTime"});
  Form.Button1Click();
  ASSERT_EQ(Errors, std::vector<std::string>{"Ungültige Gleitkommaoperation."});
  ExpectTexts({{"EdMVRot", "7.760"}, {"EdVAtt", "7.760"}, {"EdVrotDT", "40.507"}, {"EdVRot", "4.051"}});
  EXPECT_EQ(Texts({"EdSRot", "EdSAtt", "EdSpend", "EdRrot", "EdCourseDT", "EdCourse", "EdTime"}), untouched);
  EXPECT_EQ(Form.State().FPendulum, 0.0L);
  EXPECT_EQ(Form.Samples().Count(), 0u);

  // Each further attempt advances the vane again while time stands still.
  Form.Button1Click();
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_NE(Text("EdVRot"), "     4.051");
  EXPECT_EQ(Text("EdTime"), "0");
}

TEST_F(SteeringChainTest, ZeroTimeStepFaultsInTheVaneIntegrationAfterThreeWrites) {
  Type("EdTimeStep", "0");
  Form.Button1Click();
  ASSERT_EQ(Errors, std::vector<std::string>{"Gleitkommadivision durch Null."});
  ExpectTexts({{"EdMVRot", "7.760"}, {"EdVAtt", "7.760"}, {"EdVrotDT", "40.507"}});
  EXPECT_EQ(Text("EdVRot"), "0");
  EXPECT_EQ(Text("EdTime"), "0");
}

TEST_F(SteeringChainTest, TurnSpeedIsLimitedBeforeItIsIntegrated) {
  // A huge turn constant drives the steady-state speed far beyond the turn speed's range.
  Type("EdTcTrnChange", "1e6");
  Form.Button1Click();
  ExpectTexts({{"EdSdStTurnSpd", "180.000"},
               {"EdCourseDT", "1000.000"},
               // 85 + 1000 * 0.1, inside the course's range
               {"EdCourse", "180.00000000"}});
}

TEST_F(SteeringChainTest, ResultsAndIntermediatesTypedBetweenStepsAreOverwritten) {
  Form.Button1Click();
  TForm1 reference;
  reference.Button1Click();
  for (const char* name :
       {"EdMVRot", "EdVAtt", "EdVrotDT", "EdSRot", "EdSAtt", "EdSpendDT", "EdRrot", "EdSdStTurnSpd"}) {
    Type(name, "33");
  }
  Form.Button1Click();
  reference.Button1Click();
  for (const char* name : {"EdMVRot", "EdVAtt", "EdVrotDT", "EdSRot", "EdSAtt", "EdSpendDT", "EdRrot", "EdSdStTurnSpd",
                           "EdVRot", "EdSpend", "EdCourseDT", "EdCourse"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(name), reference.FieldByName(name)->Text());
  }
}

TEST_F(SteeringChainTest, StateTypedBetweenStepsIsWhereTheNextStepStarts) {
  Form.Button1Click();
  TForm1 reference;
  reference.Button1Click();
  Type("EdSpend", "10");
  reference.EdSpend.SetText("10");
  Form.Button1Click();
  reference.Button1Click();
  // The same text gives the same step, and it differs from the step without the typing.
  EXPECT_EQ(Text("EdSpend"), reference.EdSpend.Text());
  TForm1 untyped;
  untyped.Button1Click();
  untyped.Button1Click();
  EXPECT_NE(Text("EdSpend"), untyped.EdSpend.Text());
  EXPECT_NE(Text("EdRrot"), untyped.EdRrot.Text());
}

}  // namespace
