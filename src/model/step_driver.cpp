// One simulation step with its time advance and sampling, and the handlers that run steps,
// the timer, the reset and the heel entry. Every handler runs inside the fault wrapper.
#include <cstdint>

#include "field_io.h"
#include "form1.h"
#include "guarded.h"

namespace {
// The sample spacing as the extended nearest to one tenth (a hair above it): with the time
// carried as a three-decimal text, some steps fall just short of it and record nothing.
constexpr Extended kSampleSpacing = 0.1L;
constexpr Extended kResetCourseOffset = 5;
}  // namespace

Ext TForm1::GetDt() { return Ext(1) / Read(EdTimeStep); }

void TForm1::SimStep() {
  CalcWaves();
  CalcVane();
  CalcServo();
  CalcRudder();

  const Ext previous = Read(EdTime);
  const Ext t = previous + GetDt();
  Write(EdTime, t);
  // The full extended sum is compared, not the time the field now shows.
  if (t >= FLastSampleTime + Ext(kSampleSpacing)) {
    FLastSampleTime = t;
    TDS& sample = FSamples.Add();
    sample.VaneRot = FVaneRot.Value();
    sample.ServoRot = FServoRot.Value();
    sample.RudderRot = FRudderRot.Value();
    sample.Course = FCourse.Value();
    sample.Heel = FHeel.Value();
    Invalidate();
    OnSample.Emit(t.Value(), sample);
  }
}

void TForm1::Button1Click() {
  Guarded([this] { SimStep(); });
}

void TForm1::TmTimer() {
  // A fault in the step skips the re-enabling: the timer stays off while CbTimer shows on.
  Guarded([this] {
    Tm.SetEnabled(false);
    SimStep();
    Tm.SetEnabled(true);
  });
}

void TForm1::CbTimerClick() {
  Guarded([this] {
    Tm.SetEnabled(CbTimer.Checked());
    // A zero time step faults here, after the switch and before the interval: the old
    // interval stays.
    const int64_t milliseconds = Trunc64(Ext(1000) / Read(EdTimeStep));
    Tm.SetInterval(TimerInterval(milliseconds));
  });
}

uint32_t TForm1::TimerInterval(int64_t milliseconds) {
  // A negative time step would wrap to an interval of weeks; like the quotients below one
  // millisecond, it gives no ticks at all.
  if (milliseconds < 0) return 0;
  // Beyond 32 bits the unsigned interval keeps the low 32 bits.
  return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

void TForm1::Button2Click() {
  Guarded([this] {
    EdTime.SetValue(0);
    FSamples.Clear();
    FLastSampleTime = 0;
    FMaxVaneRot = 0;
    Write(EdMVRot, FMaxVaneRot);
    FVaneRot = 0;
    Write(EdVRot, FVaneRot);
    FServoRot = 0;
    Write(EdSRot, FServoRot);
    FPendulum = 0;
    Write(EdSpend, FPendulum);
    FRudderRot = 0;
    Write(EdRrot, FRudderRot);
    EdCourseDT.SetValue(0);
    // From the set course the last step read, not from EdSetCourse: before any step that is
    // 0 and the course field shows its minimum.
    FCourse = FSetCourse - Ext(kResetCourseOffset);
    Write(EdCourse, FCourse);
  });
  // The time and the history have been reset even when a later write faulted.
  OnReset.Emit();
}

void TForm1::EdHeelKeyDown(uint16_t& key, TShiftState /*shift*/) {
  // Enter takes the field's value as the new base heel, whatever modifiers are held. The key
  // is left as it is, so it goes on to the field.
  if (key != VK_RETURN) return;
  Guarded([this] {
    FBaseHeel = Read(EdHeel);
    FHeel = FBaseHeel;
  });
}
