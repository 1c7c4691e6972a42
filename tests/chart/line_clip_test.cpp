// The line clipping every canvas uses: a segment inside its box stays as it is, one that
// crosses an edge is cut there, one outside is left out, whichever way it runs and however far
// off its ends lie.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>

#include "line_clip.h"

namespace {

TEST(ClipSegment, CutsASegmentToItsPartInsideTheBox) {
  const TClipBox box{-10, -10, 110, 60};
  struct TRow {
    long double Ax, Ay, Bx, By;
    bool Kept;
    long double Cx, Cy, Dx, Dy;  // the ends once clipped
    const char* Why;
  };
  constexpr long double kMin = INT_MIN, kMax = INT_MAX;
  const std::array<TRow, 12> rows{{
      {0, 0, 100, 50, true, 0, 0, 100, 50, "inside: unchanged"},
      {-30, 20, 130, 20, true, -10, 20, 110, 20, "across both sides"},
      {130, 20, -30, 20, true, 110, 20, -10, 20, "the other way: each end stays the end it was"},
      {50, -100, 50, 100, true, 50, -10, 50, 60, "across the top and the bottom"},
      {-30, -30, 90, 90, true, -10, -10, 60, 60, "a diagonal through two corners"},
      {20, 30, 220, 30, true, 20, 30, 110, 30, "one end inside"},
      {-10, 0, -10, 50, true, -10, 0, -10, 50, "on an edge: edges belong to the box"},
      {5, 5, 5, 5, true, 5, 5, 5, 5, "a point inside"},
      {200, 5, 200, 5, false, 0, 0, 0, 0, "a point outside"},
      {200, 0, 300, 50, false, 0, 0, 0, 0, "wholly right of the box"},
      {-40, 10, 10, -40, false, 0, 0, 0, 0, "passing the corner on the outside"},
      {kMin, kMin, kMax, kMax, true, -10, -10, 60, 60, "corner to corner of the int range"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    long double ax = row.Ax, ay = row.Ay, bx = row.Bx, by = row.By;
    ASSERT_EQ(ClipSegment(ax, ay, bx, by, box), row.Kept);
    if (!row.Kept) continue;
    // Exact but for the far-off row, whose ends come from quotients of 32-bit distances.
    const auto near = [](long double value, long double expected) { return std::fabs(value - expected) < 1e-9L; };
    EXPECT_TRUE(near(ax, row.Cx) && near(ay, row.Cy) && near(bx, row.Dx) && near(by, row.Dy))
        << static_cast<double>(ax) << "," << static_cast<double>(ay) << " - " << static_cast<double>(bx) << ","
        << static_cast<double>(by);
  }
}

}  // namespace
