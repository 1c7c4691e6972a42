// TForm1's construction from the panel table, control lookup by name, the form's own events,
// the paints of the chart and read access to its state.
#include "form1.h"

#include "guarded.h"
#include "headless_paint.h"
#include "panel_table.h"
#include "strip_chart.h"

TForm1::TForm1() {
  // Each field gets its stored properties in stream order: the edit control's own (text,
  // enabled state), then Maximum, Minimum, Digits, DecimalDgits through their setters. A bound
  // of 0 is not stored, so it is not applied either.
  for (const TFieldSpec& entry : PanelFields()) {
    TEditNb& field = this->*entry.Field;
    field.SetText(entry.InitialText);
    if (entry.Look == TFieldLook::Disabled) field.SetEnabled(false);
    if (entry.Maximum != 0) field.SetMaximum(entry.Maximum);
    if (entry.Minimum != 0) field.SetMinimum(entry.Minimum);
    field.SetDigits(entry.Digits);
    field.SetDecimalDgits(entry.DecimalDgits);
  }
  TRadioButton::MakeGroup({&RbUSU, &RbUSD});
  for (const TSwitchSpec& entry : PanelSwitches()) {
    if (entry.Kind == TSwitchKind::CheckBox) {
      (this->*entry.CheckBox).SetChecked(entry.CheckedAtStart);
    } else {
      (this->*entry.RadioButton).SetChecked(entry.CheckedAtStart);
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
  const TFieldSpec* row = RowByName(PanelFields(), name);
  return row ? &(this->*row->Field) : nullptr;
}

TCheckBox* TForm1::CheckBoxByName(std::string_view name) {
  const TSwitchSpec* row = RowByName(PanelSwitches(), name);
  return row && row->CheckBox ? &(this->*row->CheckBox) : nullptr;
}

TRadioButton* TForm1::RadioButtonByName(std::string_view name) {
  const TSwitchSpec* row = RowByName(PanelSwitches(), name);
  return row && row->RadioButton ? &(this->*row->RadioButton) : nullptr;
}

TFormState TForm1::State() const {
  return TFormState{FSetCourse.Value(),     FHeel.Value(),    FBaseHeel.Value(),  FVaneTilt.Value(),
                    FMaxVaneRot.Value(),    FVaneRot.Value(), FServoRot.Value(),  FPendulum.Value(),
                    FRudderRot.Value(),     FCourse.Value(),  FWavePrevA.Value(), FWavePrevB.Value(),
                    FWavePrevC.Value(),     FRisingA,         FRisingB,           FRisingC,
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
  OnInvalidate.Emit();
}

void TForm1::PbPaint(Canvas& canvas) {
  FPaintPending = false;
  Guarded([&] { ::PbPaint(canvas, FSamples); });
}

void TForm1::PbPaint(THeadlessPaint& paint) {
  FPaintPending = false;
  Guarded([&] { paint.Paint(FSamples); });
}

void TForm1::WrapHistory(int width) {
  FPaintPending = false;
  ::WrapHistory(FSamples, width);
}

void TForm1::PaintCopy(Canvas& canvas) {
  Guarded([&] { DrawChart(canvas, FSamples); });
}

void TForm1::BtnAboutClick() { OnShowAbout.Emit(); }
