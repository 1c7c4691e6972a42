// Placeholder so that the tree links while the model is being written; replaced by the model.
#include "form1.h"
#include "panel_table.h"

const std::array<TStateFieldSpec, 17>& StateFields() { static std::array<TStateFieldSpec, 17> t{}; return t; }
std::span<const TFieldSpec> PanelFields() { return {}; }
std::span<const TSwitchSpec> PanelSwitches() { return {}; }
TForm1::TForm1() {}
TForm1::~TForm1() {}
TEditNb* TForm1::FieldByName(std::string_view) { return nullptr; }
TCheckBox* TForm1::CheckBoxByName(std::string_view) { return nullptr; }
TRadioButton* TForm1::RadioButtonByName(std::string_view) { return nullptr; }
void TForm1::Button1Click() {}
void TForm1::TmTimer() {}
void TForm1::CbTimerClick() {}
void TForm1::Button2Click() {}
void TForm1::EdHeelKeyDown(uint16_t&, TShiftState) {}
void TForm1::BtnAboutClick() {}
void TForm1::PbPaint(Canvas&) {}
void TForm1::SimStep() {}
void TForm1::CalcWaves() {}
void TForm1::CalcVane() {}
void TForm1::CalcServo() {}
void TForm1::CalcRudder() {}
Ext TForm1::GetDt() { return 0; }
TFormState TForm1::State() const { return {}; }
