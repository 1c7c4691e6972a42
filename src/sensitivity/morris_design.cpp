/*
 * Computes any run of the design on demand from the seed, storing no points. A run number splits
 * into a trajectory and a step within it; Trajectory redraws the order, starts and directions, and
 * LevelsInto replays the moves up to that step.
 */
#include "morris_design.h"

#include <numeric>
#include <utility>

#include "split_mix.h"

TMorrisDesign::TMorrisDesign(size_t axes, uint64_t trajectories, unsigned levels, uint64_t seed)
    : FAxes(axes), FTrajectories(trajectories), FLevels(levels), FSeed(TSplitMix64::Mix(seed ^ 0x6D6F72726973ull)) {}

TMorrisDesign::TTrajectory TMorrisDesign::Trajectory(uint64_t r) const {
  constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  TSplitMix64 random(TSplitMix64::Mix(FSeed + r * kGolden));
  TTrajectory t;
  t.Order.resize(FAxes);
  std::iota(t.Order.begin(), t.Order.end(), size_t{0});
  // A Fisher-Yates shuffle. The draws here and below share one generator, so changing their order
  // changes the design of every seed.
  for (size_t k = FAxes; k-- > 1;) std::swap(t.Order[k], t.Order[random.Below(k + 1)]);
  const unsigned half = FLevels / 2;
  for (size_t i = 0; i < FAxes; ++i) {
    const auto low = static_cast<unsigned>(random.Below(half));
    const bool up = random.Below(2) == 0;
    // With 4 levels, half is 2: an upward axis goes from 0 or 1 to 2 or 3, a downward one the
    // other way, so no move leaves the grid.
    t.Start.push_back(up ? low : low + half);
    t.Up.push_back(up);
  }
  return t;
}

void TMorrisDesign::LevelsInto(uint64_t run, std::span<unsigned> levels) const {
  const uint64_t r = run / (FAxes + 1);
  // With 3 axes, run 7 is step 3 of trajectory 1.
  const auto step = static_cast<size_t>(run % (FAxes + 1));
  const TTrajectory t = Trajectory(r);
  const unsigned half = FLevels / 2;
  for (size_t i = 0; i < FAxes; ++i) levels[i] = t.Start[i];
  for (size_t k = 0; k < step; ++k) {
    const size_t axis = t.Order[k];
    levels[axis] = t.Up[axis] ? t.Start[axis] + half : t.Start[axis] - half;
  }
}

void TMorrisDesign::PointInto(uint64_t run, std::span<double> point) const {
  std::vector<unsigned> levels(FAxes);
  LevelsInto(run, levels);
  for (size_t i = 0; i < FAxes; ++i) point[i] = static_cast<double>(levels[i]) / (FLevels - 1);
}

size_t TMorrisDesign::MovedAxis(uint64_t run) const {
  const auto step = static_cast<size_t>(run % (FAxes + 1));
  return step == 0 ? 0 : Trajectory(run / (FAxes + 1)).Order[step - 1];
}
