// Sobol indices through Saltelli's scheme, on functions with known indices: the design's run
// order, its points, and the estimators with their bootstrap intervals.

#include "sobol_indices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "saltelli_design.h"
#include "test_functions.h"

namespace {

// f at every run of the design, in run order: the values a study's CSV holds for it.
template <typename F>
std::vector<double> RunDesign(const TSaltelliDesign& design, const F& f) {
  // values[run] must line up with the design's run numbers: SobolIndices gets no design, only this
  // flat list, the axis count and the second-order flag, and tells the roles apart by position.
  std::vector<double> values(design.Count()), point(design.Axes());
  for (uint64_t run = 0; run < design.Count(); ++run) {
    design.PointInto(run, point);
    values[run] = f(point);
  }
  return values;
}

TEST(SaltelliDesign, RunsInSalibsOrder) {
  const TSaltelliDesign design(2, 4, true, 3);
  // With BA runs a sample takes 2 * axes + 2 runs, here A, two AB, two BA and B, so 4 samples make
  // 24.
  ASSERT_EQ(design.RunsPerSample(), 6u);
  ASSERT_EQ(design.Count(), 24u);
  const TSaltelliRole roles[] = {TSaltelliRole::A,  TSaltelliRole::AB, TSaltelliRole::AB,
                                 TSaltelliRole::BA, TSaltelliRole::BA, TSaltelliRole::B};
  // A and B swap no column and report axis 0. RunOf has to invert RunAt, so this placeholder takes
  // part in the round trip below.
  const size_t axes[] = {0, 0, 1, 0, 1, 0};
  for (uint64_t run = 0; run < design.Count(); ++run) {
    const TSaltelliRun what = design.RunAt(run);
    EXPECT_EQ(what.Sample, run / 6);
    EXPECT_EQ(what.Role, roles[run % 6]) << "run " << run;
    EXPECT_EQ(what.Axis, axes[run % 6]) << "run " << run;
    EXPECT_EQ(design.RunOf(what), run);
  }
  // Without BA runs a sample takes axes + 2 runs, here 5.
  EXPECT_EQ(TSaltelliDesign(3, 8, false, 0).Count(), 8u * 5u);
}

TEST(SaltelliDesign, ABTakesOneColumnFromB) {
  const TSaltelliDesign design(3, 8, true, 11);
  std::vector<double> a(3), b(3), p(3);
  for (uint64_t j = 0; j < 8; ++j) {
    design.PointInto(design.RunOf({j, TSaltelliRole::A, 0}), a);
    design.PointInto(design.RunOf({j, TSaltelliRole::B, 0}), b);
    // A and B have to differ in each column, or the checks below could not tell which of the two a
    // mixed point was built from.
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(a[i], b[i]);
    for (size_t i = 0; i < 3; ++i) {
      design.PointInto(design.RunOf({j, TSaltelliRole::AB, i}), p);
      for (size_t c = 0; c < 3; ++c) EXPECT_EQ(p[c], c == i ? b[c] : a[c]);
      design.PointInto(design.RunOf({j, TSaltelliRole::BA, i}), p);
      for (size_t c = 0; c < 3; ++c) EXPECT_EQ(p[c], c == i ? a[c] : b[c]);
    }
  }
}

// The published indices of the Ishigami function, within 0.01 at 2^13 base samples for at least
// 19 of 20 seeds: what the scrambled points buy (plain random points manage this about once in
// 50).
TEST(SobolIndices, IshigamiWithinAHundredthForNineteenOfTwentySeeds) {
  const double first[] = {0.3139, 0.4424, 0.0};
  const double total[] = {0.5576, 0.4424, 0.2437};
  // Pairs lie flat in this order. Three axes also give three pairs, which lets one loop over i
  // compare first, total and second-order indices.
  const double second[] = {0.0, 0.2437, 0.0};  // (1,2), (1,3), (2,3)
  TBootstrapOptions none;
  // Only the point estimates are compared here, so the 20 large designs skip the bootstrap.
  none.Resamples = 0;
  int within = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    const TSaltelliDesign design(3, 1 << 13, true, seed);
    const TSobolIndices s =
        SobolIndices(RunDesign(design, [](std::span<const double> u) { return Ishigami(u); }), 3, true, none);
    ASSERT_EQ(s.Samples, 8192u);
    double worst = 0;
    for (size_t i = 0; i < 3; ++i) {
      worst = std::max({worst, std::fabs(s.First[i].Value - first[i]), std::fabs(s.Total[i].Value - total[i]),
                        std::fabs(s.Second[i].Value - second[i])});
    }
    // One bad index fails the whole seed. A single seed may miss 0.01, but none may stray beyond
    // 0.03.
    within += worst <= 0.01;
    if (worst > 0.01) std::printf("seed %d: an index %.4f off\n", static_cast<int>(seed), worst);
    EXPECT_LE(worst, 0.03) << "seed " << seed;
  }
  EXPECT_GE(within, 19);
}

TEST(SobolIndices, GFunctionMatchesItsAnalyticIndices) {
  const TGFunction g{{0, 1, 4.5, 9, 99}};
  const TSaltelliDesign design(5, 1 << 12, false, 42);
  TBootstrapOptions bootstrap;
  bootstrap.Resamples = 200;
  const TSobolIndices s = SobolIndices(RunDesign(design, g), 5, false, bootstrap);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(s.First[i].Value, g.First(i), 0.02) << "S1 of axis " << i;
    EXPECT_NEAR(s.Total[i].Value, g.Total(i), 0.02) << "ST of axis " << i;
    // The intervals hold the estimate.
    EXPECT_LE(s.First[i].Low, s.First[i].Value);
    EXPECT_GE(s.First[i].High, s.First[i].Value);
    EXPECT_LE(s.Total[i].Low, s.Total[i].Value);
    EXPECT_GE(s.Total[i].High, s.Total[i].Value);
  }
  // The tolerance is relative, 2 % of the analytic variance, unlike the absolute 0.02 on the
  // indices.
  EXPECT_NEAR(s.Variance, g.Variance(), 0.02 * g.Variance());
  EXPECT_TRUE(s.Second.empty());
}

TEST(SobolIndices, IntervalsWidenWithFewerSamplesAndAHigherLevel) {
  const TGFunction g{{0, 1, 9}};
  // Both seeds stay fixed, so two widths differ only through the sample count or the confidence
  // level.
  auto width = [&](uint64_t samples, double confidence) {
    TBootstrapOptions bootstrap;
    bootstrap.Confidence = confidence;
    bootstrap.Seed = 5;
    const TSobolIndices s = SobolIndices(RunDesign(TSaltelliDesign(3, samples, false, 8), g), 3, false, bootstrap);
    return s.Total[0].High - s.Total[0].Low;
  };
  // Bootstrap widths shrink roughly with the square root of the sample count: 16 times the samples
  // should give about a quarter of the width. Asking for a factor of 2 leaves room for noise.
  EXPECT_GT(width(256, 0.95), 2 * width(4096, 0.95));
  EXPECT_GT(width(1024, 0.99), width(1024, 0.9));
}

TEST(SobolIndices, TheSameSeedGivesTheSameIntervals) {
  const TGFunction g{{0, 1}};
  const std::vector<double> values = RunDesign(TSaltelliDesign(2, 512, true, 1), g);
  TBootstrapOptions bootstrap;
  bootstrap.Resamples = 100;
  bootstrap.Seed = 77;
  const TSobolIndices a = SobolIndices(values, 2, true, bootstrap), b = SobolIndices(values, 2, true, bootstrap);
  EXPECT_EQ(a.First[1].Low, b.First[1].Low);
  EXPECT_EQ(a.Second[0].High, b.Second[0].High);
  // The values stay the same, so a changed bound can come only from the bootstrap's seed.
  bootstrap.Seed = 78;
  EXPECT_NE(SobolIndices(values, 2, true, bootstrap).First[1].Low, a.First[1].Low);
}

TEST(SobolIndices, ValuesThatDoNotVaryHaveNoIndices) {
  // 0.1 does not divide evenly: a mean-based shift would leave a variance of rounding errors.
  const std::vector<double> values(4 * 64, 0.1);
  const TSobolIndices s = SobolIndices(values, 2, false, TBootstrapOptions{});
  EXPECT_EQ(s.Samples, 64u);
  EXPECT_EQ(s.Variance, 0);
  for (const TEstimate& e : s.First) EXPECT_TRUE(std::isnan(e.Value) && std::isnan(e.Low));
  EXPECT_TRUE(std::isnan(s.Total[1].Value));
  // An empty list is no error: it counts 0 samples, and First still has an entry per axis, holding
  // NaN.
  const TSobolIndices none = SobolIndices({}, 2, false, TBootstrapOptions{});
  EXPECT_EQ(none.Samples, 0u);
  EXPECT_TRUE(std::isnan(none.First[0].Value));
}

TEST(SobolIndices, AFunctionOfOneAxisHasItAll) {
  // f = 3 x2 + 100: S1 = ST = 1 for axis 2, 0 for the others, whatever the offset.
  const TSaltelliDesign design(3, 1024, false, 9);
  const TSobolIndices s =
      SobolIndices(RunDesign(design, [](std::span<const double> u) { return 3 * u[1] + 100; }), 3, false,
                   TBootstrapOptions{0, 0.95, 0});
  EXPECT_NEAR(s.First[1].Value, 1, 0.01);
  EXPECT_NEAR(s.Total[1].Value, 1, 0.01);
  // An AB run for axis 1 or 3 swaps a column f never reads, so f(AB) equals f(A) to the last bit
  // and the total index can be compared with exactly 0. The first-order index gets a tolerance
  // instead.
  EXPECT_EQ(s.Total[0].Value, 0);
  EXPECT_EQ(s.Total[2].Value, 0);
  EXPECT_NEAR(s.First[0].Value, 0, 0.05);
}

}  // namespace
