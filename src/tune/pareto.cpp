#include "pareto.h"

#include <algorithm>
#include <cmath>

bool Dominates(std::span<const double> a, std::span<const double> b) {
  bool better = false;
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] > b[k]) return false;
    if (a[k] < b[k]) better = true;
  }
  return better;
}

std::vector<size_t> NonDominated(std::span<const std::vector<double>> points) {
  // Sorted by the objectives in order, a point can be dominated only by one before it.
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return points[a] < points[b]; });
  std::vector<size_t> front;
  for (size_t i : order) {
    const bool dominated =
        std::any_of(front.begin(), front.end(), [&](size_t f) { return Dominates(points[f], points[i]); });
    if (!dominated) front.push_back(i);
  }
  std::sort(front.begin(), front.end());
  return front;
}

std::optional<size_t> Knee(std::span<const std::vector<double>> points, std::span<const size_t> front) {
  if (front.empty()) return std::nullopt;
  // The two ends: the best in the first objective and the best in the second (first of equals).
  size_t a = front[0], b = front[0];
  for (size_t i : front) {
    if (points[i][0] < points[a][0] || (points[i][0] == points[a][0] && points[i][1] < points[a][1])) a = i;
    if (points[i][1] < points[b][1] || (points[i][1] == points[b][1] && points[i][0] < points[b][0])) b = i;
  }
  const double range0 = points[b][0] - points[a][0], range1 = points[a][1] - points[b][1];
  if (!(range0 > 0) || !(range1 > 0)) return front[0];
  // In scaled objectives the ends are (0, 1) and (1, 0): the distance from that line is
  // proportional to 1 - x - y for a point below it.
  size_t knee = front[0];
  double farthest = -1;
  for (size_t i : front) {
    const double x = (points[i][0] - points[a][0]) / range0;
    const double y = (points[i][1] - points[b][1]) / range1;
    const double distance = std::fabs(1.0 - x - y);
    if (distance > farthest) {
      farthest = distance;
      knee = i;
    }
  }
  return knee;
}
