#include "oat_effects.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The larger |EE| of an axis; -1 when it has none, so that it ranks last.
double Size(const TOatEffect& e) {
  double size = -1;
  if (!std::isnan(e.Minus)) size = std::fabs(e.Minus);
  if (!std::isnan(e.Plus)) size = std::max(size, std::fabs(e.Plus));
  return size;
}

}  // namespace

std::vector<TOatEffect> OatEffects(double base, std::span<const double> minus, std::span<const double> plus,
                                   std::span<const double> stepMinus, std::span<const double> stepPlus) {
  std::vector<TOatEffect> effects(minus.size());
  for (size_t i = 0; i < effects.size(); ++i) {
    effects[i].Minus = (minus[i] - base) / stepMinus[i];
    effects[i].Plus = (plus[i] - base) / stepPlus[i];
  }
  std::vector<size_t> order(effects.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Equal sizes keep the axes' order, so the ranking is the same everywhere.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return Size(effects[a]) > Size(effects[b]); });
  for (size_t r = 0; r < order.size(); ++r) effects[order[r]].Rank = r + 1;
  return effects;
}
