#pragma once
// The step timer as the model sees it. Enabling arms it for one full interval; setting a value
// it already has does nothing; a new interval re-arms a running timer; an interval of 0 never
// ticks although Enabled stays true. The view that delivers the ticks follows OnChange, which
// is emitted only on a real change, and re-arms on every call while Ticking().

#include <cstdint>

#include "change_signal.h"

class TTimer {
 public:
  bool Enabled() const { return FEnabled; }
  uint32_t Interval() const { return FInterval; }
  bool Ticking() const { return FEnabled && FInterval > 0; }

  void SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    Notify();
  }
  void SetInterval(uint32_t milliseconds) {
    if (FInterval == milliseconds) return;
    FInterval = milliseconds;
    Notify();
  }

  // Enabled or Interval has changed.
  TSignal<> OnChange;

 private:
  void Notify() { OnChange.Emit(); }

  bool FEnabled = false;
  uint32_t FInterval = 0;
};
