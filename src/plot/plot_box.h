#pragma once
// A rectangle of pixels, left..right-1 by top..bottom-1, and the rounding of real positions to
// pixels inside one: every coordinate a plot hands its canvas goes through here or is made of
// a box's edges.

#include <algorithm>
#include <cmath>

struct TBox {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(long double x, long double y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// The nearest whole pixel to `position` within lo..hi; lo for a position that is not a number.
inline int PixelWithin(long double position, int lo, int hi) {
  if (!(position >= lo)) return lo;
  if (position >= hi) return hi;
  return static_cast<int>(std::lround(position));
}
