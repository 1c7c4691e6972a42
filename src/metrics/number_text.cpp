#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "decimal_codec.h"
#include "float_error.h"
#include "panel_table.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The field's reading of a text it wrote itself; a fault (which a finite value's text cannot
// raise) counts as a mismatch.
bool FieldReadsBack(const std::string& text, double value) {
  try {
    return SameBits(ParseLoose(text), value);
  } catch (const FloatError&) {
    return false;
  }
}

// `digits` significant digits of value in exponent form ("-1.25e-05"), split into sign, digit
// string and decimal exponent of the first digit.
struct TDecimal {
  bool Negative = false;
  std::string Digits;  // no trailing zeros, at least one digit
  int Exponent = 0;
};

TDecimal Round(double value, int digits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  TDecimal d;
  if (!text.empty() && text.front() == '-') {
    d.Negative = true;
    text.remove_prefix(1);
  }
  const size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.Digits += c;
  }
  const std::string_view exponent = text.substr(e + 1);
  const bool negative_exponent = exponent.front() == '-';
  std::from_chars(exponent.data() + 1, exponent.data() + exponent.size(), d.Exponent);
  if (negative_exponent) d.Exponent = -d.Exponent;
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// Plain form ("0.000125", "1250") for decimal exponents from -5 to 15, where it is what a user
// types, else exponent form ("1.25e-06", "1e+21").
std::string Write(const TDecimal& d) {
  std::string plain = d.Negative ? "-" : "";
  const int n = static_cast<int>(d.Digits.size());
  if (d.Exponent < 0) {
    plain += "0.";
    plain.append(static_cast<size_t>(-d.Exponent - 1), '0');
    plain += d.Digits;
  } else if (d.Exponent + 1 >= n) {
    plain += d.Digits;
    plain.append(static_cast<size_t>(d.Exponent + 1 - n), '0');
  } else {
    plain += d.Digits.substr(0, static_cast<size_t>(d.Exponent + 1));
    plain += '.';
    plain += d.Digits.substr(static_cast<size_t>(d.Exponent + 1));
  }
  std::string scientific = d.Negative ? "-" : "";
  scientific += d.Digits.front();
  if (n > 1) {
    scientific += '.';
    scientific += d.Digits.substr(1);
  }
  scientific += d.Exponent < 0 ? "e-" : "e+";
  const int magnitude = d.Exponent < 0 ? -d.Exponent : d.Exponent;
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  return d.Exponent >= -5 && d.Exponent <= 15 ? plain : scientific;
}

}  // namespace

std::string ShortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FieldValueText(double value) {
  if (!std::isfinite(value)) return ShortestText(value);
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // 17 digits always suffice for a normal double; more help a subnormal one, whose few bits
  // the field's double rounding can miss.
  for (int digits = 1; digits <= 25; ++digits) {
    const std::string text = Write(Round(value, digits));
    if (FieldReadsBack(text, value)) return text;
  }
  return Write(Round(value, 17));
}

std::string TypedValueText(const TFieldSpec& field, double value) {
  if (!std::isfinite(value) || value == 0) return FieldValueText(value);
  // The fewest significant digits a typed value keeps, whatever the field's decimals.
  constexpr int kMinSignificant = 3;
  const int exponent = Round(value, 17).Exponent;  // of the leading digit
  const int decimals = std::max(field.DecimalDgits, kMinSignificant - 1 - exponent);
  std::string text;
  if (decimals <= 17) {
    // The field's own rounding, exact to 17 decimals (its display keeps 17 decimals below 10
    // and 18 digits above).
    text = FormatFixed(value, 0, decimals);
  } else {
    // Below 1e-15: the field's decimals are long gone, three significant digits remain.
    text = Write(Round(value, kMinSignificant));
  }
  try {
    return FieldValueText(ParseLoose(text));
  } catch (const FloatError&) {
    return FieldValueText(value);  // a finite double's rounding cannot leave the double range
  }
}

double TypedValue(const TFieldSpec& field, double value) { return ParseLoose(TypedValueText(field, value)); }

double ShortDecimalNear(double value, double slack) {
  if (!std::isfinite(value)) return value;
  for (int digits = 1; digits <= 17; ++digits) {
    const std::string text = Write(Round(value, digits));
    try {
      const double read = ParseLoose(text);
      if (std::fabs(read - value) <= slack) return read;
    } catch (const FloatError&) {
    }
  }
  return value;
}

std::string ReportNumber(double value) {
  if (!std::isfinite(value) || value == 0) return ShortestText(value);
  return ShortestText(ShortDecimalNear(value, std::fabs(value) * 5e-6));
}

bool ReadFieldNumber(std::string_view word, double& value) {
  // The field reads "." and "E5" as 0; in a study file they are typing errors.
  const std::string_view mantissa = word.substr(0, word.find_first_of("eE"));
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) return false;
  std::string text(word);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  try {
    Extended parsed = 0;
    if (!ParseStrict(text, parsed)) return false;
    // A huge exponent scales to infinity without a fault; no study value is infinite.
    if (!std::isfinite(parsed)) return false;
    value = ToDouble(parsed);
    return true;
  } catch (const FloatError&) {
    return false;
  }
}

bool FieldReadsNoNumber(std::string_view text) {
  // The field's lenient reading: blanks removed, a comma read as a point, then the strict parse.
  std::string bare = StripBlanks(text);
  if (bare.empty()) return false;
  for (char& c : bare) {
    if (c == ',') c = '.';
  }
  const std::string_view mantissa = std::string_view(bare).substr(0, bare.find_first_of("eE"));
  if (mantissa.find_first_of("0123456789") == std::string_view::npos) return true;
  try {
    Extended parsed = 0;
    return !ParseStrict(bare, parsed);
  } catch (const FloatError&) {
    return false;
  }
}

bool ReadWholeNumber(std::string_view word, uint64_t max, uint64_t& value) {
  if (word.empty()) return false;
  uint64_t v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<uint64_t>(c - '0');
    if (digit > max || v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  value = v;
  return true;
}
