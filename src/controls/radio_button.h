#pragma once
// A radio button: checking one member of its group unchecks the others.

#include <functional>
#include <vector>

class TRadioButton {
 public:
  using Observer = std::function<void(bool checked)>;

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
  void SetObserver(Observer observer) { FObserver = std::move(observer); }

 private:
  void Change(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    if (FObserver) FObserver(FChecked);
  }

  bool FChecked = false;
  std::vector<TRadioButton*> FGroup;
  Observer FObserver;
};
