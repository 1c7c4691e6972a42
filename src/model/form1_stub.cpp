// Placeholder stages so that the tree links while the model is being written.
#include "form1.h"

void TForm1::Button1Click() {}
void TForm1::TmTimer() {}
void TForm1::CbTimerClick() {}
void TForm1::Button2Click() {}
void TForm1::EdHeelKeyDown(uint16_t&, TShiftState) {}
void TForm1::SimStep() {}
void TForm1::CalcWaves() {}
void TForm1::CalcVane() {}
void TForm1::CalcServo() {}
void TForm1::CalcRudder() {}
Ext TForm1::GetDt() { return 0; }
