#include "harmonic_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr long double kTwoPi = 2 * std::numbers::pi_v<long double>;

// The fraction of a period that f t lies past a whole one, in [0, 1).
long double PeriodFraction(long double frequency, long double t) {
  const long double periods = frequency * t;
  return periods - std::floor(periods);
}

// Solves m x = r for n <= 4 unknowns (m symmetric) by elimination with partial pivoting; false
// when a pivot vanishes against the matrix's size (the samples do not fix the fit).
bool Solve(int n, long double m[4][4], long double r[4], long double x[4]) {
  long double scale = 0;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(m[i][i]));
  if (!(scale > 0)) return false;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    }
    if (!(std::fabs(m[pivot][col]) > scale * 1e-12L)) return false;
    if (pivot != col) {
      for (int k = 0; k < n; ++k) std::swap(m[col][k], m[pivot][k]);
      std::swap(r[col], r[pivot]);
    }
    for (int row = col + 1; row < n; ++row) {
      const long double f = m[row][col] / m[col][col];
      for (int k = col; k < n; ++k) m[row][k] -= f * m[col][k];
      r[row] -= f * r[col];
    }
  }
  for (int row = n - 1; row >= 0; --row) {
    long double sum = r[row];
    for (int k = row + 1; k < n; ++k) sum -= m[row][k] * x[k];
    x[row] = sum / m[row][row];
  }
  return true;
}

}  // namespace

long double SineAt(long double frequency, long double t) { return std::sin(kTwoPi * PeriodFraction(frequency, t)); }
long double CosineAt(long double frequency, long double t) { return std::cos(kTwoPi * PeriodFraction(frequency, t)); }

THarmonicSums::THarmonicSums(long double frequency, long double start, int periods, size_t signals)
    : FFrequency(frequency),
      FStart(start),
      FMid(start + periods / (2 * frequency)),
      FHalf(periods / (2 * frequency)),
      FPeriods(std::max(periods, 1)),
      FSignals(signals) {}

void THarmonicSums::Add(long double t, std::span<const double> values) {
  // The period the sample lies in, and that period's middle: the stairs a drift climbs.
  const long double period = std::clamp<long double>(std::floor((t - FStart) * FFrequency), 0, FPeriods - 1);
  const long double stairs = (FStart + (period + 0.5L) / FFrequency - FMid) / FHalf;
  const long double term[kTerms] = {1, CosineAt(FFrequency, t), SineAt(FFrequency, t), (t - FMid) / FHalf, stairs};
  for (int i = 0; i < kTerms; ++i) {
    for (int j = i; j < kTerms; ++j) FBasis[i][j] += term[i] * term[j];
  }
  const size_t n = std::min(values.size(), FSignals.size());
  for (size_t s = 0; s < n; ++s) {
    TSignalSums& sums = FSignals[s];
    if (FSamples == 0) sums.Reference = values[s];
    const long double x = values[s] - sums.Reference;
    for (int i = 0; i < kTerms; ++i) sums.Cross[i] += x * term[i];
    sums.Square += x * x;
  }
  ++FSamples;
}

THarmonic THarmonicSums::Fit(size_t signal) const {
  THarmonic fit;
  fit.Samples = FSamples;
  if (signal >= FSignals.size() || FSamples == 0) return fit;
  const TSignalSums& x = FSignals[signal];
  const long double(&g)[kTerms][kTerms] = FBasis;
  const long double n = static_cast<long double>(FSamples);
  const long double x_mean = x.Cross[kOne] / n;
  fit.Mean = x.Reference + x_mean;
  if (FSamples < 4) return fit;

  // The drift's slope: the stairs' share in a fit of x by 1, cos, sin and the stairs. The stairs
  // are blind to the harmonics of f (each is constant over a period); fitted beside the first
  // harmonic, what the first harmonic explains does not reach them either, where the samples
  // do not divide a period evenly. One period has no stairs: no drift.
  long double m[4][4], r[4], beta[4];
  const auto load = [&](int terms, const int* which, long double drift) {
    for (int i = 0; i < terms; ++i) {
      for (int j = 0; j < terms; ++j) {
        const int p = std::min(which[i], which[j]), q = std::max(which[i], which[j]);
        m[i][j] = g[p][q];
      }
      const int p = std::min(which[i], static_cast<int>(kRamp)), q = std::max(which[i], static_cast<int>(kRamp));
      r[i] = x.Cross[which[i]] - drift * g[p][q];
    }
  };
  static constexpr int kWithStairs[4] = {kOne, kCos, kSin, kStairs};
  static constexpr int kHarmonic[3] = {kOne, kCos, kSin};
  long double slope = 0;
  if (FPeriods > 1) {
    load(4, kWithStairs, 0);
    if (Solve(4, m, r, beta)) slope = beta[3];
  }
  // x - slope * ramp fitted by c + a cos + b sin.
  load(3, kHarmonic, slope);
  if (!Solve(3, m, r, beta)) return fit;
  const long double a = beta[1], b = beta[2];  // of the cosine and the sine
  fit.Phasor = {b, a};                         // b sin + a cos = |P| sin(wt + arg P)
  fit.Ok = true;

  // What is left of x once its mean and the first harmonic h = a cos + b sin are taken away,
  // against its variance: sums over (x - mean)^2, (x - mean)(h - mean h) and (h - mean h)^2.
  const long double variance = x.Square - n * x_mean * x_mean;
  if (!(variance > 0)) return fit;
  const long double h_mean = (a * g[kOne][kCos] + b * g[kOne][kSin]) / n;
  const long double cross = a * x.Cross[kCos] + b * x.Cross[kSin] - n * x_mean * h_mean;
  const long double harmonic =
      a * a * g[kCos][kCos] + 2 * a * b * g[kCos][kSin] + b * b * g[kSin][kSin] - n * h_mean * h_mean;
  fit.Distortion = std::clamp((variance - 2 * cross + harmonic) / variance, 0.0L, 1.0L);
  return fit;
}

THarmonic FitHarmonic(std::span<const double> times, std::span<const double> values, double frequency) {
  const size_t n = std::min(times.size(), values.size());
  if (n == 0) return {};
  const long double first = times[0];
  const long double step = n > 1 ? (times[n - 1] - first) / static_cast<long double>(n - 1) : 0;
  const long double span = times[n - 1] - first + step;
  const int periods = std::max(1, static_cast<int>(std::lround(span * frequency)));
  THarmonicSums sums(frequency, first, periods, 1);
  for (size_t k = 0; k < n; ++k) sums.Add(times[k], values.subspan(k, 1));
  return sums.Fit(0);
}
