#include "sobol_indices.h"

#include <cmath>
#include <limits>

#include "saltelli_design.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The sums every index is made of, per base sample, so that a resample only adds rows. The
// values are centred on their mean first, as SALib does: the indices are ratios of centred
// moments, and the first- and second-order estimators, whose products are not centred by
// themselves, are much less noisy for a metric whose mean is far from 0 (their expectation is
// the same). Values that are all equal leave every term 0, so they show as no variance.
class TSobolTerms {
 public:
  TSobolTerms(std::span<const double> values, size_t axes, bool secondOrder)
      : FAxes(axes), FPairs(secondOrder ? SecondOrderPairs(axes) : std::vector<std::pair<size_t, size_t>>{}) {
    const uint64_t per = TSaltelliDesign::RunsPerSample(axes, secondOrder);
    FSamples = values.size() / per;
    FWidth = 4 + 2 * axes + FPairs.size();
    FTerms.resize(FSamples * FWidth);
    long double sum = 0;
    bool equal = true;
    for (double v : values) {
      sum += v;
      equal = equal && v == values[0];
    }
    const double mean = values.empty() ? 0 : equal ? values[0] : static_cast<double>(sum / values.size());
    std::vector<double> f(per);
    for (uint64_t j = 0; j < FSamples; ++j) {
      for (uint64_t k = 0; k < per; ++k) f[k] = values[j * per + k] - mean;
      const double a = f[0], b = f[per - 1];
      double* t = &FTerms[j * FWidth];
      t[0] = a;
      t[1] = b;
      t[2] = a * a;
      t[3] = b * b;
      for (size_t i = 0; i < axes; ++i) {
        const double ab = f[1 + i];
        t[4 + i] = b * (ab - a);
        t[4 + axes + i] = (a - ab) * (a - ab);
      }
      for (size_t p = 0; p < FPairs.size(); ++p) {
        const double ba = f[1 + axes + FPairs[p].first], ab = f[1 + FPairs[p].second];
        t[4 + 2 * axes + p] = ba * ab - a * b;
      }
    }
  }

  uint64_t Samples() const { return FSamples; }
  size_t Width() const { return FWidth; }

  // The sums over the base samples `draws` (every sample once when empty).
  void Sum(const std::vector<uint32_t>& draws, std::vector<double>& sums) const {
    sums.assign(FWidth, 0.0);
    auto add = [&](uint64_t j) {
      const double* t = &FTerms[j * FWidth];
      for (size_t c = 0; c < FWidth; ++c) sums[c] += t[c];
    };
    if (draws.empty()) {
      for (uint64_t j = 0; j < FSamples; ++j) add(j);
    } else {
      for (uint32_t j : draws) add(j);
    }
  }

  // The variance and the indices (S1 per axis, ST per axis, S2 per pair) from the sums of n
  // samples; false when the values do not vary.
  bool Indices(const std::vector<double>& s, double n, double& variance, std::vector<double>& out) const {
    const double mean = (s[0] + s[1]) / (2 * n);
    variance = (s[2] + s[3]) / (2 * n) - mean * mean;
    out.assign(2 * FAxes + FPairs.size(), kNaN);
    if (!(variance > 0)) {
      variance = 0;
      return false;
    }
    for (size_t i = 0; i < FAxes; ++i) {
      out[i] = s[4 + i] / n / variance;
      out[FAxes + i] = s[4 + FAxes + i] / (2 * n) / variance;
    }
    for (size_t p = 0; p < FPairs.size(); ++p) {
      out[2 * FAxes + p] = s[4 + 2 * FAxes + p] / n / variance - out[FPairs[p].first] - out[FPairs[p].second];
    }
    return true;
  }

 private:
  size_t FAxes;
  std::vector<std::pair<size_t, size_t>> FPairs;
  uint64_t FSamples = 0;
  size_t FWidth = 0;
  std::vector<double> FTerms;
};

}  // namespace

std::vector<std::pair<size_t, size_t>> SecondOrderPairs(size_t axes) {
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < axes; ++i) {
    for (size_t k = i + 1; k < axes; ++k) pairs.emplace_back(i, k);
  }
  return pairs;
}

TSobolIndices SobolIndices(std::span<const double> values, size_t axes, bool secondOrder,
                           const TBootstrapOptions& bootstrap) {
  const TSobolTerms terms(values, axes, secondOrder);
  TSobolIndices result;
  result.Samples = terms.Samples();
  result.First.resize(axes);
  result.Total.resize(axes);
  if (secondOrder) result.Second.resize(SecondOrderPairs(axes).size());
  if (result.Samples == 0) return result;
  const auto n = static_cast<double>(result.Samples);

  std::vector<double> sums, indices;
  terms.Sum({}, sums);
  if (!terms.Indices(sums, n, result.Variance, indices)) return result;
  auto estimate = [&](size_t k) -> TEstimate& {
    if (k < axes) return result.First[k];
    if (k < 2 * axes) return result.Total[k - axes];
    return result.Second[k - 2 * axes];
  };
  for (size_t k = 0; k < indices.size(); ++k) estimate(k).Value = indices[k];
  if (bootstrap.Resamples == 0) return result;

  // Every index over the resamples, index-major.
  std::vector<std::vector<double>> spread(indices.size(), std::vector<double>(bootstrap.Resamples));
  TResampler resampler(result.Samples, bootstrap.Seed);
  std::vector<uint32_t> draws;
  double variance = 0;
  for (uint64_t r = 0; r < bootstrap.Resamples; ++r) {
    resampler.Next(draws);
    terms.Sum(draws, sums);
    terms.Indices(sums, n, variance, indices);
    for (size_t k = 0; k < indices.size(); ++k) spread[k][r] = indices[k];
  }
  for (size_t k = 0; k < indices.size(); ++k) PercentileInterval(spread[k], bootstrap.Confidence, estimate(k));
  return result;
}
