#include "plot_hit.h"

#include <algorithm>

namespace {

// The distance of (x, y) from the nearest pixel of the box, squared; 0 inside.
long long SquaredDistance(const TBox& box, int x, int y) {
  const long long dx = x < box.Left ? box.Left - x : x >= box.Right ? x - (box.Right - 1) : 0;
  const long long dy = y < box.Top ? box.Top - y : y >= box.Bottom ? y - (box.Bottom - 1) : 0;
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<uint64_t> RunAt(std::span<const TPlotHit> hits, int x, int y) {
  constexpr long long kFarthest = static_cast<long long>(kHitSlack) * kHitSlack;
  std::optional<uint64_t> best;
  long long best_distance = kFarthest + 1;
  for (const TPlotHit& hit : hits) {
    if (hit.Box.Empty() || hit.Run == kNoRun) continue;
    const long long d = SquaredDistance(hit.Box, x, y);
    // "<=": a later hit lies on top of an earlier one at the same distance.
    if (d <= best_distance && d <= kFarthest) {
      best = hit.Run;
      best_distance = d;
    }
  }
  return best;
}
