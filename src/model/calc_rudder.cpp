// The rudder and the boat: the rudder follows the pendulum; the turn speed moves 40 % of the
// way to its steady-state value each step (not scaled by the time step); the course
// integrates the turn speed as its field shows it.
#include "field_io.h"
#include "form1.h"

namespace {
constexpr Extended kTurnSpeedFraction = 0.4L;
}  // namespace

void TForm1::CalcRudder() {
  const Ext pendulum = Read(EdSpend);
  FRudderRot = Read(EdSRTrm) * pendulum;
  Write(EdRrot, FRudderRot);

  Ext steady = FRudderRot * Read(EdSpeed);
  steady = steady * Read(EdTcTrnChange);
  Write(EdSdStTurnSpd, steady);

  // The increment is taken from the unrounded steady-state speed.
  const Ext increment = (steady - Read(EdCourseDT)) * Ext(kTurnSpeedFraction);
  Write(EdCourseDT, Read(EdCourseDT) + increment);

  const Ext dt = GetDt();
  const Ext change = Read(EdCourseDT) * dt;
  Write(EdCourse, Read(EdCourse) + change);
}
