// The wind vane: open-loop rotation from the course error, heel and vane tilt; the wind's
// attack angle; the vane's rotation speed, integrated over one time step.
#include "field_io.h"
#include "form1.h"

void TForm1::CalcVane() {
  FSetCourse = Read(EdSetCourse);
  FCourse = Read(EdCourse);
  FVaneTilt = Read(EdVaneTilt);
  FVaneRot = Read(EdVRot);

  const Ext error = FSetCourse - FCourse;
  const Ext heelTerm = Sin((FCourse / Ext(180)) * Pi) * ((FHeel / Ext(180)) * Pi);
  Ext tilt;
  if (RbUSU.Checked()) {
    tilt = Sin(heelTerm + (FVaneTilt / Ext(180)) * Pi);
  } else {
    tilt = Sin(heelTerm + (FVaneTilt / Ext(-180)) * Pi) * Ext(-1);
  }
  // An exactly level vane axis (either zero) would divide by zero below.
  if (tilt == Ext(0)) tilt = 0.001L;

  FMaxVaneRot = (ArcTan(Tan((error / Ext(180)) * Pi) / tilt) * Ext(180)) / Pi;
  Write(EdMVRot, FMaxVaneRot);
  // The attack angle comes from the unlimited open-loop rotation, not from EdMVRot's text.
  Write(EdVAtt, FMaxVaneRot - FVaneRot);

  const Ext s = Sin((Read(EdVAtt) * Pi) / Ext(180));
  Ext speed = s * Read(EdTcVRot);
  speed = speed * Read(EdWindSpeed);
  speed = speed * Read(EdWindSpeed);
  Write(EdVrotDT, speed);

  const Ext dt = GetDt();
  FVaneRot = (Read(EdVrotDT) * dt) + FVaneRot;
  Write(EdVRot, FVaneRot);
}
