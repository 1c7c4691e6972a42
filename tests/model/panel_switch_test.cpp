// A switch set as a user sets it, through its row of the panel table: every check box both
// ways, a radio button chosen (its partner unchecked) but never unchecked, and the click handler
// run exactly when the state changes.
#include <gtest/gtest.h>

#include <string>

#include "form_fixture.h"
#include "panel_switch.h"

namespace {

using PanelSwitchTest = FormTest;

const TSwitchSpec& Row(std::string_view name) {
  const TSwitchSpec* row = RowByName(PanelSwitches(), name);
  if (row == nullptr) ADD_FAILURE() << "no switch " << name;
  return row != nullptr ? *row : PanelSwitches().front();
}

TEST_F(PanelSwitchTest, EveryCheckBoxBothWays) {
  for (const TSwitchSpec& row : PanelSwitches()) {
    if (row.Kind != TSwitchKind::CheckBox) continue;
    SCOPED_TRACE(row.Name);
    ASSERT_FALSE(SwitchChecked(Form, row));
    EXPECT_TRUE(SetSwitch(Form, row, true));
    EXPECT_TRUE((Form.*row.CheckBox).Checked());
    EXPECT_TRUE(SwitchChecked(Form, row));
    EXPECT_FALSE(SetSwitch(Form, row, true));  // already checked
    EXPECT_TRUE(SetSwitch(Form, row, false));
    EXPECT_FALSE(SwitchChecked(Form, row));
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(PanelSwitchTest, ARadioButtonIsChosenNeverUnchecked) {
  const TSwitchSpec& usu = Row("RbUSU");
  const TSwitchSpec& usd = Row("RbUSD");
  ASSERT_TRUE(SwitchChecked(Form, usu));
  EXPECT_FALSE(SetSwitch(Form, usu, false));  // only choosing the other one leaves it
  EXPECT_TRUE(Form.RbUSU.Checked());
  EXPECT_TRUE(SetSwitch(Form, usd, true));
  EXPECT_TRUE(Form.RbUSD.Checked());
  EXPECT_FALSE(Form.RbUSU.Checked());
  EXPECT_FALSE(SetSwitch(Form, usd, true));
  EXPECT_TRUE(SetSwitch(Form, usu, true));
  EXPECT_FALSE(Form.RbUSD.Checked());
}

// CbTimer's handler takes the interval from the time step each time it runs: a new time step
// shows in the interval only when the box has changed.
TEST_F(PanelSwitchTest, TheClickHandlerRunsOnlyWhenTheStateChanges) {
  const TSwitchSpec& timer = Row("CbTimer");
  ASSERT_NE(timer.Click, nullptr);
  Type("EdTimeStep", "20");
  EXPECT_TRUE(SetSwitch(Form, timer, true));
  EXPECT_TRUE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 50u);
  Type("EdTimeStep", "4");
  EXPECT_FALSE(SetSwitch(Form, timer, true));
  EXPECT_EQ(Form.Tm.Interval(), 50u);  // the handler did not run
  EXPECT_TRUE(SetSwitch(Form, timer, false));
  EXPECT_FALSE(Form.Tm.Enabled());
  EXPECT_EQ(Form.Tm.Interval(), 250u);
  // A fault in the handler is the handler's: reported, the box stays checked.
  Type("EdTimeStep", "0");
  EXPECT_TRUE(SetSwitch(Form, timer, true));
  EXPECT_TRUE(Form.CbTimer.Checked());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Gleitkommadivision durch Null.");
}

}  // namespace
