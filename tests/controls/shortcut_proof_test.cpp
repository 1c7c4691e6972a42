// The codec's fast paths against the plain algorithm (reference_codec.h) over many random,
// seeded inputs: the same acceptance, the same bits, the same faults.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "decimal_codec.h"
#include "edit_nb.h"
#include "expect_float_fault.h"
#include "float_bits.h"
#include "reference_codec.h"

namespace {

class TRandom {
 public:
  explicit TRandom(uint64_t seed) : FEngine(seed) {}
  uint64_t Bits() { return FEngine(); }
  // 0..n-1
  unsigned Below(unsigned n) { return static_cast<unsigned>(FEngine() % n); }
  bool OneIn(unsigned n) { return Below(n) == 0; }

 private:
  std::mt19937_64 FEngine;
};

// Texts near the form a field reads, often well-formed, often broken by one odd character.
std::string RandomText(TRandom& random) {
  static constexpr char kOdd[] = " ,.+-eE\tx09";
  std::string text;
  for (unsigned i = random.Below(3); i > 0; --i) text += ' ';
  if (random.OneIn(2)) text += random.OneIn(2) ? '-' : '+';
  const auto digits = [&](unsigned count) {
    // Runs of 9s and leading zeros walk the accumulation across 2^64 and keep it exact.
    const unsigned style = random.Below(4);
    for (unsigned i = 0; i < count; ++i) {
      text += style == 0 ? '9' : style == 1 && i < count / 2 ? '0' : static_cast<char>('0' + random.Below(10));
    }
  };
  digits(random.Below(26));
  if (random.OneIn(2)) {
    text += random.OneIn(4) ? ',' : '.';
    digits(random.Below(26));
  }
  if (random.OneIn(3)) {
    text += random.OneIn(2) ? 'e' : 'E';
    if (random.OneIn(2)) text += random.OneIn(2) ? '-' : '+';
    const unsigned exponent_digits = random.Below(5);
    for (unsigned i = 0; i < exponent_digits; ++i) text += static_cast<char>('0' + random.Below(10));
  }
  if (random.OneIn(3)) {
    const size_t at = random.Below(static_cast<unsigned>(text.size() + 1));
    text = text.substr(0, at) + kOdd[random.Below(sizeof kOdd - 1)] + text.substr(at);
  }
  for (unsigned i = random.Below(4) == 0 ? 1 : 0; i > 0; --i) text += ' ';
  return text;
}

// Integers around 2^64, where the integer accumulation hands over to the extended one.
std::string TextNearTwoTo64(TRandom& random) {
  // A GNU extension, for integers just beyond 64 bits.
  __extension__ using TUint128 = unsigned __int128;
  const TUint128 base = (static_cast<TUint128>(1) << 64) - 40;
  TUint128 v = base + random.Below(80);
  if (random.OneIn(2)) v = v * 10 + random.Below(10);  // one more digit past 2^64
  std::string digits;
  for (; v != 0; v /= 10) digits = static_cast<char>('0' + static_cast<int>(v % 10)) + digits;
  if (random.OneIn(2)) {
    const size_t at = digits.size() - random.Below(20);
    digits = digits.substr(0, at) + '.' + digits.substr(at);
  }
  return digits;
}

enum class TOutcome { Rejected, Accepted, Overflow };

template <typename F>
TOutcome Run(F&& parse) {
  bool accepted = false;
  if (CaughtFloatFault([&] { accepted = parse(); })) return TOutcome::Overflow;
  return accepted ? TOutcome::Accepted : TOutcome::Rejected;
}

void CheckText(const std::string& text) {
  SCOPED_TRACE("text \"" + text + "\"");
  Extended expected = 0, actual = 0;
  const TOutcome reference_outcome = Run([&] { return reference::ParseStrict(text, expected); });
  const TOutcome outcome = Run([&] { return ParseStrict(text, actual); });
  ASSERT_EQ(static_cast<int>(reference_outcome), static_cast<int>(outcome));
  if (outcome == TOutcome::Accepted) {
    ASSERT_TRUE(SameExtended(expected, actual));
  }

  double expected_loose = 0, actual_loose = 0;
  const TOutcome reference_loose = Run([&] { return (expected_loose = reference::ParseLoose(text)), true; });
  const TOutcome loose = Run([&] { return (actual_loose = ParseLoose(text)), true; });
  ASSERT_EQ(static_cast<int>(reference_loose), static_cast<int>(loose));
  if (loose == TOutcome::Accepted) {
    ASSERT_TRUE(SameDouble(expected_loose, actual_loose));
  }

  // The field's single lenient pass against strict-then-lenient.
  TEditNb field;
  field.SetText(text);
  double expected_value = 0, actual_value = 0;
  const TOutcome reference_get = Run([&] { return (expected_value = reference::GetValue(text)), true; });
  const TOutcome get = Run([&] { return (actual_value = field.GetValue()), true; });
  ASSERT_EQ(static_cast<int>(reference_get), static_cast<int>(get));
  if (get == TOutcome::Accepted) {
    ASSERT_TRUE(SameDouble(expected_value, actual_value));
  }
}

TEST(ShortcutProof, ParsingMatchesThePlainAlgorithm) {
  TRandom random(20240601);
  for (int i = 0; i < 200000; ++i) {
    CheckText(RandomText(random));
    if (HasFatalFailure()) return;
  }
  for (int i = 0; i < 20000; ++i) {
    CheckText(TextNearTwoTo64(random));
    if (HasFatalFailure()) return;
  }
  // Long digit runs: accumulation overflow, and malformed texts that must not fault.
  for (const std::string& text :
       {std::string(4940, '9'), std::string(4931, '9') + ".5", "1" + std::string(4932, '0'),
        std::string(4940, '9') + "x", " " + std::string(4940, '9') + " ", std::string(40, '9') + "e-4950"}) {
    CheckText(text);
  }
}

// Extended values across the ranges the formatter meets, and below and above them.
Extended RandomValue(TRandom& random) {
  const uint64_t bits = random.Bits();
  switch (random.Below(4)) {
    case 0: {  // a double of moderate magnitude
      const double d = FromBits((bits & 0x800FFFFFFFFFFFFFull) | ((1023ull - 40 + random.Below(110)) << 52));
      return d;
    }
    case 1: {  // a full 64-bit significand, 2^-70 .. 2^120
      const int exponent = static_cast<int>(random.Below(190)) - 70;
      return std::ldexp(static_cast<Extended>(bits | (1ull << 63)), exponent - 63) * (random.OneIn(2) ? -1 : 1);
    }
    case 2: {  // short decimals and dyadic fractions: ties and near-ties
      const Extended v = static_cast<Extended>(bits % 2000000) / (random.OneIn(2) ? 1 << random.Below(12) : 1000);
      return random.OneIn(2) ? -v : v;
    }
    default: {  // next to a power of ten, where a carry adds a digit
      const Extended p = ScalePow10(1, static_cast<int>(random.Below(40)) - 8);
      Extended v = p;
      for (unsigned steps = random.Below(4); steps > 0; --steps) v = std::nextafter(v, random.OneIn(2) ? 0.0L : 1e99L);
      return v;
    }
  }
}

TEST(ShortcutProof, FormattingMatchesThePlainAlgorithm) {
  TRandom random(77);
  std::string out;
  for (int i = 0; i < 300000; ++i) {
    const Extended x = RandomValue(random);
    const int decimals = static_cast<int>(random.Below(random.OneIn(8) ? 40 : 10));
    const int width = static_cast<int>(random.Below(16));
    FormatFixedInto(out, x, width, decimals);
    ASSERT_EQ(reference::FormatFixed(x, width, decimals), out) << HexFloat(x) << " W=" << width << " D=" << decimals;
  }
  // Huge and tiny values, the whole extended range.
  for (Extended x : {0x1p-16445L, 0x1p-16382L, 1e-300L, 1e300L, 1e4000L, 0x1.fffffffffffffffep16383L}) {
    for (int decimals : {0, 3, 20})
      ASSERT_EQ(reference::FormatFixed(x, 0, decimals), FormatFixed(x, 0, decimals)) << HexFloat(x);
  }
}

}  // namespace
