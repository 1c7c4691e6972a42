// The sine stream on plants whose response is known exactly: a first-order lag and second-order
// systems, one of them lightly damped, each stepped as the model steps (ten steps a second, the
// input held over a step, the output read after it and paired with the time the step read).
// For a plant x' = A x + B u stepped exactly with the input held, x[k+1] = Phi x[k] + Gamma u[k],
// and the response of y[k] = C x[k+1] to u[k] is H(z) = z C (zI - Phi)^-1 Gamma at z = e^(i w dt).

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sine_stream.h"

namespace {

using Complex = std::complex<long double>;
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr double kStep = 0.1;  // ten steps a second, the model's default

// A 2 x 2 matrix, enough for both plants (the first-order lag uses one corner).
struct TMat {
  long double a = 0, b = 0, c = 0, d = 0;
  TMat operator*(const TMat& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
  }
  TMat operator+(const TMat& o) const { return {a + o.a, b + o.b, c + o.c, d + o.d}; }
  TMat Scaled(long double s) const { return {a * s, b * s, c * s, d * s}; }
};

// e^M by scaling and squaring with a Taylor series.
TMat Exp(const TMat& m) {
  int squarings = 0;
  TMat s = m;
  while (std::fabs(s.a) + std::fabs(s.b) + std::fabs(s.c) + std::fabs(s.d) > 0.1L) {
    s = s.Scaled(0.5L);
    ++squarings;
  }
  TMat sum{1, 0, 0, 1}, term{1, 0, 0, 1};
  for (int k = 1; k < 30; ++k) {
    term = (term * s).Scaled(1.0L / k);
    sum = sum + term;
  }
  for (int i = 0; i < squarings; ++i) sum = sum * sum;
  return sum;
}

// x' = A x + B u, y = x1 (the first state), stepped exactly with u held over a step.
class TLinearPlant : public TSinePlant {
 public:
  TLinearPlant(const TMat& a, long double b1, long double b2, double base) : FBase(base) {
    FPhi = Exp(a.Scaled(kStep));
    // Gamma = A^-1 (Phi - I) B.
    const TMat p{FPhi.a - 1, FPhi.b, FPhi.c, FPhi.d - 1};
    const long double det = a.a * a.d - a.b * a.c;
    const TMat inv{a.d / det, -a.b / det, -a.c / det, a.a / det};
    const TMat g = inv * p;
    FGamma1 = g.a * b1 + g.b * b2;
    FGamma2 = g.c * b1 + g.d * b2;
    // Resting at the base input.
    const long double x1 = -(inv.a * b1 + inv.b * b2) * base, x2 = -(inv.c * b1 + inv.d * b2) * base;
    FX1 = x1;
    FX2 = x2;
  }

  // The exact response of the stepped plant at f Hz.
  Complex Response(long double f) const {
    const Complex z = std::polar(1.0L, 2 * kPi * f * kStep);
    // (zI - Phi)^-1 Gamma, first component, by Cramer's rule.
    const Complex m11 = z - FPhi.a, m12 = -FPhi.b, m21 = -FPhi.c, m22 = z - FPhi.d;
    const Complex det = m11 * m22 - m12 * m21;
    const Complex x1 = (FGamma1 * m22 - m12 * FGamma2) / det;
    return z * x1;
  }

  double Time() override { return static_cast<double>(FStepCount) / 10; }  // as the time field reads it
  double Drive(double offset) override {
    FU = FBase + offset;
    return FU;
  }
  bool Step(std::span<double> outputs) override {
    const long double x1 = FPhi.a * FX1 + FPhi.b * FX2 + FGamma1 * FU;
    const long double x2 = FPhi.c * FX1 + FPhi.d * FX2 + FGamma2 * FU;
    FX1 = x1;
    FX2 = x2;
    ++FStepCount;
    outputs[0] = static_cast<double>(FX1);
    if (outputs.size() > 1) outputs[1] = static_cast<double>(FX1) - FU;  // a second output: y - u
    return true;
  }

 private:
  double FBase;
  TMat FPhi;
  long double FGamma1 = 0, FGamma2 = 0, FX1 = 0, FX2 = 0;
  double FU = 0;
  long FStepCount = 0;
};

// tau x' = u - x.
TLinearPlant FirstOrder(long double tau, double base = 0) {
  return TLinearPlant({-1 / tau, 0, 0, -1}, 1 / tau, 0, base);
}

// x'' + 2 zeta wn x' + wn^2 x = wn^2 u.
TLinearPlant SecondOrder(long double fn, long double zeta, double base = 0) {
  const long double wn = 2 * kPi * fn;
  return TLinearPlant({0, 1, -wn * wn, -2 * zeta * wn}, 0, wn * wn, base);
}

long double Db(Complex h) { return 20 * std::log10(std::abs(h)); }
long double Degrees(Complex h) { return std::arg(h) * 180 / kPi; }

struct TPlantCase {
  const char* Name;
  int Order;
  long double Param1, Param2;  // tau, or fn and zeta
  double Frequency;
};

TLinearPlant Make(const TPlantCase& c) {
  return c.Order == 1 ? FirstOrder(c.Param1, 90) : SecondOrder(c.Param1, c.Param2, 90);
}

constexpr TPlantCase kPlantCases[] = {
    {"lag, low", 1, 2, 0, 0.005},
    {"lag, at its corner", 1, 2, 0, 0.08},
    {"lag, high", 1, 2, 0, 1.0},
    {"lag, 100 times its corner", 1, 10, 0, 1.6},
    {"lag, 300 times its corner", 1, 30, 0, 1.6},
    // 2.2 steps a period: the settling compares several periods at a time.
    {"lag, near half the step rate", 1, 2, 0, 4.5},
    {"damped, below", 2, 0.2, 0.7, 0.05},
    {"damped, at its natural frequency", 2, 0.2, 0.7, 0.2},
    {"lightly damped, below", 2, 0.2, 0.05, 0.1},
    {"lightly damped, at resonance", 2, 0.2, 0.05, 0.2},
    {"lightly damped, above", 2, 0.2, 0.05, 0.31},
    {"lightly damped, far above", 2, 0.2, 0.05, 2.0},
};

TEST(SineStream, AdaptiveSettlingGivesTheAnalyticResponse) {
  for (const TPlantCase& c : kPlantCases) {
    SCOPED_TRACE(c.Name);
    TLinearPlant plant = Make(c);
    const Complex h = plant.Response(c.Frequency);
    TSineRequest request;
    request.Frequency = c.Frequency;
    request.Amplitude = 5;
    request.StepTime = kStep;
    const TSineResult r = RunSine(plant, request, 2);
    ASSERT_EQ(r.Status, TSineStatus::Ok);
    ASSERT_EQ(r.Outputs.size(), 2u);
    const TSineEstimate& e = r.Outputs[0];
    EXPECT_NEAR(e.GainDb, static_cast<double>(Db(h)), 0.05) << "settled after " << r.SettlePeriods;
    EXPECT_NEAR(e.PhaseDeg, static_cast<double>(Degrees(h)), 0.5);
    const double gain = static_cast<double>(std::abs(h));
    EXPECT_NEAR(e.Gain, gain, 0.006 * gain);
    // The plant's static gain is 1 around its base. What is left of a slow transient (a lag far
    // above its corner, a lightly damped plant far above its resonance) shows in the mean and in
    // the share outside the first harmonic, not in the gain and the phase.
    EXPECT_NEAR(e.Mean, 90, 0.05);
    EXPECT_LT(e.Distortion, 0.01);
    // y - u responds with H - 1 (its mean: of a sine over a few steps a period, near 0).
    EXPECT_NEAR(r.Outputs[1].GainDb, static_cast<double>(Db(h - 1.0L)), 0.05);
    EXPECT_NEAR(r.Outputs[1].Mean, 0, 0.1);
  }
}

TEST(SineStream, ALightlyDampedPlantNeedsTheAdaptiveSettling) {
  // At resonance, a tenth of critical damping: the start's transient has decayed to 73 % after
  // one period, so a fixed count of one settling period leaves it in the estimate.
  TLinearPlant fixed_plant = SecondOrder(0.2L, 0.05L);
  const Complex h = fixed_plant.Response(0.2L);
  TSineRequest request;
  request.Frequency = 0.2;
  request.Amplitude = 1;
  request.StepTime = kStep;
  request.Measure = 4;
  request.Settle = 1;
  const TSineResult fixed = RunSine(fixed_plant, request, 1);
  ASSERT_EQ(fixed.Status, TSineStatus::Ok);
  EXPECT_EQ(fixed.SettlePeriods, 1);
  EXPECT_GT(std::fabs(fixed.Outputs[0].GainDb - static_cast<double>(Db(h))), 1.0);

  TLinearPlant adaptive_plant = SecondOrder(0.2L, 0.05L);
  request.Settle.reset();
  const TSineResult adaptive = RunSine(adaptive_plant, request, 1);
  ASSERT_EQ(adaptive.Status, TSineStatus::Ok);
  EXPECT_GT(adaptive.SettlePeriods, 10);
  EXPECT_NEAR(adaptive.Outputs[0].GainDb, static_cast<double>(Db(h)), 0.05);
  EXPECT_NEAR(adaptive.Outputs[0].PhaseDeg, static_cast<double>(Degrees(h)), 0.5);
}

TEST(SineStream, AFixedCountDiscardsThatManyPeriods) {
  // A first-order lag from rest, settled by hand for long enough: the measured steps are those
  // of periods 30 to 35 (10 steps each at 1 Hz).
  TLinearPlant plant = FirstOrder(0.5L);
  TSineRequest request;
  request.Frequency = 1;
  request.Amplitude = 1;
  request.StepTime = kStep;
  request.Settle = 30;
  const TSineResult r = RunSine(plant, request, 1);
  ASSERT_EQ(r.Status, TSineStatus::Ok);
  EXPECT_EQ(r.SettlePeriods, 30);
  EXPECT_EQ(r.MeasuredSteps, 60u);
  EXPECT_NEAR(r.Outputs[0].GainDb, static_cast<double>(Db(plant.Response(1))), 1e-6);
}

// A plant whose output never settles: its gain doubles every period.
class TGrowingPlant : public TSinePlant {
 public:
  double Time() override { return static_cast<double>(FK) / 10; }
  double Drive(double offset) override { return FU = offset; }
  bool Step(std::span<double> outputs) override {
    ++FK;
    outputs[0] = FU * std::pow(2.0, static_cast<double>(FK) / 10);
    return true;
  }
  double FU = 0;
  long FK = 0;
};

// A plant that faults at its 25th step.
class TFaultingPlant : public TGrowingPlant {
 public:
  bool Step(std::span<double> outputs) override { return TGrowingPlant::Step(outputs) && FK < 25; }
};

TEST(SineStream, ReportsAStreamThatNeverSettlesOrStops) {
  TSineRequest request;
  request.Frequency = 1;
  request.Amplitude = 1;
  request.StepTime = kStep;
  TGrowingPlant growing;
  const TSineResult unsettled = RunSine(growing, request, 1);
  EXPECT_EQ(unsettled.Status, TSineStatus::Unsettled);
  EXPECT_EQ(unsettled.SettlePeriods, kMaxSettlePeriods);
  EXPECT_TRUE(unsettled.Outputs.empty());
  EXPECT_EQ(growing.FK, 10 * kMaxSettlePeriods);  // stepped to the end of period 200, no further

  TFaultingPlant faulting;
  const TSineResult stopped = RunSine(faulting, request, 1);
  EXPECT_EQ(stopped.Status, TSineStatus::Stopped);
  EXPECT_EQ(faulting.FK, 25);
}

// A first-order lag beside a second output that is 3/10000 of its swing, rounded to steps of
// 0.001 as a field of three decimals shows it: a swing of one and a half steps, mostly rounding.
class TRoundedPlant : public TSinePlant {
 public:
  explicit TRoundedPlant(TLinearPlant lag) : FLag(std::move(lag)) {}
  double Time() override { return FLag.Time(); }
  double Drive(double offset) override { return FLag.Drive(offset); }
  bool Step(std::span<double> outputs) override {
    double lag[1];
    if (!FLag.Step(lag)) return false;
    outputs[0] = lag[0];
    outputs[1] = std::round((lag[0] - 90) * 3e-4 / 0.001) * 0.001;
    return true;
  }

 private:
  TLinearPlant FLag;
};

TEST(SineStream, AnOutputWithinItsRoundingDoesNotHoldTheOthersBack) {
  // 129.9 steps a period: the rounding differs from period to period, so the rounded output's
  // estimate never agrees within 0.1 %; the lag's does after a few periods.
  TSineRequest request;
  request.Frequency = 0.077;
  request.Amplitude = 5;
  request.StepTime = kStep;
  TRoundedPlant unresolved(FirstOrder(2, 90));
  EXPECT_EQ(RunSine(unresolved, request, 2).Status, TSineStatus::Unsettled);

  request.Resolution = {0, 0.001};
  TLinearPlant lag = FirstOrder(2, 90);
  const Complex h = lag.Response(0.077L);
  TRoundedPlant plant(std::move(lag));
  const TSineResult r = RunSine(plant, request, 2);
  ASSERT_EQ(r.Status, TSineStatus::Ok);
  EXPECT_LT(r.SettlePeriods, 10);
  EXPECT_NEAR(r.Outputs[0].GainDb, static_cast<double>(Db(h)), 0.05);
  EXPECT_NEAR(r.Outputs[0].PhaseDeg, static_cast<double>(Degrees(h)), 0.5);
  // The rounded output is estimated all the same, and what it is: mostly not a sine.
  EXPECT_GT(r.Outputs[1].Distortion, 0.05);
}

// An input that takes its value in steps of 0.5 (a field with few decimals), and an output that is
// the input as it took it.
class TCoarsePlant : public TSinePlant {
 public:
  double Time() override { return static_cast<double>(FK) / 10; }
  double Drive(double offset) override { return FU = std::round(2 * offset) / 2; }
  bool Step(std::span<double> outputs) override {
    ++FK;
    outputs[0] = FU;
    return true;
  }
  double FU = 0;
  long FK = 0;
};

TEST(SineStream, TheInputIsTheValueItTookNotTheSineAsked) {
  // A sine of amplitude 1 in steps of 0.5 has a first harmonic of 1.033: an estimate against the
  // sine asked would give 0.28 dB where the output is the input itself.
  TCoarsePlant plant;
  TSineRequest request;
  request.Frequency = 0.1;
  request.Amplitude = 1;
  request.StepTime = kStep;
  const TSineResult r = RunSine(plant, request, 1);
  ASSERT_EQ(r.Status, TSineStatus::Ok);
  EXPECT_NEAR(r.Outputs[0].GainDb, 0, 1e-9);
  EXPECT_NEAR(r.Outputs[0].PhaseDeg, 0, 1e-9);
}

TEST(SineStream, ComparesSeveralPeriodsWhenOneIsTooShort) {
  EXPECT_EQ(SettleBlockPeriods(1, 0.1), 1);     // 10 steps a period
  EXPECT_EQ(SettleBlockPeriods(1.25, 0.1), 1);  // 8
  EXPECT_EQ(SettleBlockPeriods(2, 0.1), 2);     // 5: two periods hold 10
  EXPECT_EQ(SettleBlockPeriods(4.9, 0.1), 4);   // 2.04: four hold 8.2
}

TEST(SineStream, ResponsesAgreeWithinATenthOfAPercent) {
  const Complex one{1, 0};
  const Complex within[] = {std::polar(1.0009L, 0.0009L)};
  const Complex gain_off[] = {std::polar(1.0011L, 0.0L)};
  const Complex phase_off[] = {std::polar(1.0L, -0.0011L)};
  const Complex before[] = {one};
  EXPECT_TRUE(ResponsesAgree(before, within));
  EXPECT_FALSE(ResponsesAgree(before, gain_off));
  EXPECT_FALSE(ResponsesAgree(before, phase_off));
  // An output that does not move agrees with itself; one that starts to move does not.
  const Complex still[] = {Complex{0, 0}};
  EXPECT_TRUE(ResponsesAgree(still, still));
  EXPECT_FALSE(ResponsesAgree(still, before));
}

}  // namespace
