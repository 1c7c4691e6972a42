// The panel as the form builds it: every field from its row, the switches, the timer, the
// state after creation, and lookup by name.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "label_colors.h"
#include "sample_columns.h"

namespace {

using PanelTest = FormTest;

TEST_F(PanelTest, EveryFieldShowsItsInitialTextAndCarriesItsStoredProperties) {
  ASSERT_EQ(PanelFields().size(), 36u);
  for (const TFieldSpec& entry : PanelFields()) {
    SCOPED_TRACE(entry.Name);
    const TEditNb& field = Form.*entry.Field;
    EXPECT_EQ(field.Text(), entry.InitialText);
    // Every stored Maximum is positive and every Minimum below it, so all load as written.
    EXPECT_EQ(field.Maximum(), entry.Maximum);
    EXPECT_EQ(field.Minimum(), entry.Minimum);
    EXPECT_EQ(field.Digits(), entry.Digits);
    EXPECT_EQ(field.DecimalDgits(), entry.DecimalDgits);
    EXPECT_EQ(field.Enabled(), entry.Look != TFieldLook::Disabled);
    // Only the heel has been read, by the form's creation.
    EXPECT_EQ(field.Value(), &field == &Form.EdHeel ? 15.0 : 0.0);
    EXPECT_EQ(Form.FieldByName(entry.Name), &field);
  }
}

TEST_F(PanelTest, RowsThatAreEasyToGetWrong) {
  struct TRow {
    const char* Name;
    const char* Text;
    double Minimum, Maximum;
    int Digits, DecimalDgits;
  };
  const std::array<TRow, 9> rows{{
      {"EdTime", "0", 0, 999999, 10, 3},           // no stored Minimum
      {"EdCourse", "85,00000000", 1, 180, 12, 8},  // decimal comma, eight decimals
      {"EdHeel", "15", -30, 90, 10, 3},
      {"EdTcVRot", "3", 0.001, 1000, 10, 4},
      {"EdVSturnTrm", "0,5", -45, 45, 10, 3},
      {"EdTcSpend", "40", 0.001, 1, 10, 4},  // the initial text lies above Maximum
      {"EdTcTrnChange", "0,26", 0.001, 1000, 10, 4},
      {"EdPeriodA", "17,1", 0.6, 15, 10, 3},
      {"EdWaveDirA", "90", 0, 180, 10, 3},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TEditNb& field = Field(row.Name);
    EXPECT_EQ(field.Text(), row.Text);
    EXPECT_EQ(field.Minimum(), row.Minimum);
    EXPECT_EQ(field.Maximum(), row.Maximum);
    EXPECT_EQ(field.Digits(), row.Digits);
    EXPECT_EQ(field.DecimalDgits(), row.DecimalDgits);
  }
  // Inputs are used as typed, beyond their range.
  EXPECT_EQ(Form.EdTcSpend.GetValue(), 40.0);
  EXPECT_EQ(Form.EdPeriodA.GetValue(), 17.1);
}

// Every field's role is what the model does with it: with waves and every crest on, a field is
// written by some step exactly when it is state, result, intermediate or the heel, and a value
// typed into it (Enter pressed in the heel) changes the run exactly when it is input, state or
// the heel: an intermediate field is overwritten before it is read, a result never read.
TEST(PanelRoles, AreWhatTheModelDoesWithTheField) {
  struct TRunTrace {
    std::vector<bool> Written;         // per field: some step changed its text
    std::vector<long double> Samples;  // every sample's five angles, in order
    std::vector<std::string> Texts;    // per field, after the steps
    std::string Faults;
  };
  const auto run = [](const TFieldSpec* typed) {
    TForm1 form;
    TRunTrace trace;
    const TConnection errors = form.OnError.Connect([&trace](const std::string& message) { trace.Faults += message; });
    for (const char* box : {"CbWave", "CbWCA", "CbWCB", "CbWCC"})
      (form.*RowByName(PanelSwitches(), box)->CheckBox).SetChecked(true);
    if (typed != nullptr) {
      // A value inside the bounds (a state field would clamp it), far from the initial one.
      (form.*typed->Field).SetText(std::to_string(typed->Minimum + (typed->Maximum - typed->Minimum) * 0.37));
      if (typed->KeyDown != nullptr) {
        uint16_t key = VK_RETURN;
        (form.*typed->KeyDown)(key, 0);
      }
    }
    std::vector<std::string> before;
    for (const TFieldSpec& f : PanelFields()) before.push_back((form.*f.Field).Text());
    trace.Written.assign(before.size(), false);
    for (int i = 0; i < 30; ++i) {
      form.Button1Click();
      for (size_t k = 0; k < before.size(); ++k) {
        if ((form.*PanelFields()[k].Field).Text() != before[k]) trace.Written[k] = true;
      }
    }
    for (size_t i = 0; i < form.Samples().Count(); ++i) {
      const TDS& s = form.Samples().Items(i);
      trace.Samples.insert(trace.Samples.end(), {s.VaneRot, s.ServoRot, s.RudderRot, s.Course, s.Heel});
    }
    for (const TFieldSpec& f : PanelFields()) trace.Texts.push_back((form.*f.Field).Text());
    return trace;
  };
  const TRunTrace plain = run(nullptr);
  for (size_t k = 0; k < PanelFields().size(); ++k) {
    const TFieldSpec& field = PanelFields()[k];
    SCOPED_TRACE(std::string(field.Name) + " " + FieldRoleText(field.Role));
    const TFieldRole role = field.Role;
    EXPECT_EQ(plain.Written[k], role == TFieldRole::State || role == TFieldRole::Result ||
                                    role == TFieldRole::Intermediate || role == TFieldRole::InputOnEnter);
    TRunTrace typed = run(&field);
    typed.Texts[k] = plain.Texts[k];  // the field typed into is not what tells
    const bool read = typed.Samples != plain.Samples || typed.Texts != plain.Texts || typed.Faults != plain.Faults;
    EXPECT_EQ(read, role == TFieldRole::Input || role == TFieldRole::State || role == TFieldRole::InputOnEnter);
  }
}

TEST_F(PanelTest, NamesAreUniqueAndUnknownNamesFindNothing) {
  std::set<std::string> names;
  for (const TFieldSpec& entry : PanelFields()) EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
  for (const TSwitchSpec& entry : PanelSwitches()) EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
  for (const TButtonSpec& entry : PanelButtons()) EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
  for (const TGroupSpec& entry : PanelGroups()) EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
  for (const TLabelSpec& entry : PanelLabels()) EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
  EXPECT_TRUE(names.insert(PanelTimer().Name).second);
  EXPECT_EQ(RowByName(PanelButtons(), "Button3"), nullptr);
  // A label found by its field's row is the first field it names.
  EXPECT_STREQ(RowByName(PanelFields(), "Label14", &TFieldSpec::LabelName)->Name, "EdPeriodA");
  EXPECT_EQ(Form.FieldByName("EdNothing"), nullptr);
  EXPECT_EQ(Form.FieldByName("CbWave"), nullptr);
  EXPECT_EQ(Form.CheckBoxByName("RbUSU"), nullptr);
  EXPECT_EQ(Form.RadioButtonByName("CbWave"), nullptr);
  EXPECT_EQ(Form.FieldByName("edcourse"), nullptr);  // names are exact
}

TEST_F(PanelTest, TextsKeepTheirBlanksAndDegreeSigns) {
  auto row = [](std::string_view name) -> const TFieldSpec& {
    const TFieldSpec* entry = RowByName(PanelFields(), name);
    if (entry == nullptr) ADD_FAILURE() << name;
    return entry ? *entry : PanelFields()[0];
  };
  EXPECT_STREQ(row("EdCourse").LabelCaption, "Course\xC2\xB0 ");
  EXPECT_STREQ(row("EdCourse").FieldHint, "Current course towards the wind");
  EXPECT_STREQ(row("EdVaneTilt").LabelHint, "Tilt angle of the wind vane axis towards the horizontal ");
  EXPECT_STREQ(row("EdVaneTilt").FieldHint, "Tilt angle of the vane axis");
  EXPECT_STREQ(row("EdCourseDT").LabelHint,
               "Current turning speed of the boat in degrees per second, adds up or subtracts "
               "from the course ");
  EXPECT_STREQ(row("EdSRot").FieldHint, "");
  EXPECT_STREQ(row("EdSRTrm").Group, " Rudder");
  EXPECT_STREQ(row("EdVRot").LabelName, "label10");
  EXPECT_STREQ(row("EdTime").LabelHint, "");
  EXPECT_EQ(row("EdTime").Look, TFieldLook::Light3D);
  EXPECT_EQ(row("EdVAtt").Look, TFieldLook::Grey);
}

TEST_F(PanelTest, SwitchesStartAsStoredAndTheRadioPairExcludesItself) {
  const std::array<std::pair<const char*, bool>, 7> start{{{"CbWave", false},
                                                           {"CbWCA", false},
                                                           {"CbWCB", false},
                                                           {"CbWCC", false},
                                                           {"CbTimer", false},
                                                           {"RbUSU", true},
                                                           {"RbUSD", false}}};
  for (const auto& [name, checked] : start) {
    SCOPED_TRACE(name);
    if (TCheckBox* box = Form.CheckBoxByName(name)) {
      EXPECT_EQ(box->Checked(), checked);
    } else {
      TRadioButton* button = Form.RadioButtonByName(name);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->Checked(), checked);
    }
  }
  Form.RadioButtonByName("RbUSD")->SetChecked(true);
  EXPECT_FALSE(Form.RbUSU.Checked());
  Form.RbUSU.SetChecked(true);
  EXPECT_FALSE(Form.RbUSD.Checked());
}

TEST_F(PanelTest, CreationReadsTheHeelTwiceAndLeavesTheRestAtZero) {
  const TFormState state = Form.State();
  EXPECT_EQ(state.FBaseHeel, 15.0L);
  EXPECT_EQ(state.FHeel, 15.0L);
  for (const TStateFieldSpec& entry : StateFields()) {
    SCOPED_TRACE(entry.Name);
    if (entry.Flag != nullptr) {
      EXPECT_FALSE(state.*entry.Flag);
    } else if (std::string_view(entry.Name) != "FHeel" && std::string_view(entry.Name) != "FBaseHeel") {
      EXPECT_EQ(state.*entry.Value, 0.0L);
    }
  }
  EXPECT_EQ(Form.Samples().Count(), 0u);
  EXPECT_EQ(Form.Seed(), 0u);
  EXPECT_FALSE(Form.PaintPending());
}

TEST_F(PanelTest, StateFieldsNameEveryMemberOfTheStateOnce) {
  ASSERT_EQ(StateFields().size(), 17u);
  EXPECT_STREQ(StateFields().front().Name, "FSetCourse");
  EXPECT_STREQ(StateFields().back().Name, "FLastSampleTime");
  // After a reset before any step FCourse is -5, found through its row.
  Form.Button2Click();
  const TFormState state = Form.State();
  for (const TStateFieldSpec& entry : StateFields()) {
    EXPECT_TRUE((entry.Value == nullptr) != (entry.Flag == nullptr)) << entry.Name;
    if (std::string_view(entry.Name) == "FCourse") {
      EXPECT_EQ(state.*entry.Value, -5.0L);
    }
  }
}

// A label takes the trace colour of the sample column whose field it names; no other label is
// coloured, and every column names a field of the panel.
TEST_F(PanelTest, LabelsOfSampleFieldsTakeTheirTraceColour) {
  size_t coloured = 0;
  for (const TFieldSpec& entry : PanelFields()) {
    SCOPED_TRACE(entry.LabelName);
    const TSampleColumn* column = nullptr;
    for (const TSampleColumn& candidate : kSampleColumns) {
      if (candidate.PanelField == entry.Name) column = &candidate;
    }
    const std::optional<TColor> color = LabelColor(entry.LabelName);
    if (column == nullptr) {
      EXPECT_FALSE(color.has_value());
      continue;
    }
    ++coloured;
    ASSERT_TRUE(color.has_value());
    EXPECT_TRUE(*color == column->Color);
  }
  EXPECT_EQ(coloured, kSampleColumnCount);
  EXPECT_TRUE(LabelColor("label10") == clRed);  // the vane's label, as the window shows it
  EXPECT_TRUE(LabelColor("Lbiheel") == clFuchsia);
  EXPECT_FALSE(LabelColor("Label27").has_value());  // a label without a field
}

}  // namespace
