#pragma once
// What the chart benchmarks paint: the chart box at the window's design size and a history that
// looks like a run (slow swings within the box, a course near 90 degrees).

#include <cmath>
#include <cstddef>

#include "samples.h"

inline constexpr int kChartBoxWidth = 1236;
inline constexpr int kChartBoxHeight = 395;

inline TDScol RunLikeHistory(size_t count) {
  TDScol samples;
  for (size_t k = 0; k < count; ++k) {
    const Extended t = static_cast<Extended>(k) / 10;
    TDS& s = samples.Add();
    s.VaneRot = 20 * std::sin(t * 0.3L);
    s.ServoRot = 15 * std::sin(t * 0.5L);
    s.RudderRot = -10 * std::sin(t * 0.3L);
    s.Course = 90 + 30 * std::sin(t * 0.1L);
    s.Heel = 10 * std::cos(t * 0.2L);
  }
  return samples;
}
