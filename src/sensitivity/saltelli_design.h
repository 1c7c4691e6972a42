#pragma once
// Saltelli's scheme for variance-based sensitivity indices, in the unit cube. N base samples,
// each a point of a scrambled Sobol sequence of dimension 2d: A is its first d coordinates, B
// its last d, AB_i is A with coordinate i taken from B, and BA_i (for second-order indices) B
// with coordinate i taken from A. The runs go in SALib's order: for base sample j, A_j, then
// AB_j^1 .. AB_j^d, then (second order) BA_j^1 .. BA_j^d, then B_j; so run j * P + k, with P
// = d + 2 (2d + 2 with second order) runs per base sample.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sobol_sequence.h"

enum class TSaltelliRole { A, AB, BA, B };

struct TSaltelliRun {
  uint64_t Sample = 0;  // the base sample j
  TSaltelliRole Role = TSaltelliRole::A;
  size_t Axis = 0;  // for AB and BA: the coordinate i taken from the other matrix
};

class TSaltelliDesign {
 public:
  // 1 <= axes <= kMaxSobolDimension / 2, samples >= 1 (a power of two keeps the Sobol points
  // balanced; the study file asks for one).
  TSaltelliDesign(size_t axes, uint64_t samples, bool secondOrder, uint64_t seed);

  size_t Axes() const { return FAxes; }
  uint64_t Samples() const { return FSamples; }
  bool SecondOrder() const { return FSecondOrder; }
  uint64_t RunsPerSample() const { return RunsPerSample(FAxes, FSecondOrder); }
  uint64_t Count() const { return FSamples * RunsPerSample(); }

  static uint64_t RunsPerSample(size_t axes, bool secondOrder) { return (secondOrder ? 2 * axes : axes) + 2; }

  // What run `run` (< Count()) is, and the run that is a given sample's role.
  TSaltelliRun RunAt(uint64_t run) const;
  uint64_t RunOf(const TSaltelliRun& what) const;

  // The unit coordinates of run `run`, one per axis, into `point` (Axes() values).
  void PointInto(uint64_t run, std::span<double> point) const;

 private:
  size_t FAxes;
  uint64_t FSamples;
  bool FSecondOrder;
  TScrambledSobol FSobol;
};
