#pragma once
// Variance-based sensitivity indices from the values of Saltelli's scheme (saltelli_design.h),
// on plain arrays: `values` holds, for each base sample in turn, its runs' values in the design's
// order (A, AB^1 .. AB^d, [BA^1 .. BA^d,] B), so n * RunsPerSample values. With Var the
// population variance of the union of f(A) and f(B):
//   first order  S1_i = mean(f(B) (f(AB^i) - f(A))) / Var            (Saltelli et al. 2010)
//   total        ST_i = mean((f(A) - f(AB^i))^2) / 2 / Var            (Jansen 1999)
//   second order S2_ik = mean(f(BA^i) f(AB^k) - f(A) f(B)) / Var - S1_i - S1_k, i < k
//                                                                     (Saltelli 2002)
// as SALib computes them, on the values centred on their mean (which leaves the indices'
// expectations as they are and makes S1 and S2 much less noisy for a metric far from 0). The
// intervals come from the bootstrap over base samples: each
// resample draws n base samples with replacement and computes every index from them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "bootstrap.h"

struct TSobolIndices {
  uint64_t Samples = 0;  // the base samples the indices are computed from
  double Variance = 0;   // 0 when the values do not vary: then every index is NaN
  std::vector<TEstimate> First, Total;  // one per axis
  std::vector<TEstimate> Second;        // one per pair of SecondOrderPairs; empty without
};

// The pairs (i, k), i < k, in the order of TSobolIndices::Second: (0,1), (0,2) .. (1,2) ...
std::vector<std::pair<size_t, size_t>> SecondOrderPairs(size_t axes);

TSobolIndices SobolIndices(std::span<const double> values, size_t axes, bool secondOrder,
                           const TBootstrapOptions& bootstrap);
