#include "edit_nb.h"

#include "decimal_codec.h"

// The strict reading first, the lenient one when it fails. A text the strict parse accepts has
// blanks only in front and no comma, so the lenient parse reads it to the same number (and
// faults alike): one lenient pass gives the result of both.
double TEditNb::GetValue() {
  const double value = ParseLoose(FText);
  FValue = value;
  return value;
}

bool TEditNb::SetValue(double value) {
  bool inside = true;
  FValue = value;
  // A disabled field takes the text all the same and stays disabled: its enabled state is
  // the same before and after, so it is not touched at all.
  if (!(FValue >= FMinimum)) {  // a NaN too
    FValue = FMinimum;
    inside = false;
  } else if (FValue > FMaximum) {
    FValue = FMaximum;
    inside = false;
  }
  FormatFixedInto(FText, FValue, FDigits, FDecimalDgits);
  NotifyText();
  return inside;
}

void TEditNb::SetMaximum(double value) { FMaximum = value >= FMinimum ? value : FMinimum; }
void TEditNb::SetMinimum(double value) { FMinimum = FMaximum >= value ? value : FMaximum; }
void TEditNb::SetDigits(int value) { FDigits = value >= 1 && value <= 79 ? value : 10; }
void TEditNb::SetDecimalDgits(int value) { FDecimalDgits = value >= 0 && value <= 77 ? value : 3; }

void TEditNb::SetText(std::string_view text) {
  if (FText == text) return;
  FText.assign(text);
  NotifyText();
}

void TEditNb::SetEnabled(bool enabled) {
  if (FEnabled == enabled) return;
  FEnabled = enabled;
  OnEnabled.Emit(FEnabled);
}
