// The sea disturbance: three sine waves set the heel, turn the boat at their crests and add a
// random course error. Every read and write stands where it happens in the step, since a write
// rounds the field and a later read sees the rounded text.
#include <cstdint>

#include "field_io.h"
#include "form1.h"

void TForm1::CalcWaves() {
  if (!CbWave.Checked()) return;

  FCourse = Read(EdCourse);
  // The noise draw comes before the time step is fetched: a zero time step faults after it.
  const int32_t noise = FRandom.Random(100);
  const Ext q = (GetDt() * Ext(noise)) / Ext(100);

  const Ext t = Read(EdTime);
  const Ext sA = Sin(((t / Read(EdPeriodA)) * Ext(2)) * Pi);
  const Ext sB = Sin(((t / Read(EdPeriodB)) * Ext(2)) * Pi);
  const Ext sC = Sin(((t / Read(EdPeriodC)) * Ext(2)) * Pi);

  Ext heel = FBaseHeel + Read(EdAddHeelA) * sA;
  heel = heel + Read(EdAddHeelB) * sB;
  FHeel = heel + Read(EdAddHeelC) * sC;
  Write(EdHeel, FHeel);

  CrestTurn(sA, FWavePrevA, FRisingA, CbWCA, EdOffCA);
  CrestTurn(sB, FWavePrevB, FRisingB, CbWCB, EdOffCB);
  CrestTurn(sC, FWavePrevC, FRisingC, CbWCC, EdOffCC);

  Ext course = FCourse + Read(EdOffCA) * (q * sA);
  course = course + Read(EdOffCB) * (q * sB);
  FCourse = course + Read(EdOffCC) * (q * sC);
  Write(EdCourse, FCourse);
}

void TForm1::CrestTurn(Ext sine, Ext& previous, bool& rising, const TCheckBox& crestBox, TEditNb& factorField) {
  if (sine > previous) {
    rising = true;
  } else if (rising && crestBox.Checked()) {
    rising = false;
    // The range is the exact product truncated to 64 bits, of which the draw takes the low 32
    // (a negative factor thus gives a huge unsigned range).
    const int64_t range = Trunc64(Read(factorField) * Ext(20));
    const int32_t k = FRandom.Random(static_cast<int32_t>(static_cast<uint32_t>(range)));
    FCourse = ((GetDt() * Ext(k)) * sine) + FCourse;
  }
  previous = sine;
}
