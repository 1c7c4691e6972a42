// Axis values put into a fresh form as a user would: a field's text typed verbatim, a check box
// set (with CbTimer's click handler), the vane's radio button clicked, a seed handed on.

#include <gtest/gtest.h>

#include <optional>

#include "axis_target.h"
#include "form1.h"

namespace {

TAxisTarget Target(std::string_view name) {
  const std::optional<TAxisTarget> target = FindAxisTarget(name);
  EXPECT_TRUE(target.has_value()) << name;
  return target.value_or(TAxisTarget{});
}

TEST(AxisTarget, FindsEveryKindByName) {
  EXPECT_EQ(Target("EdTcTrnChange").Kind, TAxisKind::Field);
  EXPECT_EQ(Target("CbWave").Kind, TAxisKind::CheckBox);
  EXPECT_EQ(Target("CbTimer").Kind, TAxisKind::CheckBox);
  EXPECT_EQ(Target("Seed").Kind, TAxisKind::Seed);
  EXPECT_EQ(Target("Vane").Kind, TAxisKind::Vane);
  for (const char* name : {"RbUSU", "RbUSD", "Button1", "Tm", "seed", "edspeed", "", "FCourse"}) {
    EXPECT_FALSE(FindAxisTarget(name).has_value()) << name;
  }
}

TEST(AxisTarget, ApplyTypesClicksAndSeeds) {
  TForm1 form;
  std::optional<uint32_t> seed;
  const auto set_seed = [&](uint32_t s) { seed = s; };
  ApplyAxisValue(form, Target("EdTcTrnChange"), "0,5", set_seed);
  EXPECT_EQ(form.EdTcTrnChange.Text(), "0,5");  // verbatim, read later by the model
  ApplyAxisValue(form, Target("CbWave"), "1", set_seed);
  EXPECT_TRUE(form.CbWave.Checked());
  ApplyAxisValue(form, Target("CbWave"), "0", set_seed);
  EXPECT_FALSE(form.CbWave.Checked());
  ApplyAxisValue(form, Target("Vane"), "USD", set_seed);
  EXPECT_TRUE(form.RbUSD.Checked());
  EXPECT_FALSE(form.RbUSU.Checked());
  ApplyAxisValue(form, Target("Vane"), "USU", set_seed);
  EXPECT_TRUE(form.RbUSU.Checked());
  ApplyAxisValue(form, Target("Seed"), "4294967295", set_seed);
  EXPECT_EQ(seed, 4294967295u);
  EXPECT_FALSE(form.Tm.Enabled());
  ApplyAxisValue(form, Target("CbTimer"), "1", set_seed);
  EXPECT_TRUE(form.CbTimer.Checked());
  EXPECT_TRUE(form.Tm.Enabled());  // its click handler ran
  EXPECT_EQ(form.Tm.Interval(), 100u);
  ApplyAxisValue(form, Target("CbTimer"), "0", set_seed);
  EXPECT_FALSE(form.Tm.Enabled());
}

TEST(AxisTarget, AcceptedValues) {
  EXPECT_TRUE(IsAxisValue(Target("EdSpeed"), "2,5"));
  EXPECT_FALSE(IsAxisValue(Target("EdSpeed"), "fast"));
  EXPECT_TRUE(IsAxisValue(Target("Seed"), "0"));
  EXPECT_FALSE(IsAxisValue(Target("Seed"), "1.0"));
  EXPECT_TRUE(IsAxisValue(Target("CbWCA"), "1"));
  EXPECT_FALSE(IsAxisValue(Target("CbWCA"), "true"));
  EXPECT_TRUE(IsAxisValue(Target("Vane"), "USD"));
  EXPECT_FALSE(IsAxisValue(Target("Vane"), "RbUSD"));
}

}  // namespace

namespace {

// The model takes the heel only on Enter: an axis value of EdHeel is typed and confirmed.
TEST(AxisTarget, HeelIsTypedAndConfirmedWithEnter) {
  TForm1 form;
  ApplyAxisValue(form, Target("EdHeel"), "5", nullptr);
  EXPECT_EQ(form.EdHeel.Text(), "5");
  EXPECT_EQ(form.State().FBaseHeel, 5);
  EXPECT_EQ(form.State().FHeel, 5);
  // A field without a key handler is typed only: the model reads it at the next step.
  ApplyAxisValue(form, Target("EdSpeed"), "3", nullptr);
  EXPECT_EQ(form.EdSpeed.Text(), "3");
}

}  // namespace
