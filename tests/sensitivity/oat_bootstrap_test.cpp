// The effects of a one-at-a-time study and their ranking; the bootstrap's resamples and its
// percentile intervals.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bootstrap.h"
#include "oat_effects.h"

namespace {

// Checks the one-at-a-time effects and the bootstrap against numbers small enough to work out by
// hand. The OatEffects tests pass a base output, the outputs at the lower and upper step and the
// signed relative steps, indexed by axis, and read back a slope per side and a rank. The Bootstrap
// tests take the two halves of an interval apart: index resamples drawn from a seeded TResampler,
// then percentiles of a list of values. NaN marks a missing value in inputs and results.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(OatEffects, ChangesOverTheRelativeStepRankedByTheLarger) {
  // f = 2 x + y^2 - z around (x, y, z) = (3, 4, 5): axis 1's EE is 2 x0 = 6 both ways, axis 2's
  // (y^2 - 16) / ((y - 4) / 4) = 4 (y + 4) = 28.8 and 35.2 at -20 % and +20 %, axis 3's -5.
  const double base = 2 * 3 + 16 - 5;
  // One input moves per entry: x to 3 * 0.8 = 2.4, y to 3.2, z to 4, which raises f from 17 to 18,
  // so (18 - 17) / -0.2 = -5.
  const std::vector<double> minus = {2 * 2.4 + 16 - 5, 6 + 3.2 * 3.2 - 5, 6 + 16 - 4};
  const std::vector<double> plus = {2 * 3.6 + 16 - 5, 6 + 4.8 * 4.8 - 5, 6 + 16 - 6};
  const std::vector<double> down = {-0.2, -0.2, -0.2}, up = {0.2, 0.2, 0.2};
  const std::vector<TOatEffect> e = OatEffects(base, minus, plus, down, up);
  EXPECT_NEAR(e[0].Minus, 6, 1e-12);
  EXPECT_NEAR(e[0].Plus, 6, 1e-12);
  EXPECT_NEAR(e[1].Minus, 28.8, 1e-12);
  EXPECT_NEAR(e[1].Plus, 35.2, 1e-12);
  EXPECT_NEAR(e[2].Plus, -5, 1e-12);
  EXPECT_EQ(e[1].Rank, 1u);
  EXPECT_EQ(e[0].Rank, 2u);
  EXPECT_EQ(e[2].Rank, 3u);
}

TEST(OatEffects, AnAxisWithoutValuesRanksLast) {
  const std::vector<TOatEffect> e = OatEffects(1, std::vector<double>{kNaN, 1.5, 1.0},
                                               std::vector<double>{kNaN, 1.0, kNaN},
                                               std::vector<double>{-0.1, -0.1, -0.1}, std::vector<double>{0.1, 0.1, 0.1});
  EXPECT_TRUE(std::isnan(e[0].Minus));
  EXPECT_EQ(e[0].Rank, 3u);
  EXPECT_EQ(e[1].Rank, 1u);  // |(1.5 - 1) / -0.1| = 5
  EXPECT_EQ(e[2].Rank, 2u);  // 0 at -P, none at +P
}

TEST(Bootstrap, ResamplesDrawWithReplacementFromTheSeed) {
  TResampler a(50, 3), b(50, 3), c(50, 4);
  std::vector<uint32_t> ra, rb, rc;
  bool repeats = false;
  for (int k = 0; k < 20; ++k) {
    a.Next(ra);
    b.Next(rb);
    c.Next(rc);
    ASSERT_EQ(ra.size(), 50u);
    EXPECT_EQ(ra, rb);
    EXPECT_NE(ra, rc);
    for (uint32_t i : ra) EXPECT_LT(i, 50u);
    std::vector<uint32_t> sorted = ra;
    // Sorting a copy puts equal indices side by side for adjacent_find and leaves ra in drawn
    // order.
    std::sort(sorted.begin(), sorted.end());
    repeats = repeats || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  }
  EXPECT_TRUE(repeats);
  // Consecutive resamples differ.
  a.Next(ra);
  a.Next(rb);
  EXPECT_NE(ra, rb);
}

TEST(Bootstrap, PercentileIntervalAsNumpyInterpolates) {
  struct TCase {
    std::vector<double> Values;
    double Confidence, Low, High;
  } cases[] = {
      {{4, 0, 3, 1, 2}, 0.5, 1, 3},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 0.5, 9.5},
      {{kNaN, 2, kNaN, 1}, 0.5, 1.25, 1.75},  // NaN resamples left out
      {{7}, 0.95, 7, 7},
  };
  // Each tail cuts (1 - Confidence) / 2: for 0 to 10 at 0.9 the low end sits at position 0.05 * 10
  // = 0.5, halfway between 0 and 1.
  for (TCase& c : cases) {
    TEstimate e;
    PercentileInterval(c.Values, c.Confidence, e);
    EXPECT_DOUBLE_EQ(e.Low, c.Low);
    EXPECT_DOUBLE_EQ(e.High, c.High);
  }
  std::vector<double> none = {kNaN};
  TEstimate e;
  PercentileInterval(none, 0.95, e);
  EXPECT_TRUE(std::isnan(e.Low) && std::isnan(e.High));
}

}  // namespace
