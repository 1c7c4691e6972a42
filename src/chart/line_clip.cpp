/*
 * Narrows the parameter range t0..t1 against the four edges in turn; the end points change only
 * when a part remains.
 */
#include "line_clip.h"

#include <algorithm>

bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by, const TClipBox& box) {
  const long double dx = bx - ax, dy = by - ay;
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {ax - box.Left, box.Right - ax, ay - box.Top, box.Bottom - ay};
  long double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // From x = -10 to 10 with Left = 0, q/p = -10/-20, so t0 becomes 0.5.
    const long double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // bx and by still need the old ax and ay, so the new start waits here.
  const long double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
  bx = ax + t1 * dx;
  by = ay + t1 * dy;
  ax = x0;
  ay = y0;
  return true;
}
