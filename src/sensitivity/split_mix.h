#pragma once
// The program's own random numbers: SplitMix64, written out here so that a seed gives the same
// draws on every platform and with every standard library (the distributions of <random> are
// not specified to the bit). The Latin hypercube, the Morris trajectories, the scrambling of
// the Sobol points and the bootstrap all draw from it.

#include <cstdint>

class TSplitMix64 {
 public:
  explicit TSplitMix64(uint64_t seed) : FState(seed) {}

  uint64_t Next() {
    FState += 0x9E3779B97F4A7C15ull;
    return Mix(FState);
  }
  // Uniform in 0..n-1 for n >= 1, without bias: draws that fall into the incomplete last block
  // of n are drawn again.
  uint64_t Below(uint64_t n) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x = Next();
    while (x >= limit) x = Next();
    return x % n;
  }
  // Uniform in [0, 1) on the grid of 2^-53.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t FState;
};
