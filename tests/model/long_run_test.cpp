// A long run with waves and every crest turn on, and random typing, clicking and toggling in
// between: no step may crash, and every text a step writes must read back inside its field's
// range.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "decimal_codec.h"
#include "expect_float_fault.h"
#include "form_fixture.h"
#include "null_canvas.h"

namespace {

class LongRunTest : public FormTest {
 protected:
  LongRunTest() {
    for (const TFieldSpec& entry : PanelFields()) {
      TEditNb& field = Form.*entry.Field;
      FWatches.push_back(field.OnText.Connect([this, &field, name = entry.Name](const std::string& text) {
        if (!FTyping) CheckWritten(name, field, text);
      }));
    }
  }

  void CheckWritten(const char* name, const TEditNb& field, const std::string& text) {
    ++Writes;
    Extended value = 0;
    const bool readable = ParseStrict(text, value);
    if (!readable || !(value >= field.Minimum() && value <= field.Maximum())) {
      ++BadWrites;
      if (BadWrites <= 5) ADD_FAILURE() << name << " written as \"" << text << "\"";
    }
  }

  // The user types into a field: mostly a value from around its range, sometimes garbage.
  void TypeSomething(std::mt19937& random) {
    static const std::array<const char*, 14> odd{
        "",       "abc",  "0",       "-0", "1e300", "1e400", "-1e400",
        "1e-300", "17,1", " 3 , 5 ", "-",  "5.",    "1E3",   "99999999999999999999"};
    const auto fields = PanelFields();
    const TFieldSpec& entry = fields[random() % fields.size()];
    std::string text;
    if (random() % 5 == 0) {
      text = odd[random() % odd.size()];
    } else {
      const double span = entry.Maximum - entry.Minimum;
      std::uniform_real_distribution<double> around(entry.Minimum - span / 4, entry.Maximum + span / 4);
      text = FormatFixed(around(random), 0, static_cast<int>(random() % 6));
    }
    FTyping = true;
    (Form.*entry.Field).SetText(text);
    FTyping = false;
  }

  // Time step and period fields get back to sane values now and then, and so does any field
  // whose text overflows or is absurdly large, so that most steps run.
  void Calm() {
    FTyping = true;
    for (const TFieldSpec& entry : PanelFields()) {
      TEditNb& field = Form.*entry.Field;
      bool absurd = false;
      if (CaughtFloatFault([&] { absurd = !(std::fabs(field.GetValue()) <= 1e6); })) absurd = true;
      if (absurd) field.SetText(entry.InitialText);
    }
    Form.EdTimeStep.SetText("10");
    Form.EdPeriodA.SetText("17,1");
    Form.EdPeriodB.SetText("5.1");
    Form.EdPeriodC.SetText("3.6");
    Form.EdVSturnTrm.SetText("0,5");
    FTyping = false;
  }

  bool FTyping = false;
  long Writes = 0;
  long BadWrites = 0;
  std::vector<TConnection> FWatches;
};

TEST_F(LongRunTest, HundredThousandStepsNeverCrashNorWriteOutsideARange) {
  Form.CbWave.SetChecked(true);
  Form.CbWCA.SetChecked(true);
  Form.CbWCB.SetChecked(true);
  Form.CbWCC.SetChecked(true);
  std::mt19937 random(20261222);
  NullCanvas canvas(1236, 395);
  long faultySteps = 0;
  for (int step = 0; step < 100000; ++step) {
    const size_t errorsBefore = Errors.size();
    if (step % 2 == 0) {
      Form.Button1Click();
    } else {
      Form.TmTimer();
    }
    if (Errors.size() > errorsBefore) ++faultySteps;
    if (step % 37 == 0) TypeSomething(random);
    if (step % 100 == 0) Calm();
    if (step % 1009 == 0) Form.RbUSD.SetChecked(random() % 2 == 0);
    if (step % 1013 == 0) Form.RbUSU.SetChecked(true);
    if (step % 743 == 0) Form.Button2Click();
    if (step % 311 == 0) PressEnterInHeel(random() % 8);
    if (step % 97 == 0) Form.PbPaint(canvas);
    if (step % 1201 == 0) {
      Form.CbTimer.SetChecked(!Form.CbTimer.Checked());
      Form.CbTimerClick();
    }
    if (Errors.size() > 100000) Errors.clear();
  }
  EXPECT_EQ(BadWrites, 0);
  EXPECT_GT(Writes, 500000);
  // The run must mostly step, or it would prove little.
  EXPECT_LT(faultySteps, 25000) << faultySteps;
}

}  // namespace
