#pragma once
// The first harmonic of sampled signals at a known frequency f, over a window of whole periods.
// Each signal x is fitted by least squares as
//
//   x(t) ~ c + a cos(2 pi f t) + b sin(2 pi f t)
//
// after a straight drift s (t - mid) has been taken off it. Over whole periods of evenly spaced
// samples the fit is the correlation of x with the cosine and the sine; it stays exact where a
// step does not divide a period evenly. The drift is what is left of a slow transient, which
// would otherwise leak into the sine: its slope s is that of the means of the window's periods
// against their middles, which a harmonic of f (whose mean over a whole period is 0) does not
// reach. So a signal of a sine, its harmonics and a straight drift gives its first harmonic
// exactly.
//
// The sums are kept as the samples come (in extended precision, each signal shifted by its
// first value), so that a window of any length costs the same memory.

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

struct THarmonic {
  bool Ok = false;  // false for fewer than four samples or samples that do not fix the fit
  size_t Samples = 0;
  long double Mean = 0;  // of the samples
  // The first harmonic as A e^(i phi) for A sin(2 pi f t + phi), t from the sine's start.
  std::complex<long double> Phasor;
  // The share of the samples' variance around their mean that the first harmonic does not
  // explain (drift included): 0 for a pure sine, 1 for nothing of it; 0 for a constant signal.
  long double Distortion = 0;
};

class THarmonicSums {
 public:
  // `signals` signals, sampled together, over the window of `periods` whole periods from
  // `start` seconds.
  THarmonicSums(long double frequency, long double start, int periods, size_t signals);

  // The signals' values at time t (one per signal), t within the window.
  void Add(long double t, std::span<const double> values);
  size_t Samples() const { return FSamples; }
  THarmonic Fit(size_t signal) const;

 private:
  enum { kOne, kCos, kSin, kRamp, kStairs, kTerms };
  long double FFrequency, FStart, FMid, FHalf;
  int FPeriods;
  size_t FSamples = 0;
  long double FBasis[kTerms][kTerms] = {};  // sums of products of the terms
  struct TSignalSums {
    long double Reference = 0;       // the first value, which every value is shifted by
    long double Cross[kTerms] = {};  // sums of the shifted value times each term
    long double Square = 0;          // sum of the shifted value squared
  };
  std::vector<TSignalSums> FSignals;
};

// The first harmonic of one signal given as arrays of equal length, times evenly spaced and
// increasing, over the whole periods they span (their span and one step, to the nearest
// whole period).
THarmonic FitHarmonic(std::span<const double> times, std::span<const double> values, double frequency);

// sin(2 pi f t) and cos(2 pi f t), the argument reduced to the fraction of a period first so
// that a long run keeps its phase to the last bits.
long double SineAt(long double frequency, long double t);
long double CosineAt(long double frequency, long double t);
