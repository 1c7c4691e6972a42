// The first harmonic fitted by least squares, on signals whose harmonic, mean and share outside
// the first harmonic are known: the phasor, the mean and the distortion come back, also where
// the samples do not divide a period evenly and where a slope rides on the signal.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "harmonic_fit.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct TSignal {
  std::vector<double> Times, Values;
};

// n samples dt apart from t0 of `value(t)`.
template <class F>
TSignal Sampled(size_t n, double dt, double t0, F value) {
  TSignal s;
  for (size_t k = 0; k < n; ++k) {
    const double t = t0 + static_cast<double>(k) * dt;
    s.Times.push_back(t);
    s.Values.push_back(value(t));
  }
  return s;
}

struct TFitCase {
  const char* Name;
  double Frequency;
  size_t Samples;
  double Dt;
  double Amplitude, PhaseRad, Mean, Slope;  // Mean + Slope t + Amplitude sin(2 pi f t + Phase)
  double Third;                             // amplitude of a third harmonic added
  double Distortion;                        // the known share outside the first harmonic; -1: below
};

constexpr TFitCase kFitCases[] = {
    // Ten steps a period, six periods: the correlation over whole periods.
    {"whole periods", 0.1, 600, 0.1, 2.5, 0.7, 90, 0, 0, 0},
    // 12.98 steps a period and 6 periods in 78 steps: no whole number of steps per period.
    {"uneven periods", 0.77, 78, 0.1, 1.0, -2.0, -3, 0, 0, 0},
    // A phase near +-180 degrees.
    {"phase near pi", 0.05, 2000, 0.1, 0.01, 3.1, 0, 0, 0, 0},
    // 2.2 steps a period, just below half the step rate.
    {"near half the step rate", 4.5, 40, 0.1, 3.0, 0.3, 1, 0, 0, 0},
    // A slow drift under the sine: taken off before the fit (its share of the variance is the
    // next test's).
    {"drift", 0.2, 300, 0.1, 1.0, 1.0, 5, 0.01, 0, -1},
    // A third harmonic of a third of the amplitude: 1/9 of 1 + 1/9 outside, 0.1.
    {"third harmonic", 0.1, 600, 0.1, 1.0, 0, 0, 0, 1.0 / 3, 0.1},
    // Both: the drift's slope comes from the periods' means, which the harmonic does not reach.
    {"drift and a third harmonic", 0.1, 600, 0.1, 1.0, -0.5, 2, -0.02, 1.0 / 3, -1},
};

TEST(HarmonicFit, GivesTheKnownHarmonicMeanAndDistortion) {
  for (const TFitCase& c : kFitCases) {
    SCOPED_TRACE(c.Name);
    const TSignal s = Sampled(c.Samples, c.Dt, 0, [&](double t) {
      return c.Mean + c.Slope * t + c.Amplitude * std::sin(2 * kPi * c.Frequency * t + c.PhaseRad) +
             c.Third * std::sin(3 * 2 * kPi * c.Frequency * t);
    });
    const THarmonic fit = FitHarmonic(s.Times, s.Values, c.Frequency);
    ASSERT_TRUE(fit.Ok);
    EXPECT_NEAR(static_cast<double>(std::abs(fit.Phasor)), c.Amplitude, 1e-9 * c.Amplitude);
    EXPECT_NEAR(static_cast<double>(std::arg(fit.Phasor)), c.PhaseRad, 1e-9);
    if (c.Slope == 0) {
      // The mean of the samples, not the fit's constant.
      double sum = 0;
      for (double v : s.Values) sum += v;
      EXPECT_NEAR(static_cast<double>(fit.Mean), sum / static_cast<double>(s.Values.size()), 1e-9);
    }
    if (c.Distortion >= 0) {
      EXPECT_NEAR(static_cast<double>(fit.Distortion), c.Distortion, 2e-3);
    }
  }
}

TEST(HarmonicFit, DriftShowsAsDistortion) {
  // The "drift" case above leaves its distortion to this test: the slope's share is known.
  // 0.01 per second over 30 s against a sine of amplitude 1: variance of the ramp
  // (0.3)^2 / 12 = 0.0075 against 0.5 of the sine.
  const TSignal s = Sampled(300, 0.1, 0, [](double t) { return 5 + 0.01 * t + std::sin(2 * kPi * 0.2 * t + 1); });
  const THarmonic fit = FitHarmonic(s.Times, s.Values, 0.2);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(static_cast<double>(fit.Distortion), 0.0075 / 0.5075, 1e-3);
}

TEST(HarmonicFit, SquareWaveLeavesOneMinusEightOverPiSquared) {
  // The first harmonic of a square wave of amplitude 1 is 4/pi: 8/pi^2 of its variance.
  const TSignal s = Sampled(10000, 0.01, 0.005, [](double t) { return std::sin(2 * kPi * t) >= 0 ? 1.0 : -1.0; });
  const THarmonic fit = FitHarmonic(s.Times, s.Values, 1);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(static_cast<double>(std::abs(fit.Phasor)), 4 / kPi, 1e-3);
  EXPECT_NEAR(static_cast<double>(fit.Distortion), 1 - 8 / (kPi * kPi), 1e-3);
}

TEST(HarmonicFit, ConstantAndTooShortSignals) {
  const TSignal constant = Sampled(100, 0.1, 0, [](double) { return 15.0; });
  const THarmonic still = FitHarmonic(constant.Times, constant.Values, 0.5);
  ASSERT_TRUE(still.Ok);
  EXPECT_EQ(std::abs(still.Phasor), 0);
  EXPECT_EQ(still.Mean, 15);
  EXPECT_EQ(still.Distortion, 0);

  const TSignal three = Sampled(3, 0.1, 0, [](double t) { return std::sin(t); });
  EXPECT_FALSE(FitHarmonic(three.Times, three.Values, 0.5).Ok);
  EXPECT_FALSE(FitHarmonic({}, {}, 0.5).Ok);
}

TEST(HarmonicFit, StreamedSumsAgreeWithTheArrays) {
  // Two signals added together give each the fit it has alone.
  const TSignal a = Sampled(300, 0.1, 3, [](double t) { return 2 * std::cos(2 * kPi * 0.3 * t); });
  const TSignal b = Sampled(300, 0.1, 3, [](double t) { return 85 - std::sin(2 * kPi * 0.3 * t); });
  THarmonicSums sums(0.3L, 3, 9, 2);  // 300 steps of 0.1 s: 9 periods
  for (size_t k = 0; k < a.Times.size(); ++k) {
    const double values[2] = {a.Values[k], b.Values[k]};
    sums.Add(a.Times[k], values);
  }
  const THarmonic fa = FitHarmonic(a.Times, a.Values, 0.3), fb = FitHarmonic(b.Times, b.Values, 0.3);
  EXPECT_NEAR(static_cast<double>(std::abs(sums.Fit(0).Phasor - fa.Phasor)), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(std::abs(sums.Fit(1).Phasor - fb.Phasor)), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(sums.Fit(1).Mean), static_cast<double>(fb.Mean), 1e-12);
  // cos = sin(. + pi/2); -sin = sin(. + pi).
  EXPECT_NEAR(static_cast<double>(std::arg(fa.Phasor)), kPi / 2, 1e-9);
  EXPECT_NEAR(std::fabs(static_cast<double>(std::arg(fb.Phasor))), kPi, 1e-9);
}

TEST(HarmonicFit, PhaseHoldsOverALongRun) {
  // A sine at 0.1 Hz read after 10^6 s: the argument is reduced to the fraction of a period
  // before the sine, so the phase is that of the start.
  EXPECT_NEAR(static_cast<double>(SineAt(0.1L, 1e6L + 2.5L)), 1.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(CosineAt(0.1L, 1e6L + 5)), -1.0, 1e-12);
}

}  // namespace
