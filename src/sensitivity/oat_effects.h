#pragma once
// The elementary effects of a one-at-a-time study: each axis moved alone from the base run to
// -P % and to +P % of its initial value. The effect of a move is the change of the metric over
// the relative step actually typed, EE = (f(x) - f(x0)) / ((x - x0) / x0): the change a 100 %
// step would make at that slope, in the metric's unit, comparable across axes whatever their
// units. The ranking orders the axes by the larger of their two |EE|, the largest first.

#include <cstddef>
#include <span>
#include <vector>

struct TOatEffect {
  double Minus = 0, Plus = 0;  // EE at -P and +P; NaN when that run or the base has no value
  size_t Rank = 0;             // from 1; the axes whose effects are both NaN come last
};

// `base` the base run's value; per axis its values at -P and +P and the relative steps typed.
std::vector<TOatEffect> OatEffects(double base, std::span<const double> minus, std::span<const double> plus,
                                   std::span<const double> stepMinus, std::span<const double> stepPlus);
