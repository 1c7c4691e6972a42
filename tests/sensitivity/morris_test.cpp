// Morris' design and measures: trajectories that move one axis at a time by Delta on the grid,
// every level visited alike; mu, mu* and sigma exact on a linear function and in the known
// order on a function with a known ranking.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "morris_design.h"
#include "morris_effects.h"
#include "test_functions.h"

namespace {

struct TRuns {
  std::vector<double> Values, Points;
};

template <typename F>
TRuns RunDesign(const TMorrisDesign& design, const F& f) {
  TRuns runs;
  std::vector<double> point(design.Axes());
  for (uint64_t run = 0; run < design.Count(); ++run) {
    design.PointInto(run, point);
    runs.Values.push_back(f(point));
    runs.Points.insert(runs.Points.end(), point.begin(), point.end());
  }
  return runs;
}

TEST(MorrisDesign, TrajectoriesMoveEachAxisOnceByDelta) {
  for (unsigned levels : {2u, 4u, 6u, 10u}) {
    const TMorrisDesign design(5, 30, levels, 3);
    ASSERT_EQ(design.Count(), 30u * 6u);
    EXPECT_DOUBLE_EQ(design.Delta(), levels / (2.0 * (levels - 1)));
    std::vector<unsigned> before(5), after(5);
    for (uint64_t r = 0; r < 30; ++r) {
      std::set<size_t> moved;
      for (uint64_t k = 1; k <= 5; ++k) {
        design.LevelsInto(r * 6 + k - 1, before);
        design.LevelsInto(r * 6 + k, after);
        int changed = 0;
        for (size_t i = 0; i < 5; ++i) {
          ASSERT_LT(after[i], levels);
          if (before[i] == after[i]) continue;
          ++changed;
          EXPECT_EQ(std::abs(static_cast<int>(after[i]) - static_cast<int>(before[i])), static_cast<int>(levels / 2));
          EXPECT_EQ(design.MovedAxis(r * 6 + k), i);
          moved.insert(i);
        }
        EXPECT_EQ(changed, 1) << "trajectory " << r << " step " << k;
      }
      EXPECT_EQ(moved.size(), 5u);
    }
  }
}

TEST(MorrisDesign, EveryLevelIsVisitedAlike) {
  const TMorrisDesign design(3, 4000, 4, 1);
  std::map<unsigned, int> visits;
  std::vector<unsigned> levels(3);
  for (uint64_t run = 0; run < design.Count(); ++run) {
    design.LevelsInto(run, levels);
    for (unsigned l : levels) ++visits[l];
  }
  ASSERT_EQ(visits.size(), 4u);
  const double expected = 3.0 * static_cast<double>(design.Count()) / 4;
  for (const auto& [level, n] : visits) EXPECT_NEAR(n, expected, 0.03 * expected) << "level " << level;
}

TEST(MorrisDesign, TheSeedChoosesTheTrajectories) {
  const TMorrisDesign a(4, 10, 4, 8), b(4, 10, 4, 8), c(4, 10, 4, 9);
  std::vector<unsigned> la(4), lb(4), lc(4);
  int differ = 0;
  for (uint64_t run = 0; run < a.Count(); ++run) {
    a.LevelsInto(run, la);
    b.LevelsInto(run, lb);
    c.LevelsInto(run, lc);
    EXPECT_EQ(la, lb);
    differ += la != lc;
  }
  EXPECT_GT(differ, 25);
}

TEST(MorrisEffects, ExactOnALinearFunction) {
  // f = 10 x1 - 5 x2 + 2 x3: every EE is the coefficient, so mu, mu* and sigma are exact.
  const TMorrisDesign design(4, 20, 6, 2);
  const TRuns runs = RunDesign(design, [](std::span<const double> u) { return 10 * u[0] - 5 * u[1] + 2 * u[2]; });
  std::vector<double> effects;
  std::string error;
  ASSERT_TRUE(ElementaryEffects(runs.Values, runs.Points, 4, effects, error)) << error;
  const TMorrisEffects m = MorrisEffects(effects, 4, TBootstrapOptions{});
  EXPECT_EQ(m.Trajectories, 20u);
  const double coefficients[] = {10, -5, 2, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(m.Mu[i], coefficients[i], 1e-12);
    EXPECT_NEAR(m.MuStar[i].Value, std::fabs(coefficients[i]), 1e-12);
    EXPECT_NEAR(m.MuStar[i].Low, std::fabs(coefficients[i]), 1e-12);
    EXPECT_NEAR(m.MuStar[i].High, std::fabs(coefficients[i]), 1e-12);
    EXPECT_NEAR(m.Sigma[i], 0, 1e-12);
  }
}

TEST(MorrisEffects, RanksTheGFunctionsAxesByTheirWeight) {
  // The smaller a_i, the more axis i matters: mu* falls with a, and for the axis with a = 0,
  // whose effect changes sign across the cube, mu is far below mu*.
  const TGFunction g{{0, 1, 4.5, 9, 99}};
  const TMorrisDesign design(5, 200, 4, 12);
  const TRuns runs = RunDesign(design, g);
  std::vector<double> effects;
  std::string error;
  ASSERT_TRUE(ElementaryEffects(runs.Values, runs.Points, 5, effects, error)) << error;
  const TMorrisEffects m = MorrisEffects(effects, 5, TBootstrapOptions{});
  for (size_t i = 1; i < 5; ++i) EXPECT_GT(m.MuStar[i - 1].Value, m.MuStar[i].Value) << "axis " << i;
  EXPECT_LT(std::fabs(m.Mu[0]), 0.5 * m.MuStar[0].Value);
  EXPECT_GT(m.Sigma[0], m.Sigma[4]);
  EXPECT_LE(m.MuStar[0].Low, m.MuStar[0].Value);
  EXPECT_GE(m.MuStar[0].High, m.MuStar[0].Value);
  EXPECT_GT(m.MuStar[0].Low, m.MuStar[1].High);  // the first two are told apart
}

TEST(MorrisEffects, ElementaryEffectsUseTheStepsAsGivenWithTheirSigns) {
  // One trajectory of two axes: (0, 0) -> (0.6, 0) -> (0.6, -0.5 + 0.5 = ...) as typed values
  // rounded the steps may differ from Delta; the effect divides by the step taken.
  const std::vector<double> points = {0.2, 0.9, 0.2, 0.3, 0.7, 0.3};
  const std::vector<double> values = {1.0, 4.0, 2.0};
  std::vector<double> effects;
  std::string error;
  ASSERT_TRUE(ElementaryEffects(values, points, 2, effects, error)) << error;
  EXPECT_DOUBLE_EQ(effects[1], (4.0 - 1.0) / (0.3 - 0.9));
  EXPECT_DOUBLE_EQ(effects[0], (2.0 - 4.0) / (0.7 - 0.2));
}

TEST(MorrisEffects, RefusesTrajectoriesThatDoNotMoveOneAxisAtATime) {
  struct TCase {
    std::vector<double> Points;
    const char* Error;
  } cases[] = {
      {{0, 0, 1, 1, 1, 0}, "trajectory 0: its runs 0 and 1 differ in more than one axis"},
      {{0, 0, 0, 0, 1, 0}, "trajectory 0: its runs 0 and 1 differ in no axis"},
      {{0, 0, 1, 0, 0, 0}, "trajectory 0: axis 1 moves twice"},
  };
  for (const TCase& c : cases) {
    std::vector<double> effects;
    std::string error;
    EXPECT_FALSE(ElementaryEffects(std::vector<double>{1, 2, 3}, c.Points, 2, effects, error));
    EXPECT_EQ(error, c.Error);
  }
}

TEST(MorrisEffects, OneTrajectoryHasNoSigma) {
  const TMorrisEffects m = MorrisEffects(std::vector<double>{1.5, -2}, 2, TBootstrapOptions{});
  EXPECT_TRUE(std::isnan(m.Sigma[0]));
  EXPECT_EQ(m.Mu[1], -2);
  EXPECT_EQ(m.MuStar[1].Value, 2);
}

}  // namespace
