#pragma once
// The scanner shared by the strict and the lenient parse. The lenient one skips blanks anywhere
// and reads "," as ".", which is the strict parse of the text with its blanks stripped and its
// commas replaced, without building that copy.

#include <cstdint>
#include <string_view>

#include "decimal_codec.h"
#include "scale_pow10_tables.h"

namespace parse_core {

template <bool Loose>
class Cursor {
 public:
  Cursor(std::string_view text) : P(text.data()), End(text.data() + text.size()) {}

  bool AtEnd() {
    if constexpr (Loose) {
      while (P != End && *P == ' ') ++P;
    }
    return P == End;
  }
  // Only after AtEnd() returned false.
  char Peek() const {
    if constexpr (Loose) {
      if (*P == ',') return '.';
    }
    return *P;
  }
  void Next() { ++P; }
  void SkipLeadingBlanks() {
    while (P != End && *P == ' ') ++P;
  }

 private:
  const char* P;
  const char* End;
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// acc = acc * 10 + d, each operation rounded to extended. While the result stays below 2^64
// every step is exact, so a 64-bit integer gives the same value; past that the extended
// arithmetic takes over. An overflow to infinity is reported only once the whole text has
// been found well-formed, since a malformed text is no number at all.
class Accumulator {
 public:
  void Add(unsigned d) {
    if (!Big) {
      if (Small < kExactLimit) {
        Small = Small * 10 + d;
        return;
      }
      Big = true;
      Acc = static_cast<Extended>(Small);
    }
    Acc = Acc * 10 + d;
  }
  Extended Value() const { return Big ? Acc : static_cast<Extended>(Small); }
  bool FitsInteger() const { return !Big; }

 private:
  // Below this, Small * 10 + 9 < 2^64.
  static constexpr uint64_t kExactLimit = 1844674407370955161ull;
  uint64_t Small = 0;
  bool Big = false;
  Extended Acc = 0;
};

// Exponents are saturated far beyond the range in which the scaling is defined.
constexpr int64_t kExponentCap = 1000000000000ll;

template <bool Loose>
[[gnu::always_inline]] inline bool Parse(std::string_view text, Extended& value) {
  Cursor<Loose> cur(text);
  cur.SkipLeadingBlanks();
  bool negative = false;
  if (!cur.AtEnd() && (cur.Peek() == '+' || cur.Peek() == '-')) {
    negative = cur.Peek() == '-';
    cur.Next();
  }
  if (cur.AtEnd()) return false;  // empty, blanks only, or a lone sign

  Accumulator acc;
  while (!cur.AtEnd() && IsDigit(cur.Peek())) {
    acc.Add(static_cast<unsigned>(cur.Peek() - '0'));
    cur.Next();
  }
  int64_t fraction_digits = 0;
  if (!cur.AtEnd() && cur.Peek() == '.') {
    cur.Next();
    while (!cur.AtEnd() && IsDigit(cur.Peek())) {
      acc.Add(static_cast<unsigned>(cur.Peek() - '0'));
      ++fraction_digits;
      cur.Next();
    }
  }
  int64_t exponent = 0;
  if (!cur.AtEnd() && (cur.Peek() == 'E' || cur.Peek() == 'e')) {
    cur.Next();
    bool exponent_negative = false;
    if (!cur.AtEnd() && (cur.Peek() == '+' || cur.Peek() == '-')) {
      exponent_negative = cur.Peek() == '-';
      cur.Next();
    }
    if (cur.AtEnd() || !IsDigit(cur.Peek())) return false;
    while (!cur.AtEnd() && IsDigit(cur.Peek())) {
      exponent = exponent * 10 + (cur.Peek() - '0');
      if (exponent > kExponentCap) exponent = kExponentCap;
      cur.Next();
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (!cur.AtEnd()) return false;  // anything left over

  int64_t scale = exponent - fraction_digits;
  const Extended accumulated = acc.Value();
  if (acc.FitsInteger() && scale > -32 && scale < 32) [[likely]] {
    // ScalePow10's first step alone, inlined: a value below 2^64 times or divided by one
    // entry of the first table is always finite.
    using scale_pow10_tables::P1;
    const Extended v =
        scale < 0 ? accumulated / P1[static_cast<size_t>(-scale)] : accumulated * P1[static_cast<size_t>(scale)];
    value = negative ? -v : v;
    return true;
  }
  if (std::isinf(accumulated)) RaiseFloatError(FloatErrorKind::Overflow);
  if (scale > 5120) scale = 5120;
  if (scale < -5120) scale = -5120;
  Extended v = ScalePow10(accumulated, static_cast<int>(scale));
  value = negative ? -v : v;
  return true;
}

}  // namespace parse_core
