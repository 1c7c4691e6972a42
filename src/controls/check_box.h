#pragma once
// A check box as the model sees it: a checked state that the view mirrors both ways.

#include "change_signal.h"

class TCheckBox {
 public:
  bool Checked() const { return FChecked; }
  void SetChecked(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    OnChecked.Emit(FChecked);
  }

  // The checked state after a change.
  TSignal<bool> OnChecked;

 private:
  bool FChecked = false;
};
