#pragma once
// The codec written the plain way, step by step as its rules read: every accumulation step and
// scaling in checked extended arithmetic, digits one at a time as characters. The library's
// fast paths (64-bit integer accumulation, inlined one-step scaling, the single lenient pass,
// the 2^63 rounding and the table-driven digit extraction) must give exactly the same results.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "decimal_codec.h"
#include "extended.h"

namespace reference {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// [blanks][sign]digits[.digits][(E|e)[sign]digits]; the number is built only once the whole
// text has been found well-formed.
inline bool ParseStrict(std::string_view text, Extended& value) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return false;
  std::string digits;
  long long fraction_digits = 0;
  while (i < n && IsDigit(text[i])) digits += text[i++];
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      digits += text[i++];
      ++fraction_digits;
    }
  }
  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) {
      // Far beyond every scale the tables cover, so the exact value no longer matters.
      if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != n) return false;

  Ext acc = 0;
  for (char c : digits) acc = acc * Ext(10) + Ext(c - '0');
  long long scale = exponent - fraction_digits;
  // ScalePow10 gives +inf from 5120 up and 0 from -5120 down, so these scales stand for all.
  if (scale > 5120) scale = 5120;
  if (scale < -5120) scale = -5120;
  const Extended v = ScalePow10(acc.Value(), static_cast<int>(scale));
  value = negative ? -v : v;
  return true;
}

inline double ParseLoose(std::string_view text) {
  std::string cleaned;
  for (char c : text) {
    if (c == ' ') continue;
    cleaned += c == ',' ? '.' : c;
  }
  Extended v;
  if (!ParseStrict(cleaned, v)) return +0.0;
  return ToDouble(v);
}

// The field's reading: strict, else lenient.
inline double GetValue(std::string_view text) {
  Extended v;
  if (ParseStrict(text, v)) return ToDouble(v);
  return ParseLoose(text);
}

// Finite x only.
inline std::string FormatFixed(Extended x, int width, int decimals) {
  const bool negative = std::signbit(x);
  Extended y = std::fabs(x);
  int E = 0;
  if (y >= 10) {
    for (;;) {
      int exponent;
      std::frexp(y, &exponent);  // y = f * 2^exponent, 0.5 <= f < 1
      const int b = exponent - 1;
      const int k = b * 19728 / 65536;
      if (k == 0) break;
      y = ScalePow10(y, -k);
      E += k;
    }
  }
  // Nearest integer, ties to even, in the default rounding mode.
  Extended m = std::nearbyint((Ext(y) * Ext(1e17L)).Value());
  int lead = 0;
  if (m >= 1e18L) {
    m = (Ext(m) - Ext(1e18L)).Value();
    lead = 1;
  }
  uint64_t v = static_cast<uint64_t>(Trunc64(m));
  std::string d(18, '0');  // d[0] is d1
  for (int i = 17; i >= 0; --i) {
    d[static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  const int n = E + 1 + decimals;
  if (n < 18 && d[static_cast<size_t>(n)] >= '5') {
    int i = n - 1;
    while (i >= 0 && d[static_cast<size_t>(i)] == '9') d[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d[static_cast<size_t>(i)];
    } else {
      lead = 1;
    }
  }
  const auto digit = [&](int position) { return position <= 18 ? d[static_cast<size_t>(position - 1)] : '0'; };
  std::string text = negative ? "-" : "";
  if (lead) text += '1';
  for (int p = 1; p <= E + 1; ++p) text += digit(p);
  if (decimals > 0) {
    text += '.';
    for (int p = E + 2; p <= E + 1 + decimals; ++p) text += digit(p);
  }
  if (static_cast<int>(text.size()) < width) text = std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
  return text;
}

}  // namespace reference
