#include "ticks.h"

#include <cmath>

namespace {

// A tick may lie this fraction of a step outside the range (rounding of the range's ends).
constexpr long double kTolerance = 1e-9L;

long double Pow10(int exponent) { return std::pow(10.0L, exponent); }

// m x 10^e with the fewest rounding steps: a multiplication by an exact power, or a division
// of an exact integer by one.
long double Scaled(long double integer, int exponent) {
  return exponent >= 0 ? integer * Pow10(exponent) : integer / Pow10(-exponent);
}

constexpr int kDecadeStrides[] = {1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500, 1000, 2000, 5000, 10000};
static_assert(sizeof kDecadeStrides / sizeof kDecadeStrides[0] == kLastLogLevel);

}  // namespace

TNumberText TTickSet::Label(int i) const {
  const TTick& tick = (*this)[i];
  return TNumberText::Tick(tick.Value, tick.Exponent, tick.Scientific);
}

void TTickSet::Add(const TTick& tick) {
  if (FCount < kMaxTicks) FTicks[static_cast<size_t>(FCount++)] = tick;
}

long double TNiceStep::Value() const { return Scaled(Mantissa, Exponent); }

TNiceStep TNiceStep::Next() const {
  if (Mantissa == 1) return {2, Exponent};
  if (Mantissa == 2) return {5, Exponent};
  return {1, Exponent + 1};
}

TNiceStep TNiceStep::AtLeast(long double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return {};
  TNiceStep step{1, static_cast<int>(std::floor(std::log10(raw)))};
  // log10 may round either way at an exact power: step back once, then up to the first fit.
  step.Exponent -= 1;
  while (step.Value() < raw * (1 - kTolerance)) step = step.Next();
  return step;
}

TTickSet LinearTicks(long double lo, long double hi, TNiceStep step) {
  TTickSet ticks;
  const long double size = step.Value();
  if (!(lo <= hi) || !(size > 0) || !std::isfinite(size)) return ticks;
  const long double first = std::ceil(lo / size - kTolerance);
  const long double last = std::floor(hi / size + kTolerance);
  // Beyond 2^62 steps from zero, counting by one would no longer move (and the range is
  // narrower than the values' precision anyway).
  if (!(last - first < kMaxTicks) || !(std::fabs(first) < 0x1p62L) || !(std::fabs(last) < 0x1p62L)) return ticks;
  long double largest = 0;
  for (long double i = first; i <= last; ++i)
    largest = std::fmax(largest, std::fabs(Scaled(i * step.Mantissa, step.Exponent)));
  const bool scientific = largest >= 1e6L || (largest > 0 && largest < 1e-4L);
  for (long double i = first; i <= last; ++i) {
    ticks.Add({Scaled(i * step.Mantissa, step.Exponent), step.Exponent, scientific});
  }
  return ticks;
}

TTickSet LogTicks(long double lo, long double hi, int level) {
  TTickSet ticks;
  if (!(lo > 0) || !(lo <= hi) || !std::isfinite(hi) || level < 0 || level > kLastLogLevel) return ticks;
  const int first = static_cast<int>(std::floor(std::log10(lo)));
  const int last = static_cast<int>(std::ceil(std::log10(hi)));
  const int stride = level == 0 ? 1 : kDecadeStrides[level - 1];
  static constexpr int kAllMantissas[] = {1, 2, 5};
  const int mantissas = level == 0 ? 3 : 1;
  int count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = first; k <= last; ++k) {
      if (k % stride != 0) continue;
      for (int j = 0; j < mantissas; ++j) {
        const long double value = Scaled(kAllMantissas[j], k);
        if (value < lo * (1 - kTolerance) || value > hi * (1 + kTolerance)) continue;
        if (pass == 0) {
          ++count;
        } else {
          ticks.Add({value, k, k >= 6 || k <= -5});
        }
      }
    }
    if (count > kMaxTicks) return ticks;
  }
  return ticks;
}
