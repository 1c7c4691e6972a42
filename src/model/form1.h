#pragma once
// TForm1, the main window as a presentation model: it owns the panel's logical controls, the
// private state of the model, the sample history and every event handler. Views (the Qt window,
// the script runner, tests) mirror the controls through their signals and call the handlers;
// they never compute. A handler that faults ends at the faulting operation, keeps what it wrote
// and reports the message (full stop added) to OnError.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas.h"
#include "check_box.h"
#include "edit_nb.h"
#include "extended.h"
#include "key_event.h"
#include "radio_button.h"
#include "random_generator.h"
#include "samples.h"
#include "change_signal.h"
#include "timer.h"

class THeadlessPaint;

// A copy of the form's private state fields, for views, scripts and tests to read.
struct TFormState {
  Extended FSetCourse, FHeel, FBaseHeel, FVaneTilt, FMaxVaneRot, FVaneRot, FServoRot, FPendulum, FRudderRot, FCourse,
      FWavePrevA, FWavePrevB, FWavePrevC;
  bool FRisingA, FRisingB, FRisingC;
  Extended FLastSampleTime;
};

struct TStateFieldSpec {
  const char* Name;             // "FSetCourse"
  Extended TFormState::*Value;  // set for extended fields
  bool TFormState::*Flag;       // set for the Boolean ones
};
// The 17 state fields in the order FSetCourse ... FLastSampleTime.
const std::array<TStateFieldSpec, 17>& StateFields();

class TForm1 {
 public:
  // Builds every control from the panel table (properties through their setters, Maximum
  // before Minimum), then runs FormCreate.
  TForm1();
  ~TForm1();  // FormDestroy
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // ---- Controls, as the window publishes them ----
  TEditNb EdTime, EdTimeStep;
  TEditNb EdSetCourse, EdCourse, EdHeel, EdSpeed, EdWindSpeed, EdVaneTilt;
  TEditNb EdMVRot, EdVRot, EdVAtt, EdVrotDT, EdTcVRot;
  TEditNb EdVSturnTrm, EdSpend, EdSRot, EdSAtt, EdSpendDT, EdTcSpend;
  TEditNb EdSRTrm, EdRrot, EdTcTrnChange, EdSdStTurnSpd, EdCourseDT;
  TEditNb EdPeriodA, EdPeriodB, EdPeriodC, EdWaveDirA, EdWaveDirB, EdDirC;
  TEditNb EdAddHeelA, EdAddHeelB, EdAddHeelC, EdOffCA, EdOffCB, EdOffCC;
  TCheckBox CbWave, CbWCA, CbWCB, CbWCC, CbTimer;
  TRadioButton RbUSU, RbUSD;
  TTimer Tm;

  // By name, through the panel table; nullptr when there is no such control of that kind.
  TEditNb* FieldByName(std::string_view name);
  TCheckBox* CheckBoxByName(std::string_view name);
  TRadioButton* RadioButtonByName(std::string_view name);

  // ---- Event handlers: each runs inside the fault wrapper ----
  void Button1Click();  // "OneStep 1/10 s"
  void TmTimer();       // a tick of Tm
  void CbTimerClick();  // after CbTimer has been toggled
  void Button2Click();  // "TimeReset"
  void EdHeelKeyDown(uint16_t& key, TShiftState shift);
  void BtnAboutClick();  // asks the view to show the About window
  // Not a control's event: a script's `seed N` or a study's Seed axis. The draws go on from
  // `seed`; a form never reseeded draws the sequence from 0.
  void Reseed(uint32_t seed) { FRandom.SetSeed(seed); }
  void PbPaint(Canvas& canvas);  // a paint of the chart, with its wrap rule
  // A paint on a canvas that draws nothing, at the paint's size: the same faults and the same
  // wrap as PbPaint on a NullCanvas, at the cost of the samples added since the last one.
  void PbPaint(THeadlessPaint& paint);
  // What a paint at `width` pixels does to the history (the wrap rule), without drawing: for
  // runs that nobody watches, so that their memory stays as flat as a painted run's.
  void WrapHistory(int width);
  // The chart as a paint would draw it now, leaving the history as it is (no wrap rule): for
  // exports. A fault goes to OnError like a fault in a handler.
  void PaintCopy(Canvas& canvas);

  // ---- The stages, without the wrapper: a fault propagates as FloatError ----
  void SimStep();
  void CalcWaves();
  void CalcVane();
  void CalcServo();
  void CalcRudder();
  Ext GetDt();

  // ---- What the views hear of ----
  TSignal<const std::string&> OnError;  // a fault's message; with no subscriber it is rethrown
  TSignal<> OnInvalidate;               // a repaint has become pending
  TSignal<> OnShowAbout;
  TSignal<Extended, const TDS&> OnSample;  // after each recorded sample, with its time
  TSignal<> OnReset;                       // after each TimeReset (Button2Click), also one that faulted

  // ---- Read access ----
  bool PaintPending() const { return FPaintPending; }
  const TDScol& Samples() const { return FSamples; }
  uint32_t Seed() const { return FRandom.Seed(); }
  // The set course the last step read (FSetCourse), which the samples it recorded steer to.
  Extended SetCourse() const { return FSetCourse.Value(); }
  TFormState State() const;

 private:
  void FormCreate();
  void FormDestroy();
  void Invalidate();
  // Runs a handler as the application's default error handling would.
  template <class Handler>
  void Guarded(Handler&& handler);
  // One wave's crest check and turn, with its sine, remembered sine, rising flag, crest box and
  // course-error factor field.
  void CrestTurn(Ext sine, Ext& previous, bool& rising, const TCheckBox& crestBox, TEditNb& factorField);
  // The timer interval for a truncated quotient of 1000 by the time-step field: its low 32 bits,
  // and 0 (no ticks) for a negative quotient.
  static uint32_t TimerInterval(int64_t milliseconds);

  Ext FSetCourse, FHeel, FBaseHeel, FVaneTilt, FMaxVaneRot, FVaneRot, FServoRot, FPendulum, FRudderRot, FCourse,
      FWavePrevA, FWavePrevB, FWavePrevC;
  bool FRisingA = false, FRisingB = false, FRisingC = false;
  Ext FLastSampleTime;
  TDScol FSamples;
  TRandomGenerator FRandom;
  bool FPaintPending = false;
};
