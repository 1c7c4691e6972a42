/*
 * Turns the runs of trajectories into one effect per axis and then into summary measures.
 * ElementaryEffects works out from the points alone which axis each run moved, and refuses input
 * that breaks the one-move-per-axis pattern. MorrisEffects reads the same layout, with the effect
 * of an axis at r * axes + axis, and resamples whole trajectories for the intervals of MuStar.
 */
#include "morris_effects.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

bool ElementaryEffects(std::span<const double> values, std::span<const double> points, size_t axes,
                       std::vector<double>& effects, std::string& error) {
  const size_t runs = axes + 1;
  const size_t trajectories = values.size() / runs;
  effects.assign(trajectories * axes, kNaN);
  for (size_t r = 0; r < trajectories; ++r) {
    std::vector<bool> moved(axes, false);
    for (size_t k = 1; k < runs; ++k) {
      const double* before = &points[(r * runs + k - 1) * axes];
      const double* after = &points[(r * runs + k) * axes];
      // The value `axes` stands for no axis found yet.
      size_t axis = axes;
      for (size_t i = 0; i < axes; ++i) {
        // The comparison is exact, so an unmoved coordinate must be the identical double in both
        // runs; PointInto ensures this by dividing the same level by the same number.
        if (before[i] == after[i]) continue;
        if (axis != axes) {
          error = "trajectory " + std::to_string(r) + ": its runs " + std::to_string(k - 1) + " and " +
                  std::to_string(k) + " differ in more than one axis";
          return false;
        }
        axis = i;
      }
      if (axis == axes) {
        error = "trajectory " + std::to_string(r) + ": its runs " + std::to_string(k - 1) + " and " +
                std::to_string(k) + " differ in no axis";
        return false;
      }
      // There are as many moves as axes, so refusing a repeat also proves that every axis moved
      // and that no NaN from the assign is left in the trajectory.
      if (moved[axis]) {
        error = "trajectory " + std::to_string(r) + ": axis " + std::to_string(axis + 1) + " moves twice";
        return false;
      }
      moved[axis] = true;
      const double delta = after[axis] - before[axis];
      // The signed delta keeps the slope's sign: a step from 2/3 down to 0 that takes the value
      // from 5 to 4 gives -1 / (-2/3) = 1.5.
      effects[r * axes + axis] = (values[r * runs + k] - values[r * runs + k - 1]) / delta;
    }
  }
  return true;
}

namespace {

// The mean of |EE| of `axis` over the trajectories `draws`.
double MeanAbsolute(std::span<const double> effects, size_t axes, size_t axis, const std::vector<uint32_t>& draws) {
  double sum = 0;
  for (uint32_t r : draws) sum += std::fabs(effects[r * axes + axis]);
  return sum / static_cast<double>(draws.size());
}

}  // namespace

TMorrisEffects MorrisEffects(std::span<const double> effects, size_t axes, const TBootstrapOptions& bootstrap) {
  TMorrisEffects result;
  const uint64_t n = axes == 0 ? 0 : effects.size() / axes;
  result.Trajectories = n;
  result.Mu.assign(axes, kNaN);
  result.Sigma.assign(axes, kNaN);
  result.MuStar.assign(axes, TEstimate{});
  if (n == 0) return result;
  const auto count = static_cast<double>(n);
  // Listing each trajectory once lets MeanAbsolute compute the plain estimate just as it does the
  // resampled ones.
  std::vector<uint32_t> all(n);
  for (uint64_t r = 0; r < n; ++r) all[r] = static_cast<uint32_t>(r);
  for (size_t i = 0; i < axes; ++i) {
    double sum = 0;
    for (uint64_t r = 0; r < n; ++r) sum += effects[r * axes + i];
    const double mu = sum / count;
    result.Mu[i] = mu;
    if (n > 1) {
      double squares = 0;
      for (uint64_t r = 0; r < n; ++r) squares += (effects[r * axes + i] - mu) * (effects[r * axes + i] - mu);
      result.Sigma[i] = std::sqrt(squares / (count - 1));
    }
    result.MuStar[i].Value = MeanAbsolute(effects, axes, i, all);
  }
  if (bootstrap.Resamples == 0) return result;
  std::vector<std::vector<double>> spread(axes, std::vector<double>(bootstrap.Resamples));
  TResampler resampler(n, bootstrap.Seed);
  std::vector<uint32_t> draws;
  for (uint64_t b = 0; b < bootstrap.Resamples; ++b) {
    // One draw serves all axes, so a trajectory's effects stay together within a resample.
    resampler.Next(draws);
    for (size_t i = 0; i < axes; ++i) spread[i][b] = MeanAbsolute(effects, axes, i, draws);
  }
  for (size_t i = 0; i < axes; ++i) PercentileInterval(spread[i], bootstrap.Confidence, result.MuStar[i]);
  return result;
}
