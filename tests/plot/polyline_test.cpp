// The polyline of a dense trace: points that fall into one pixel column are drawn as that
// column's span from their lowest to their highest, so a trace of many samples a column shows
// each column's whole excursion, whatever order the points come in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "polyline.h"
#include "recording_canvas.h"

namespace {

// The rows each column's vertical lines cover (a line leaves out its end point).
std::map<int, std::vector<bool>> VerticalCoverage(const RecordingCanvas& canvas, int height) {
  std::map<int, std::vector<bool>> covered;
  for (const TDrawCall& l : canvas.CallsOf(TDrawKind::LineTo)) {
    if (l.X1 != l.X2) continue;
    std::vector<bool>& rows = covered.try_emplace(l.X1, static_cast<size_t>(height), false).first->second;
    const int from = std::min(l.Y1, l.Y2 + (l.Y2 < l.Y1 ? 1 : 0));
    const int to = std::max(l.Y2 - (l.Y2 > l.Y1 ? 1 : 0), l.Y1);
    for (int y = std::max(from, 0); y <= to && y < height; ++y) rows[static_cast<size_t>(y)] = true;
  }
  return covered;
}

TEST(Polyline, ADenseColumnIsDrawnFromItsLowestToItsHighestPoint) {
  constexpr int kWidth = 60, kHeight = 300;
  RecordingCanvas canvas(kWidth, kHeight);
  // Thirty points in each column from 10 to 49, at whole rows drawn at random from 20 to 279,
  // the extremes anywhere in the column's order.
  std::map<int, std::pair<int, int>> extremes;
  uint64_t state = 12345;
  {
    TPolyline line(canvas, TBox{0, 0, kWidth, kHeight});
    for (int column = 10; column < 50; ++column) {
      for (int k = 0; k < 30; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int y = 20 + static_cast<int>((state >> 33) % 260);
        line.Add(column + (k + 0.5L) / 30, y);
        auto [it, fresh] = extremes.try_emplace(column, y, y);
        it->second.first = std::min(it->second.first, y);
        it->second.second = std::max(it->second.second, y);
      }
    }
  }
  const std::map<int, std::vector<bool>> covered = VerticalCoverage(canvas, kHeight);
  for (const auto& [column, range] : extremes) {
    SCOPED_TRACE("column " + std::to_string(column) + ", " + std::to_string(range.first) + " to " +
                 std::to_string(range.second));
    const auto it = covered.find(column);
    ASSERT_NE(it, covered.end());
    for (int y = range.first; y <= range.second; ++y) {
      ASSERT_TRUE(it->second[static_cast<size_t>(y)]) << "row " << y << " is not drawn";
    }
  }
}

}  // namespace
