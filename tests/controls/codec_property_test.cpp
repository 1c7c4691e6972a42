// FormatFixed against the correctly rounded C library over random doubles, and the field's
// reading of every text it writes.
//
// FormatFixed rounds twice (to 17 places, or 18-19 significant digits, then half away from
// zero), so it may differ from snprintf("%.*f") only where the exact value lies so close to a
// rounding midpoint that the first rounding reaches it: within a relative 1e-16 or, for values
// below 1 whose first rounding is to 17 places, an absolute 1e-17. Any other difference is a
// fault. Exact midpoints (dyadic values) must round away from zero.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "decimal_codec.h"
#include "edit_nb.h"
#include "float_bits.h"

namespace {

// The exact decimal expansion of a double of magnitude >= 2^-30: at most 52 + 30 fraction bits,
// so 90 places hold every digit.
std::string Exact(double x) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.90f", x);
  return buf;
}

// |x - midpoint| in units of the D-th place, from the digits past that place: |0.tail - 0.5|.
long double DistanceToMidpoint(const std::string& exact, int decimals) {
  const size_t point = exact.find('.');
  const std::string tail = exact.substr(point + 1 + static_cast<size_t>(decimals));
  const long double t = std::strtold((std::string("0.") + tail).c_str(), nullptr);
  // The subtraction is exact for t in [0.25, 1]; only values near 0.5 matter.
  return std::fabs(t - 0.5L);
}

// The exact decimal rounded half away from zero to D places (for dyadic values, whose
// expansion FormatFixed's first rounding keeps whole).
std::string RoundHalfAway(const std::string& exact, int decimals) {
  const bool negative = exact[0] == '-';
  std::string digits = exact.substr(negative ? 1 : 0);
  const size_t point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, static_cast<size_t>(decimals));
  if (digits[point + 1 + static_cast<size_t>(decimals)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) {
      kept = std::string("1") + kept;
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  std::string text = negative ? "-" : "";
  const size_t integer_digits = kept.size() - static_cast<size_t>(decimals);
  text += kept.substr(0, integer_digits);
  if (decimals > 0) {
    text += '.';
    text += kept.substr(integer_digits);
  }
  return text;
}

std::string LibC(double x, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

// GetValue of a written text is the nearest double of its decimal, or one unit beside it.
void ExpectReadBack(TEditNb& field, const std::string& text) {
  field.SetText(text);
  const double nearest = std::strtod(text.c_str(), nullptr);
  const double value = field.GetValue();
  if (Bits(value) == Bits(nearest)) return;
  const bool beside = value == std::nextafter(nearest, -INFINITY) || value == std::nextafter(nearest, INFINITY);
  ASSERT_TRUE(beside) << "text \"" << text << "\" read as " << HexFloat(value) << ", nearest " << HexFloat(nearest);
}

// Doubles with magnitudes from 1e-6 to 1e6 and random significands, both signs.
double RandomModerateDouble(std::mt19937_64& engine) {
  for (;;) {
    const uint64_t bits = engine();
    const uint64_t exponent = 1023 - 20 + bits % 41;  // 2^-20 .. 2^20
    const double x = FromBits((bits & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    if (std::fabs(x) >= 1e-6 && std::fabs(x) <= 1e6) return x;
  }
}

TEST(CodecProperty, FormatFixedAgreesWithTheCLibraryAwayFromMidpoints) {
  std::mt19937_64 engine(19283746);
  TEditNb field;
  int near_midpoint = 0, cases = 0;
  for (int i = 0; i < 300000; ++i) {
    const double x = RandomModerateDouble(engine);
    for (int decimals = 0; decimals <= 8; ++decimals) {
      ++cases;
      const std::string text = FormatFixed(x, 0, decimals);
      if (text != LibC(x, decimals)) {
        // Allowed only within the first rounding's reach of a midpoint.
        const long double distance = DistanceToMidpoint(Exact(x), decimals) * std::pow(10.0L, -decimals);
        const long double reach = std::fmax(1e-16L * std::fabs(x), 1e-17L);
        ASSERT_LT(distance, reach) << HexFloat(x) << " D=" << decimals << ": \"" << text << "\" vs \""
                                   << LibC(x, decimals) << "\"";
        ++near_midpoint;
      }
      ExpectReadBack(field, text);
      if (HasFatalFailure()) return;
    }
  }
  // Random significands almost never come that close; many such cases would mean a fault.
  EXPECT_LT(near_midpoint, cases / 10000);
}

TEST(CodecProperty, ExactMidpointsRoundAwayFromZero) {
  // k / 2^s has at most s <= 12 decimals and, below 2^17, at most 18 significant digits, so
  // FormatFixed's first rounding keeps it whole and only the half-away rule is left.
  std::mt19937_64 engine(5550123);
  TEditNb field;
  for (int i = 0; i < 100000; ++i) {
    const uint64_t bits = engine();
    const int s = static_cast<int>(bits % 13);
    const double magnitude = std::ldexp(static_cast<double>((bits >> 8) % (1ull << (17 + s))), -s);
    const double x = (bits >> 63) ? -magnitude : magnitude;
    const std::string exact = Exact(x);
    for (int decimals = 0; decimals <= 8; ++decimals) {
      const std::string text = FormatFixed(x, 0, decimals);
      ASSERT_EQ(RoundHalfAway(exact, decimals), text) << HexFloat(x) << " D=" << decimals;
      if (text != LibC(x, decimals)) {
        // The C library rounds ties to even: a difference is an exact tie and nothing else.
        ASSERT_EQ(0.0L, DistanceToMidpoint(exact, decimals)) << HexFloat(x) << " D=" << decimals;
      }
      ExpectReadBack(field, text);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
