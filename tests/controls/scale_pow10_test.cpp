// ScalePow10: its tables against an independent correctly rounded conversion (glibc strtold),
// the three rounded steps in their order, and the edges of its range.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "decimal_codec.h"
#include "expect_float_fault.h"
#include "float_bits.h"
#include "scale_pow10_tables.h"

namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kMax = std::numeric_limits<Extended>::max();

Extended Power(int exponent) {
  const std::string text = "1e" + std::to_string(exponent);
  return std::strtold(text.c_str(), nullptr);
}

TEST(ScalePow10Tables, EveryEntryIsTheNearestExtended) {
  using namespace scale_pow10_tables;
  for (int i = 0; i < 32; ++i) {
    SCOPED_TRACE("P1 " + std::to_string(i));
    EXPECT_TRUE(SameExtended(Power(i), P1[static_cast<size_t>(i)]));
  }
  for (int j = 1; j < 16; ++j) {
    SCOPED_TRACE("P2 " + std::to_string(j));
    EXPECT_TRUE(SameExtended(Power(32 * j), P2[static_cast<size_t>(j)]));
  }
  for (int k = 1; k < 10; ++k) {
    SCOPED_TRACE("P3 " + std::to_string(k));
    EXPECT_TRUE(SameExtended(Power(512 * k), P3[static_cast<size_t>(k)]));
  }
}

// The scaling as its rule reads, on tables of our own: x times (or divided by) 10^(n mod 32),
// then 10^(32 j), then 10^(512 k), each step rounded and checked.
Extended ReferenceScale(Extended x, int n) {
  const int m = n < 0 ? -n : n;
  const int i = m % 32, j = (m / 32) % 16, k = m / 512;
  Ext y = x;
  const auto step = [&](int exponent) { y = n > 0 ? y * Ext(Power(exponent)) : y / Ext(Power(exponent)); };
  step(i);
  if (j != 0) step(32 * j);
  if (k != 0) step(512 * k);
  return y.Value();
}

TEST(ScalePow10, FollowsTheThreeStepsForEveryScale) {
  // 1 and 3 show the powers themselves and the division (3/10 is not 3 * 0.1); the other two
  // carry a full significand and sit near the ends of the range.
  const Extended xs[] = {1, 3, 0x1.23456789abcdef12p0L, 0x1.fedcba9876543210p-8000L, -0x1.8p8000L};
  for (Extended x : xs) {
    for (int n = -5119; n <= 5119; ++n) {
      Extended expected = 0, actual = 0;
      const bool reference_faults = CaughtFloatFault([&] { expected = ReferenceScale(x, n); }).has_value();
      const std::optional<FloatError> fault = CaughtFloatFault([&] { actual = ScalePow10(x, n); });
      if (fault) {
        EXPECT_EQ(FloatErrorKind::Overflow, fault->Kind());
      }
      ASSERT_EQ(reference_faults, fault.has_value()) << HexFloat(x) << " n=" << n;
      if (!fault) {
        ASSERT_TRUE(SameExtended(expected, actual)) << HexFloat(x) << " n=" << n;
      }
    }
  }
}

TEST(ScalePow10, NegativeScalesDivideByExactPowers) {
  // 10^i is exact for i <= 27, so x / 10^i is the correctly rounded decimal x e-i.
  for (int x = 1; x <= 99; ++x) {
    for (int i = 1; i <= 27; ++i) {
      const std::string text = std::to_string(x) + "e-" + std::to_string(i);
      ASSERT_TRUE(SameExtended(std::strtold(text.c_str(), nullptr), ScalePow10(x, -i))) << text;
    }
  }
}

TEST(ScalePow10, ZeroScaleLeavesEveryValueAlone) {
  const Extended xs[] = {0, -0.0L, 0x1.5p-16440L, kMax, -kInf, kNaN, 0x1.23456789abcdef12p0L};
  for (Extended x : xs) EXPECT_TRUE(SameExtended(x, ScalePow10(x, 0)));
}

TEST(ScalePow10, ScalesOutsideTheTablesGiveInfinityOrZeroWhateverX) {
  const Extended xs[] = {0, -1, 0x1p-16000L, kMax, -kInf, kNaN};
  for (Extended x : xs) {
    SCOPED_TRACE(HexFloat(x));
    for (int n : {5120, 5121, 100000, INT_MAX}) EXPECT_TRUE(SameExtended(kInf, ScalePow10(x, n))) << n;
    for (int n : {-5120, -5121, -100000, INT_MIN}) EXPECT_TRUE(SameExtended(0, ScalePow10(x, n))) << n;
  }
}

TEST(ScalePow10, OverflowFaultsAndUnderflowIsSilent) {
  struct TRow {
    Extended X;
    int N;
  };
  // The largest extended is about 1.19e4932.
  const TRow overflows[] = {{1, 4933}, {1, 5119}, {kMax, 1}, {-2e4931L, 2}};
  for (const TRow& row : overflows) {
    SCOPED_TRACE(HexFloat(row.X) + " n=" + std::to_string(row.N));
    EXPECT_THROW(ScalePow10(row.X, row.N), FloatError);
  }
  // 1e4932 still fits, within the few roundings of its three steps.
  EXPECT_LE(std::fabs(1.0L - ScalePow10(1, 4932) / Power(4932)), 1e-18L);
  // The smallest subnormal is about 3.6e-4951: 1e-4950 is a subnormal, 1e-5119 is 0.
  const Extended tiny = ScalePow10(1, -4950);
  EXPECT_GT(tiny, 0);
  EXPECT_LT(tiny, std::numeric_limits<Extended>::min());
  EXPECT_TRUE(SameExtended(0, ScalePow10(1, -5119)));
  EXPECT_TRUE(SameExtended(-0.0L, ScalePow10(-1, -5119)));
  EXPECT_TRUE(SameExtended(0, ScalePow10(0x1p-16000L, -200)));
}

}  // namespace
