#pragma once
// TEditNb: a single-line text field that holds one real number. Its text is the store: the
// model reads a quantity with GetValue (parse, never clamp) and writes it with SetValue (clamp,
// format, show), so the next reader sees the clamped, rounded text. A view mirrors the field
// through its two signals; the field knows nothing of any toolkit.

#include <string>
#include <string_view>

#include "change_signal.h"

class TEditNb {
 public:
  TEditNb() = default;  // all five fields 0: width 0, no decimals, both bounds 0, value 0
  TEditNb(const TEditNb&) = delete;
  TEditNb& operator=(const TEditNb&) = delete;

  // The number the text holds: strict parse, else the lenient one, else 0. Stored in FValue.
  // Raises the overflow fault (FloatError) for a number beyond double; FValue stays then.
  // A text read before and unchanged since is not parsed again (see FParsed).
  double GetValue();
  // Clamps to Minimum..Maximum (NaN to Minimum), stores, shows the formatted text; true when
  // the value lay within the bounds. A disabled field stays disabled.
  bool SetValue(double value);

  double Maximum() const { return FMaximum; }
  double Minimum() const { return FMinimum; }
  int Digits() const { return FDigits; }
  int DecimalDgits() const { return FDecimalDgits; }
  // Maximum below Minimum (or NaN) takes Minimum; Minimum above Maximum takes Maximum.
  void SetMaximum(double value);
  void SetMinimum(double value);
  // 1..79, else 10; 0..77, else 3.
  void SetDigits(int value);
  void SetDecimalDgits(int value);

  double Value() const { return FValue; }  // FValue

  const std::string& Text() const { return FText; }
  void SetText(std::string_view text);  // the user's typing: stored verbatim
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  // The text after every SetValue and after a SetText that changed it.
  TSignal<const std::string&> OnText;
  // The enabled state after a change.
  TSignal<bool> OnEnabled;

 private:
  void NotifyText() { OnText.Emit(FText); }
  void DropParsed() { FParsedValid = false; }

  double FValue = 0;
  double FMaximum = 0;
  double FMinimum = 0;
  int FDigits = 0;
  int FDecimalDgits = 0;

  std::string FText;
  bool FEnabled = true;

  // The value the last GetValue parsed from FText, kept while FText and the settings stay as
  // they were, so that a step does not parse again the texts of the parameters nobody touched.
  // It is exact: the parse is a pure function of the text (the settings do not even enter it),
  // and a parse that faults keeps nothing, so it faults again. Every write of the text
  // (SetValue, a SetText that changes it) and every setter drops it.
  double FParsed = 0;
  bool FParsedValid = false;
};
