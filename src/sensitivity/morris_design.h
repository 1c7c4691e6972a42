#pragma once
// Morris' elementary effects design in the unit cube: R trajectories of d + 1 points on a grid
// of L levels per axis (0, 1/(L-1), ..., 1; L even), the step Delta = L / (2 (L - 1)), that is
// L/2 grid steps. A trajectory starts at a random grid point and moves one axis at a time, in a
// random order, by +Delta or -Delta, so that consecutive points differ in one axis and every
// axis moves once. Each axis's start lies in the lower half of the levels when it moves up and
// in the upper half when it moves down, each of the L/2 starts and both directions equally
// likely, so every level is visited equally often (Morris 1991). Trajectory r draws from its own
// stream of the seed, so any run is computed without the others; the same seed gives the same
// runs on every platform.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TMorrisDesign {
 public:
  // axes >= 1, trajectories >= 1, levels even and >= 2.
  TMorrisDesign(size_t axes, uint64_t trajectories, unsigned levels, uint64_t seed);

  size_t Axes() const { return FAxes; }
  uint64_t Trajectories() const { return FTrajectories; }
  unsigned Levels() const { return FLevels; }
  uint64_t Count() const { return FTrajectories * (FAxes + 1); }
  // Delta in the unit cube.
  double Delta() const { return static_cast<double>(FLevels) / (2.0 * (FLevels - 1)); }

  // The grid level (0 .. Levels() - 1) of each axis at run `run`, into `levels` (Axes() values).
  void LevelsInto(uint64_t run, std::span<unsigned> levels) const;
  // The same as unit coordinates, level / (Levels() - 1).
  void PointInto(uint64_t run, std::span<double> point) const;
  // The axis that run `run` moved from the run before it; only for a run that is not the first
  // of its trajectory.
  size_t MovedAxis(uint64_t run) const;

 private:
  struct TTrajectory {
    std::vector<size_t> Order;      // the axes in the order they move
    std::vector<unsigned> Start;    // each axis's level at the start
    std::vector<bool> Up;           // each axis's direction
  };
  TTrajectory Trajectory(uint64_t r) const;

  size_t FAxes;
  uint64_t FTrajectories;
  unsigned FLevels;
  uint64_t FSeed;
};
