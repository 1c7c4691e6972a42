#pragma once
// The non-dominated set of points of several objectives, all minimised, and the knee of a
// front of two. On plain numbers.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// Whether a is at least as good as b in every objective and better in one.
bool Dominates(std::span<const double> a, std::span<const double> b);

// The indices of the points no other point dominates, increasing. Equal points dominate no one:
// all of them are on the front.
std::vector<size_t> NonDominated(std::span<const std::vector<double>> points);

// The knee of a front of two objectives (`front` indices into `points`): the point farthest from
// the line through the front's two ends, each objective scaled to the front's range; the first
// of equals in `front` order wins, and a front of one or two points has its first point as the
// knee (none lies off the line). nullopt for an empty front.
std::optional<size_t> Knee(std::span<const std::vector<double>> points, std::span<const size_t> front);
