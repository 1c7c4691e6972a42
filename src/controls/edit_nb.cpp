#include "edit_nb.h"

#include "decimal_codec.h"

// The strict reading first, the lenient one when it fails. A text the strict parse accepts has
// blanks only in front and no comma, so the lenient parse reads it to the same number (and
// faults alike): one lenient pass gives the result of both.
double TEditNb::GetValue() {
  if (!FParsedValid) {
    FParsed = ParseLoose(FText);  // a fault leaves here, before anything is kept
    FParsedValid = true;
  }
  FValue = FParsed;
  return FParsed;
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
  DropParsed();
  NotifyText();
  return inside;
}

void TEditNb::SetMaximum(double value) {
  FMaximum = value >= FMinimum ? value : FMinimum;
  DropParsed();
}
void TEditNb::SetMinimum(double value) {
  FMinimum = FMaximum >= value ? value : FMaximum;
  DropParsed();
}
void TEditNb::SetDigits(int value) {
  FDigits = value >= 1 && value <= 79 ? value : 10;
  DropParsed();
}
void TEditNb::SetDecimalDgits(int value) {
  FDecimalDgits = value >= 0 && value <= 77 ? value : 3;
  DropParsed();
}

void TEditNb::SetText(std::string_view text) {
  if (FText == text) return;  // the same text: what was parsed from it still holds
  FText.assign(text);
  DropParsed();
  NotifyText();
}

void TEditNb::SetEnabled(bool enabled) {
  if (FEnabled == enabled) return;
  FEnabled = enabled;
  OnEnabled.Emit(FEnabled);
}
