#pragma once
// Morris' screening measures from the runs of trajectories (morris_design.h), on plain arrays.
// The elementary effect of axis i in a trajectory is EE = (f(x + delta e_i) - f(x)) / delta, with
// its sign, delta the step between the two runs' points in the unit cube (negative for a step
// down). Per axis over the trajectories: mu, the mean of EE; mu*, the mean of |EE| (Campolongo
// et al. 2007), with a bootstrap interval over trajectories; sigma, the standard deviation of EE
// (n - 1 in the denominator; NaN for one trajectory).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bootstrap.h"

// The elementary effects of whole trajectories: `values` holds axes + 1 values per trajectory,
// `points` the unit coordinates of the same runs (axes per run). Consecutive runs must differ
// in exactly one axis and each axis must move once per trajectory. Fills `effects` with one
// effect per axis per trajectory, trajectory-major; false with the trajectory (from 0) and what
// is wrong in `error` otherwise.
bool ElementaryEffects(std::span<const double> values, std::span<const double> points, size_t axes,
                       std::vector<double>& effects, std::string& error);

struct TMorrisEffects {
  uint64_t Trajectories = 0;
  std::vector<double> Mu, Sigma;  // one per axis
  std::vector<TEstimate> MuStar;  // one per axis
};

// The measures of `effects` (ElementaryEffects' layout).
TMorrisEffects MorrisEffects(std::span<const double> effects, size_t axes, const TBootstrapOptions& bootstrap);
