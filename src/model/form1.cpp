// TForm1's construction from the panel table, control lookup by name, the form's own events
// and read access to its state.
#include "form1.h"

#include "guarded.h"
#include "panel_table.h"
#include "strip_chart.h"

TForm1::TForm1() {
  // Each field gets its stored properties in stream order: the edit control's own (text,
  // enabled state), then Maximum, Minimum, Digits, DecimalDgits through their setters. A bound
  // of 0 is not stored, so it is not applied either.
  for (const TFieldSpec& spec : PanelFields()) {
    TEditNb& field = this->*spec.Field;
    field.SetText(spec.InitialText);
    if (spec.Look == TFieldLook::Disabled) field.SetEnabled(false);
    if (spec.Maximum != 0) field.SetMaximum(spec.Maximum);
    if (spec.Minimum != 0) field.SetMinimum(spec.Minimum);
    field.SetDigits(spec.Digits);
    field.SetDecimalDgits(spec.DecimalDgits);
  }
  TRadioButton::MakeGroup({&RbUSU, &RbUSD});
  for (const TSwitchSpec& spec : PanelSwitches()) {
    if (spec.Kind == TSwitchKind::CheckBox) {
      (this->*spec.CheckBox).SetChecked(spec.CheckedAtStart);
    } else {
      (this->*spec.RadioButton).SetChecked(spec.CheckedAtStart);
    }
  }
  Tm.SetEnabled(false);
  Tm.SetInterval(50);
  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  FSamples.Clear();
  // Two reads of the same field: the base heel and the heel the vane uses both start from it.
  FBaseHeel = EdHeel.GetValue();
  FHeel = EdHeel.GetValue();
}

void TForm1::FormDestroy() { FSamples.Clear(); }

TEditNb* TForm1::FieldByName(std::string_view name) {
  for (const TFieldSpec& spec : PanelFields()) {
    if (name == spec.Name) return &(this->*spec.Field);
  }
  return nullptr;
}

TCheckBox* TForm1::CheckBoxByName(std::string_view name) {
  for (const TSwitchSpec& spec : PanelSwitches()) {
    if (spec.Kind == TSwitchKind::CheckBox && name == spec.Name) return &(this->*spec.CheckBox);
  }
  return nullptr;
}

TRadioButton* TForm1::RadioButtonByName(std::string_view name) {
  for (const TSwitchSpec& spec : PanelSwitches()) {
    if (spec.Kind == TSwitchKind::RadioButton && name == spec.Name) {
      return &(this->*spec.RadioButton);
    }
  }
  return nullptr;
}

TFormState TForm1::State() const {
  return TFormState{FSetCourse.Value(), FHeel.Value(),      FBaseHeel.Value(),  FVaneTilt.Value(),
                    FMaxVaneRot.Value(), FVaneRot.Value(),  FServoRot.Value(),  FPendulum.Value(),
                    FRudderRot.Value(), FCourse.Value(),    FWavePrevA.Value(), FWavePrevB.Value(),
                    FWavePrevC.Value(), FRisingA,           FRisingB,           FRisingC,
                    FLastSampleTime.Value()};
}

const std::array<TStateFieldSpec, 17>& StateFields() {
  static const std::array<TStateFieldSpec, 17> kStateFields{{
      {"FSetCourse", &TFormState::FSetCourse, nullptr},
      {"FHeel", &TFormState::FHeel, nullptr},
      {"FBaseHeel", &TFormState::FBaseHeel, nullptr},
      {"FVaneTilt", &TFormState::FVaneTilt, nullptr},
      {"FMaxVaneRot", &TFormState::FMaxVaneRot, nullptr},
      {"FVaneRot", &TFormState::FVaneRot, nullptr},
      {"FServoRot", &TFormState::FServoRot, nullptr},
      {"FPendulum", &TFormState::FPendulum, nullptr},
      {"FRudderRot", &TFormState::FRudderRot, nullptr},
      {"FCourse", &TFormState::FCourse, nullptr},
      {"FWavePrevA", &TFormState::FWavePrevA, nullptr},
      {"FWavePrevB", &TFormState::FWavePrevB, nullptr},
      {"FWavePrevC", &TFormState::FWavePrevC, nullptr},
      {"FRisingA", nullptr, &TFormState::FRisingA},
      {"FRisingB", nullptr, &TFormState::FRisingB},
      {"FRisingC", nullptr, &TFormState::FRisingC},
      {"FLastSampleTime", &TFormState::FLastSampleTime, nullptr},
  }};
  return kStateFields;
}

void TForm1::Invalidate() {
  if (FPaintPending) return;
  FPaintPending = true;
  if (OnInvalidate) OnInvalidate();
}

void TForm1::PbPaint(Canvas& canvas) {
  FPaintPending = false;
  Guarded([&] { ::PbPaint(canvas, FSamples); });
}

void TForm1::BtnAboutClick() {
  if (OnShowAbout) OnShowAbout();
}
