// The panel as a script, run back on a fresh form: every field's text and every switch come
// back, whatever the panel was brought to (odd texts, every switch, the USD vane, the timer on,
// a simulation under way), and the heel shown becomes the base heel as on the user's Enter.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "form1.h"
#include "panel_script.h"
#include "panel_switch.h"
#include "panel_table.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_runner.h"

namespace {

void RunScript(TForm1& form, std::string_view script, TScriptOutput& out) {
  TScriptRunner runner(form, {}, out);
  while (!script.empty()) {
    const size_t end = script.find('\n');
    runner.RunLine(script.substr(0, end));
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
  }
  runner.Finish();
}

void Type(TForm1& form, std::string_view name, std::string_view text) { form.FieldByName(name)->SetText(text); }
void Set(TForm1& form, std::string_view name, bool checked) {
  SetSwitch(form, *RowByName(PanelSwitches(), name), checked);
}

struct TCase {
  const char* Name;
  std::function<void(TForm1&)> Change;
};

const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases{
      {"a fresh panel", [](TForm1&) {}},
      {"blanks kept",
       [](TForm1& f) {
         Type(f, "EdSpeed", "  2,5 ");  // leading and trailing blanks, a decimal comma
         Type(f, "EdCourse", "   ");
         Type(f, "EdTcVRot", "\t3");  // a tab right after the one blank that ends the name
       }},
      {"empty texts",
       [](TForm1& f) {
         Type(f, "EdTimeStep", "");
         Type(f, "EdOffCC", "");
       }},
      {"texts that look like script",
       [](TForm1& f) {
         Type(f, "EdSetCourse", "# 80");
         Type(f, "EdWindSpeed", "off");
         Type(f, "EdVaneTilt", "1 set CbWave 1");
         Type(f, "EdPeriodB", "5.1e0");
       }},
      {"carriage returns",
       [](TForm1& f) {
         Type(f, "EdAddHeelA", "7\r");  // a reader drops one at the line's end
         Type(f, "EdAddHeelB", "\r\r");
         Type(f, "EdAddHeelC", "1\r2");
       }},
      {"texts a number is not read from",
       [](TForm1& f) {
         Type(f, "EdTcSpend", "abc");
         Type(f, "EdSRTrm", "1,2,3");
         Type(f, "EdTcTrnChange", "12\u00B0 \u00E4");  // UTF-8 passes as bytes
         Type(f, "EdPeriodA", std::string(300, '9'));
       }},
      {"every field its own text",
       [](TForm1& f) {
         int n = 0;
         for (const TFieldSpec& row : PanelFields()) (f.*row.Field).SetText(std::to_string(++n) + ",5");
       }},
      {"every check box on",
       [](TForm1& f) {
         for (const TSwitchSpec& row : PanelSwitches()) {
           if (row.Kind == TSwitchKind::CheckBox) SetSwitch(f, row, true);
         }
       }},
      {"the USD vane", [](TForm1& f) { Set(f, "RbUSD", true); }},
      {"the timer on at 20 steps a second",
       [](TForm1& f) {
         Type(f, "EdTimeStep", "20");
         Set(f, "CbTimer", true);
       }},
      {"a heel typed but not entered", [](TForm1& f) { Type(f, "EdHeel", "-7,5"); }},
      {"waves, crests and steps under way",
       [](TForm1& f) {
         Set(f, "CbWave", true);
         Set(f, "CbWCB", true);
         Set(f, "RbUSD", true);
         for (int i = 0; i < 57; ++i) f.Button1Click();  // results and time rewritten by the model
       }},
  };
  return cases;
}

TEST(PanelScript, RunOnAFreshFormGivesBackEveryTextAndSwitch) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TForm1 original;
    c.Change(original);
    const std::string script = PanelScript(original);

    TForm1 copy;
    TStringOutput out;
    ASSERT_NO_THROW(RunScript(copy, script, out)) << script;
    for (const TFieldSpec& row : PanelFields()) {
      EXPECT_EQ((copy.*row.Field).Text(), (original.*row.Field).Text()) << row.Name;
    }
    for (const TSwitchSpec& row : PanelSwitches()) {
      EXPECT_EQ(SwitchChecked(copy, row), SwitchChecked(original, row)) << row.Name;
    }
    // The timer's click handler ran with the time step already typed.
    EXPECT_EQ(copy.Tm.Enabled(), original.Tm.Enabled());
    EXPECT_EQ(copy.Tm.Interval(), original.CbTimer.Checked() ? original.Tm.Interval() : 50u);
    // Enter in the heel: the base heel is the heel shown.
    const double heel = copy.EdHeel.GetValue();
    EXPECT_EQ(copy.State().FBaseHeel, heel);
    EXPECT_EQ(copy.State().FHeel, heel);
    // No line faulted.
    EXPECT_EQ(out.Text(), "");
  }
}

// Opened in a form that has run further than the panel's own time: the time is reset first, so
// the next steps are drawn and recorded from the panel's time on, as in a fresh form.
TEST(PanelScript, OnAFormThatRanOnTheSimulationStartsAfresh) {
  TForm1 original;
  for (int i = 0; i < 57; ++i) original.Button1Click();
  const std::string script = PanelScript(original);
  TForm1 fresh, ranOn;
  for (int i = 0; i < 500; ++i) ranOn.Button1Click();
  TStringOutput out;
  RunScript(fresh, script + "step 50\n", out);
  RunScript(ranOn, script + "step 50\n", out);
  EXPECT_EQ(out.Text(), "");
  ASSERT_GE(fresh.Samples().Count(), 20u);  // one sample per 0.1 s, or a step later
  ASSERT_EQ(ranOn.Samples().Count(), fresh.Samples().Count());
  for (size_t k = 0; k < fresh.Samples().Count(); ++k) {
    EXPECT_EQ(ranOn.Samples().Items(k).Course, fresh.Samples().Items(k).Course) << k;
    EXPECT_EQ(ranOn.Samples().Items(k).RudderRot, fresh.Samples().Items(k).RudderRot) << k;
  }
  for (const TFieldSpec& row : PanelFields()) {
    EXPECT_EQ((ranOn.*row.Field).Text(), (fresh.*row.Field).Text()) << row.Name;
  }
}

// The lines come in the order that makes the copy equal: the texts, then Enter, then the
// switches with the click handler's box last; a radio button appears only as the chosen one.
TEST(PanelScript, LinesAndTheirOrder) {
  TForm1 form;
  form.EdTimeStep.SetText("");
  const std::string script = PanelScript(form);
  EXPECT_EQ(script.front(), '#');
  // The reset before the first text.
  EXPECT_LT(script.find("\nclick Button2\n"), script.find("\ntype "));
  EXPECT_NE(script.find("\ntype EdTime 0\ntype EdTimeStep\ntype EdSetCourse 90\n"), std::string::npos);
  EXPECT_NE(script.find("\ntype EdCourse 85,00000000\n"), std::string::npos);
  const size_t lastType = script.rfind("\ntype ");
  const size_t enter = script.find("\nkey EdHeel 13\n");
  const size_t firstSet = script.find("\nset ");
  ASSERT_NE(enter, std::string::npos);
  EXPECT_LT(lastType, enter);
  EXPECT_LT(enter, firstSet);
  EXPECT_EQ(script.substr(script.find("\nset CbWave")),
            "\nset CbWave 0\nset CbWCA 0\nset CbWCB 0\nset CbWCC 0\nset RbUSU 1\nset CbTimer 0\n");
  EXPECT_EQ(script.back(), '\n');
}

TEST(PanelScript, ATextWithALineBreakCannotBeWritten) {
  TForm1 form;
  form.EdSpeed.SetText("3\n4");
  try {
    PanelScript(form);
    ADD_FAILURE() << "no error";
  } catch (const TScriptError& e) {
    EXPECT_STREQ(e.what(), "\"EdSpeed\" holds a line break, which no script line can type");
  }
}

}  // namespace
