#pragma once
// Where a value lies along a numeric axis: linear or logarithmic, over a range taken from the
// values drawn. Computed in extended precision so that a range spanning the whole double range
// (-1e308..1e308) keeps a finite span.

#include "plot_types.h"

// The values an axis has to show: the smallest and largest of those it can place.
class TRange {
 public:
  explicit TRange(bool log = false) : FLog(log) {}
  // Takes a finite value (a positive one on a log axis); others are ignored.
  void Add(long double value);
  void Add(const TRange& other);
  bool Empty() const { return !(FMin <= FMax); }
  bool Log() const { return FLog; }
  long double Min() const { return FMin; }
  long double Max() const { return FMax; }

 private:
  bool FLog;
  long double FMin = 1, FMax = 0;  // empty
};

class TScale {
 public:
  TScale() = default;
  // Over the range, widened by `pad` of its span at each end (of its span in decades on a log
  // scale). A range of one value (or none) is widened around it so that ticks can be drawn.
  TScale(const TRange& range, long double pad);

  bool Log() const { return FLog; }
  long double Lo() const { return FLo; }
  long double Hi() const { return FHi; }
  // 0 at Lo, 1 at Hi; NaN for a value the scale cannot place (not finite, or not positive on
  // a log scale).
  long double Fraction(long double value) const;

 private:
  bool FLog = false;
  long double FLo = 0, FHi = 1;  // in values
  long double FA = 0, FB = 1;    // Lo and Hi transformed (log10 on a log scale)
};

// A scale laid along pixels: Lo at `from`, Hi at `to` (to < from for an upward y axis).
struct TAxisMap {
  TScale Scale;
  int From = 0, To = 1;
  // The pixel position as a real number; NaN for a value the scale cannot place.
  long double Pixel(long double value) const { return From + Scale.Fraction(value) * (To - From); }
};
