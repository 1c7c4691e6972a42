// The logical check box, radio button group and timer: their states and when a view hears of
// a change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_box.h"
#include "radio_button.h"
#include "timer.h"

namespace {

// Pins down when a view is told of a change: a setter called with the value already held stays
// silent, and a real change is heard once. Each test connects an observer to a control's signal,
// drives the setters, then compares the control's state and what was heard. The returned
// connections are kept in named variables or a member, because a subscription ends with its
// connection.
TEST(CheckBox, ObserverHearsOnlyRealChanges) {
  TCheckBox box;
  std::vector<bool> seen;
  const TConnection watch = box.OnChecked.Connect([&](bool checked) { seen.push_back(checked); });
  EXPECT_FALSE(box.Checked());
  box.SetChecked(false);
  box.SetChecked(true);
  box.SetChecked(true);
  box.SetChecked(false);
  EXPECT_EQ((std::vector<bool>{true, false}), seen);
}

// Watches is declared last, so it is destroyed first and the subscriptions end before Seen and the
// buttons go.
class RadioGroupTest : public testing::Test {
 protected:
  RadioGroupTest() {
    TRadioButton::MakeGroup({&A, &B, &C});
    for (auto [button, name] : {std::pair{&A, 'A'}, std::pair{&B, 'B'}, std::pair{&C, 'C'}}) {
      // The lambda copies name, which it still needs long after the loop has ended.
      Watches.push_back(button->OnChecked.Connect(
          [this, name = name](bool checked) { Seen += std::string(1, name) + (checked ? "+" : "-"); }));
    }
  }
  std::string States() const {
    return std::string(A.Checked() ? "A" : "") + (B.Checked() ? "B" : "") + (C.Checked() ? "C" : "");
  }
  TRadioButton A, B, C;
  std::string Seen;
  std::vector<TConnection> Watches;
};

TEST_F(RadioGroupTest, CheckingOneUnchecksTheOthers) {
  A.SetChecked(true);
  EXPECT_EQ("A", States());
  C.SetChecked(true);
  EXPECT_EQ("C", States());
  C.SetChecked(true);  // no change, nothing heard
  // A- comes before C+: the old button is heard to go off before the new one is heard to come on.
  EXPECT_EQ("A+A-C+", Seen);
}

TEST_F(RadioGroupTest, UncheckingTouchesNobodyElse) {
  B.SetChecked(true);
  B.SetChecked(false);
  EXPECT_EQ("", States());
  EXPECT_EQ("B+B-", Seen);
}

TEST(Timer, TicksOnlyWhenEnabledWithAnInterval) {
  TTimer timer;
  int notified = 0;
  const TConnection watch = timer.OnChange.Connect([&] { ++notified; });
  EXPECT_FALSE(timer.Ticking());
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_FALSE(timer.Ticking());  // an interval of 0 never ticks
  timer.SetInterval(100);
  EXPECT_TRUE(timer.Ticking());
  timer.SetInterval(100);  // unchanged: nothing to re-arm
  timer.SetEnabled(true);
  // One call came from enabling, though the timer did not tick yet, and one from the interval
  // going from 0 to 100.
  EXPECT_EQ(2, notified);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Ticking());
  EXPECT_EQ(100u, timer.Interval());
  EXPECT_EQ(3, notified);
}

}  // namespace
