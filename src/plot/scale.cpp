/*
 * Gathers the values an axis must show into a range, then widens it into a scale whose ends are
 * kept both as values and transformed, so that padding and Fraction work evenly in decades on a
 * log scale.
 */
#include "scale.h"

#include <cmath>

void TRange::Add(long double value) {
  if (!std::isfinite(value) || (FLog && !(value > 0))) return;
  if (Empty()) {
    FMin = FMax = value;
    return;
  }
  if (value < FMin) FMin = value;
  if (value > FMax) FMax = value;
}

void TRange::Add(const TRange& other) {
  // An empty range holds the placeholders 1 and 0, which would otherwise be added as values.
  if (other.Empty()) return;
  Add(other.FMin);
  Add(other.FMax);
}

TScale::TScale(const TRange& range, long double pad) : FLog(range.Log()) {
  long double a, b;
  if (range.Empty()) {
    a = 0;  // 0..1, or one decade from 1 on a log scale
    b = 1;
  } else if (FLog) {
    a = std::log10(range.Min());
    b = std::log10(range.Max());
  } else {
    a = range.Min();
    b = range.Max();
  }
  // A span too small against the values' size to give distinct tick labels is a single value.
  const long double size = std::fmax(std::fabs(a), std::fabs(b));
  if (!(b - a > size * 1e-12L)) {
    const long double middle = a / 2 + b / 2;
    // A lone 100 becomes 95..105 and a lone 0 becomes -0.5..0.5; on a log scale it is half a
    // decade each way.
    const long double half = FLog ? 0.5L : std::fmax(std::fabs(middle) * 0.05L, 0.5L);
    a = middle - half;
    b = middle + half;
  } else {
    const long double span = b - a;
    a -= span * pad;
    b += span * pad;
  }
  FA = a;
  FB = b;
  FLo = FLog ? std::pow(10.0L, a) : a;
  FHi = FLog ? std::pow(10.0L, b) : b;
}

long double TScale::Fraction(long double value) const {
  if (!std::isfinite(value)) return NAN;
  if (FLog) {
    if (!(value > 0)) return NAN;
    return (std::log10(value) - FA) / (FB - FA);
  }
  return (value - FA) / (FB - FA);
}
