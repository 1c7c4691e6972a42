// The servo oar: vane rotation minus pendulum angle, through the linkage, turns the oar; the
// water's attack angle on the oar drives the pendulum, integrated over one time step.
#include "field_io.h"
#include "form1.h"

namespace {
// The extended number nearest to 180/pi: the arc sine's radians to degrees.
constexpr Extended kDegreesPerRadian = 57.295779513082320877L;
}  // namespace

void TForm1::CalcServo() {
  FPendulum = Read(EdSpend);
  const Ext s = Sin(((Read(EdVRot) - FPendulum) * Pi) / Ext(180));
  // A linkage factor above 1 in magnitude can leave the arc sine's domain: invalid operation.
  const Ext rotation = ArcSin(Read(EdVSturnTrm) * s) * Ext(kDegreesPerRadian);
  Write(EdSRot, rotation);
  FServoRot = rotation;
  // The boat's own turning is neglected: the water meets the oar at the oar's rotation.
  Write(EdSAtt, rotation);

  const Ext s2 = Sin((Read(EdSAtt) * Pi) / Ext(180));
  Ext speed = s2 * Read(EdTcSpend);
  speed = speed * Read(EdSpeed);
  speed = speed * Read(EdSpeed);
  Write(EdSpendDT, speed);

  const Ext dt = GetDt();
  FPendulum = (Read(EdSpendDT) * dt) + FPendulum;
  Write(EdSpend, FPendulum);
}
