#pragma once
// Bootstrap confidence intervals: resamples of n items drawn with replacement from the
// program's own generator (so a seed gives the same intervals everywhere), and the percentile
// interval of an estimate's values over the resamples.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

struct TBootstrapOptions {
  uint64_t Resamples = 1000;  // 0: no intervals
  double Confidence = 0.95;   // the level of the intervals, inside (0, 1)
  uint64_t Seed = 0;
};

// An estimate with its interval; the interval is NaN when there were no resamples, everything
// NaN when the estimate is not defined (no variance, too few items).
struct TEstimate {
  double Value = std::numeric_limits<double>::quiet_NaN();
  double Low = std::numeric_limits<double>::quiet_NaN();
  double High = std::numeric_limits<double>::quiet_NaN();
};

// Draws the resamples one after another: each Next() fills `items` with n indices below n.
class TResampler {
 public:
  TResampler(uint64_t n, uint64_t seed);
  void Next(std::vector<uint32_t>& items);

 private:
  uint64_t FCount;
  uint64_t FState;
};

// The percentile interval at level `confidence` of `values` (the estimate over the resamples;
// reordered): the (1 - C)/2 and (1 + C)/2 quantiles, interpolated linearly between order
// statistics. NaN values (a resample without variance) are left out; none left gives NaN.
void PercentileInterval(std::vector<double>& values, double confidence, TEstimate& estimate);
