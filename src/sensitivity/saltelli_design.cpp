/*
 * Maps a flat run number to its base sample, role and axis and back, and builds the run's
 * coordinates from one Sobol point. PointInto relies on RunAt, and RunOf inverts it, so the two
 * must keep the same order.
 */
#include "saltelli_design.h"

#include <vector>

TSaltelliDesign::TSaltelliDesign(size_t axes, uint64_t samples, bool secondOrder, uint64_t seed)
    : FAxes(axes), FSamples(samples), FSecondOrder(secondOrder), FSobol(2 * axes, seed) {}

TSaltelliRun TSaltelliDesign::RunAt(uint64_t run) const {
  const uint64_t per = RunsPerSample();
  const uint64_t k = run % per;
  // With 3 axes and second order, per is 8: run 13 is sample 1, k = 5, so BA with axis 1, and
  // RunOf returns 8 + 1 + 3 + 1 = 13.
  TSaltelliRun what;
  what.Sample = run / per;
  if (k == 0) {
    what.Role = TSaltelliRole::A;
  } else if (k == per - 1) {
    // Tested before the BA fallback: without second order, k = FAxes + 1 would otherwise become BA
    // with axis 0.
    what.Role = TSaltelliRole::B;
  } else if (k <= FAxes) {
    what.Role = TSaltelliRole::AB;
    what.Axis = static_cast<size_t>(k - 1);
  } else {
    what.Role = TSaltelliRole::BA;
    what.Axis = static_cast<size_t>(k - 1 - FAxes);
  }
  return what;
}

uint64_t TSaltelliDesign::RunOf(const TSaltelliRun& what) const {
  const uint64_t base = what.Sample * RunsPerSample();
  switch (what.Role) {
    case TSaltelliRole::A: return base;
    case TSaltelliRole::AB: return base + 1 + what.Axis;
    case TSaltelliRole::BA: return base + 1 + FAxes + what.Axis;
    case TSaltelliRole::B: return base + RunsPerSample() - 1;
  }
  return base;
}

void TSaltelliDesign::PointInto(uint64_t run, std::span<double> point) const {
  const TSaltelliRun what = RunAt(run);
  std::vector<double> ab(2 * FAxes);
  FSobol.PointInto(what.Sample, ab);
  const bool fromB = what.Role == TSaltelliRole::B || what.Role == TSaltelliRole::BA;
  for (size_t i = 0; i < FAxes; ++i) {
    bool b = fromB;
    // With 3 axes, AB with axis 1 reads ab[0], ab[4], ab[2].
    if ((what.Role == TSaltelliRole::AB || what.Role == TSaltelliRole::BA) && i == what.Axis) b = !b;
    point[i] = ab[b ? FAxes + i : i];
  }
}
