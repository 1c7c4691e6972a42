#pragma once
// A check box as the model sees it: a checked state that the view mirrors both ways.

#include <functional>

class TCheckBox {
 public:
  using Observer = std::function<void(bool checked)>;

  bool Checked() const { return FChecked; }
  void SetChecked(bool checked) {
    if (FChecked == checked) return;
    FChecked = checked;
    if (FObserver) FObserver(FChecked);
  }
  void SetObserver(Observer observer) { FObserver = std::move(observer); }

 private:
  bool FChecked = false;
  Observer FObserver;
};
