/*
 * Draws seeded resamples of indices and reduces the values computed from them to an interval. A
 * caller alternates Next with its own estimate, then passes all the values to PercentileInterval
 * once.
 */
#include "bootstrap.h"

#include <algorithm>
#include <cmath>

#include "split_mix.h"

TResampler::TResampler(uint64_t n, uint64_t seed) : FCount(n), FState(TSplitMix64::Mix(seed ^ 0x626F6F74ull)) {}

void TResampler::Next(std::vector<uint32_t>& items) {
  TSplitMix64 random(FState);
  items.resize(FCount);
  for (uint32_t& item : items) item = static_cast<uint32_t>(random.Below(FCount));
  // The next call starts from this further output, so successive resamples differ while the whole
  // sequence stays fixed by the seed.
  FState = random.Next();
}

namespace {

// The q-quantile of sorted values, as NumPy's default (linear) computes it.
double Quantile(const std::vector<double>& sorted, double q) {
  // With 1000 values and q = 0.025 the position is 24.975, which lies 97.5 % of the way from
  // sorted[24] to sorted[25].
  const double position = q * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<size_t>(std::floor(position));
  const size_t above = std::min(below + 1, sorted.size() - 1);
  const double fraction = position - static_cast<double>(below);
  return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

}  // namespace

void PercentileInterval(std::vector<double>& values, double confidence, TEstimate& estimate) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  estimate.Low = Quantile(values, (1 - confidence) / 2);
  estimate.High = Quantile(values, (1 + confidence) / 2);
}
