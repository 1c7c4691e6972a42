#pragma once
// A radio button: checking one member of its group unchecks the others.

#include <initializer_list>
#include <vector>

#include "change_signal.h"

class TRadioButton {
 public:
  TRadioButton() = default;
  TRadioButton(const TRadioButton&) = delete;
  TRadioButton& operator=(const TRadioButton&) = delete;

  // Puts the buttons in one group (each must outlive the others' use of it).
  static void MakeGroup(std::initializer_list<TRadioButton*> buttons) {
    for (TRadioButton* b : buttons) b->FGroup.assign(buttons.begin(), buttons.end());
  }

  bool Checked() const { return FChecked; }
  // Checking one unchecks the rest of its group; unchecking touches nobody else.
  void SetChecked(bool checked) {
    if (checked) {
      for (TRadioButton* other : FGroup) {
        if (other != this) other->Change(false);
      }
    }
    Change(checked);
  }

  // The checked state after a change, also when a partner's checking unchecked it.
  TSignal<bool> OnChecked;

 private:
  void Change(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    OnChecked.Emit(FChecked);
  }

  bool FChecked = false;
  std::vector<TRadioButton*> FGroup;
};
