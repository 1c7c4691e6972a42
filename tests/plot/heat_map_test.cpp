// The heat map: cells coloured by value from the lowest to the highest, crossed-out cells for
// faults, divergences and missing values, cells placed by value (geometric midpoints on a log
// axis), labels skipped evenly, and the colour bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "colour_map.h"
#include "heat_map.h"
#include "palette.h"
#include "plot_demo_data.h"
#include "plot_test_util.h"

namespace {

constexpr int kW = 700, kH = 450, kTextHeight = 13;

THeatAxis Axis(std::vector<std::string> labels, std::vector<double> values = {},
               TAxisScale scale = TAxisScale::Category) {
  THeatAxis axis;
  axis.Title = "axis";
  axis.Labels = std::move(labels);
  axis.Values = std::move(values);
  axis.Scale = scale;
  return axis;
}

THeatMap Map(THeatAxis x, THeatAxis y, std::vector<double> values) {
  THeatMap map;
  map.Title = "study: metric";
  map.ValueTitle = "metric (\xC2\xB0)";
  map.X = std::move(x);
  map.Y = std::move(y);
  for (double v : values) map.Cells.push_back({v, TRunState::Ok});
  return map;
}

RecordingCanvas Painted(const THeatMap& map, int w = kW, int h = kH) {
  RecordingCanvas canvas(w, h, kTextHeight);
  PaintHeatMap(canvas, map);
  return canvas;
}

// The cells' fills: the large fills inside the plot, before the colour bar (which is narrow).
std::vector<TDrawCall> CellFills(const RecordingCanvas& canvas) {
  std::vector<TDrawCall> cells;
  const std::vector<TDrawCall> fills = canvas.CallsOf(TDrawKind::FillRect);
  for (size_t i = 1; i < fills.size(); ++i) {  // the first fill is the background
    const TDrawCall& f = fills[i];
    if (f.X2 - f.X1 > 16 && f.Y2 - f.Y1 > 16) cells.push_back(f);
  }
  return cells;
}

const TDrawCall* CellAt(const std::vector<TDrawCall>& cells, double x, double y) {
  for (const TDrawCall& c : cells) {
    if (c.X1 <= x && x < c.X2 && c.Y1 <= y && y < c.Y2) return &c;
  }
  return nullptr;
}

TEST(HeatMap, CellsAreColouredFromTheLowestToTheHighestValue) {
  // Three columns by two rows; the first row is at the bottom.
  const RecordingCanvas canvas = Painted(Map(Axis({"a", "b", "c"}), Axis({"low", "high"}), {0, 1, 2, 3, 4, 10}));
  const std::vector<TDrawCall> cells = CellFills(canvas);
  ASSERT_EQ(cells.size(), 6u);
  const auto bottom_left = *std::min_element(
      cells.begin(), cells.end(), [](const TDrawCall& a, const TDrawCall& b) { return a.X1 - a.Y1 < b.X1 - b.Y1; });
  const auto top_right = *std::max_element(
      cells.begin(), cells.end(), [](const TDrawCall& a, const TDrawCall& b) { return a.X1 - a.Y1 < b.X1 - b.Y1; });
  EXPECT_EQ(bottom_left.Brush, Viridis(0));
  EXPECT_EQ(top_right.Brush, Viridis(1));
  // The value 4 (middle of the top row) at 0.4 of the range.
  const TDrawCall* four = CellAt(cells, (cells[0].X1 + top_right.X2) / 2.0, (top_right.Y1 + top_right.Y2) / 2.0);
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(four->Brush, Viridis(0.4));
  // Cells tile the plot: equal widths, no gaps.
  std::set<int> lefts;
  for (const TDrawCall& c : cells) lefts.insert(c.X1);
  ASSERT_EQ(lefts.size(), 3u);
  for (const TDrawCall& c : cells) EXPECT_NEAR(c.X2 - c.X1, cells[0].X2 - cells[0].X1, 1);
  for (const TDrawCall& c : cells) {
    if (c.X2 < top_right.X2) {
      EXPECT_NE(CellAt(cells, c.X2, c.Y1), nullptr) << "gap after " << Describe(c);
    }
  }
  for (const char* label : {"a", "b", "c", "low", "high", "metric (\xC2\xB0)"})
    EXPECT_TRUE(HasText(canvas, label)) << label;
}

TEST(HeatMap, FaultedDivergedAndEmptyCellsAreCrossedOutAndLeftOutOfTheColours) {
  THeatMap map = Map(Axis({"1", "2", "3"}), Axis({"1", "2"}), {0, 1, 2, 3, 4, 5});
  map.Cells[1] = {50, TRunState::Diverged};  // its value does not stretch the colours
  map.Cells[2] = {kNoValue, TRunState::Fault};
  map.Cells[3] = {kNoValue, TRunState::Ok};  // no value
  const RecordingCanvas canvas = Painted(map);
  const std::vector<TDrawCall> cells = CellFills(canvas);
  ASSERT_EQ(cells.size(), 6u);
  // The cells in drawing order: bottom row left to right, then the top row.
  EXPECT_EQ(cells[0].Brush, Viridis(0));
  EXPECT_EQ(cells[1].Brush, kDivergedCellFill);
  EXPECT_EQ(cells[2].Brush, kFaultCellFill);
  EXPECT_EQ(cells[3].Brush, kEmptyCellFill);
  EXPECT_EQ(cells[5].Brush, Viridis(1));  // 5 is the highest of the cells that ended well
  // Two diagonals over each crossed cell, corner to corner.
  for (size_t k : {1u, 2u, 3u}) {
    const TDrawCall& cell = cells[k];
    const TColor colour = k == 2 ? kFaultColour : kCrossColour;
    int diagonals = 0;
    for (const TDrawCall& line : LinesIn(canvas, colour)) {
      const bool down = line.X1 == cell.X1 && line.Y1 == cell.Y1 && line.X2 == cell.X2 && line.Y2 == cell.Y2;
      const bool up = line.X1 == cell.X2 - 1 && line.Y1 == cell.Y1 && line.X2 == cell.X1 - 1 && line.Y2 == cell.Y2;
      diagonals += down || up;
    }
    EXPECT_EQ(diagonals, 2) << "cell " << k;
  }
  for (const char* name : {"diverged", "fault", "no value"}) EXPECT_TRUE(HasText(canvas, name)) << name;
  // A map of cells that all ended well names none of them.
  const RecordingCanvas clean = Painted(Map(Axis({"1", "2"}), Axis({"1"}), {1, 2}));
  for (const char* name : {"diverged", "fault", "no value"}) EXPECT_FALSE(HasText(clean, name)) << name;
}

std::vector<int> BottomRowWidths(const RecordingCanvas& canvas) {
  std::vector<TDrawCall> cells = CellFills(canvas);
  std::vector<int> widths;
  for (const TDrawCall& c : cells) {
    if (c.Y2 == cells[0].Y2) widths.push_back(c.X2 - c.X1);
  }
  return widths;
}

TEST(HeatMap, CellsArePlacedByValueWithGeometricMidpointsOnALogAxis) {
  // 1, 4, 16: equal cells on a log axis (the edges at 2 and 8), growing ones on a linear axis
  // (edges at -0.5, 2.5, 10, 22: widths in the ratio 3 : 7.5 : 12).
  const auto map = [](TAxisScale scale, std::vector<double> values, std::vector<std::string> labels) {
    return Map(Axis(labels, values, scale), Axis({"y"}), {1, 2, 3});
  };
  const std::vector<int> log = BottomRowWidths(Painted(map(TAxisScale::Log, {1, 4, 16}, {"1", "4", "16"}), 800));
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NEAR(log[0], log[1], 1);
  EXPECT_NEAR(log[1], log[2], 1);
  const RecordingCanvas linear_canvas(Painted(map(TAxisScale::Linear, {1, 4, 16}, {"1", "4", "16"}), 800));
  std::vector<TDrawCall> cells;
  for (const TDrawCall& f : linear_canvas.CallsOf(TDrawKind::FillRect)) {
    if (f.Brush == Viridis(0) || f.Brush == Viridis(0.5) || f.Brush == Viridis(1)) cells.push_back(f);
  }
  ASSERT_GE(cells.size(), 3u);
  const double w0 = cells[0].X2 - cells[0].X1, w1 = cells[1].X2 - cells[1].X1, w2 = cells[2].X2 - cells[2].X1;
  EXPECT_NEAR(w1 / w0, 7.5 / 3, 0.1);
  EXPECT_NEAR(w2 / w0, 12 / 3.0, 0.15);
  // Values given out of order are placed in order, each with its own label and cell.
  const RecordingCanvas shuffled = Painted(map(TAxisScale::Log, {16, 1, 4}, {"16", "1", "4"}), 800);
  const std::vector<TTextBox> texts = TextBoxes(shuffled, kTextHeight);
  ASSERT_TRUE(FindText(texts, "1") && FindText(texts, "4") && FindText(texts, "16"));
  EXPECT_LT(FindText(texts, "1")->Left, FindText(texts, "4")->Left);
  EXPECT_LT(FindText(texts, "4")->Left, FindText(texts, "16")->Left);
  const std::vector<TDrawCall> shuffled_cells = CellFills(shuffled);
  ASSERT_EQ(shuffled_cells.size(), 3u);
  EXPECT_EQ(shuffled_cells[0].Brush, Viridis(0.5));  // the value 1 has the metric 2
  // Repeated values, or ones a log axis cannot place, fall back to equal cells in input order.
  for (const auto& values :
       {std::vector<double>{1, 1, 16}, std::vector<double>{-1, 4, 16}, std::vector<double>{1, 4}}) {
    const std::vector<int> widths = BottomRowWidths(Painted(map(TAxisScale::Log, values, {"p", "q", "r"}), 800));
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_NEAR(widths[0], widths[2], 1);
  }
}

TEST(HeatMap, LabelsOfManyCellsAreSkippedEvenly) {
  std::vector<std::string> labels;
  std::vector<double> values;
  for (int i = 0; i < 50; ++i) {
    labels.push_back(std::to_string(1000 + i));
    values.push_back(i);
  }
  THeatMap map = Map(Axis(labels), Axis(labels), std::vector<double>(2500, 1.0));
  for (size_t i = 0; i < map.Cells.size(); ++i) map.Cells[i].Value = static_cast<double>(i % 7);
  const RecordingCanvas canvas = Painted(map, 600, 500);
  // The x labels below the cells, the y labels left of them.
  const TFrame frame = FirstFrame(canvas, kFrameColour);
  const int left = frame.Left, bottom = frame.Bottom;
  ASSERT_GT(frame.Right - frame.Left, 300);
  std::vector<int> x_indices, y_indices;
  for (const TTextBox& box : TextBoxes(canvas, kTextHeight)) {
    if (box.Text.size() != 4 || box.Text[0] != '1') continue;
    const int index = std::stoi(box.Text) - 1000;
    if (box.Top >= bottom) x_indices.push_back(index);
    if (box.Right <= left) y_indices.push_back(index);
  }
  for (const std::vector<int>* indices : {&x_indices, &y_indices}) {
    ASSERT_GE(indices->size(), 4u);
    std::vector<int> sorted = *indices;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted[0], 0);
    const int stride = sorted[1] - sorted[0];
    EXPECT_GT(stride, 1);
    for (size_t i = 1; i < sorted.size(); ++i) EXPECT_EQ(sorted[i] - sorted[i - 1], stride);
    EXPECT_GT(sorted.back() + stride, 49);  // none left out at the end
  }
  ExpectTextsApartAndInside(canvas, kTextHeight);
}

TEST(HeatMap, TheColourBarRunsFromTheLowestColourAtTheBottomToTheHighestAtTheTop) {
  const RecordingCanvas canvas = Painted(Map(Axis({"a", "b"}), Axis({"c"}), {-5, 17}));
  const std::vector<TDrawCall> cells = CellFills(canvas);
  ASSERT_EQ(cells.size(), 2u);
  std::vector<TDrawCall> bar;
  for (const TDrawCall& f : canvas.CallsOf(TDrawKind::FillRect)) {
    if (f.X1 > cells[1].X2) bar.push_back(f);
  }
  ASSERT_GE(bar.size(), 50u);
  const auto lowest = *std::max_element(bar.begin(), bar.end(), [](auto& a, auto& b) { return a.Y2 < b.Y2; });
  const auto highest = *std::min_element(bar.begin(), bar.end(), [](auto& a, auto& b) { return a.Y1 < b.Y1; });
  EXPECT_EQ(lowest.Brush, Viridis(0));
  EXPECT_EQ(highest.Brush, Viridis(1));
  EXPECT_EQ(lowest.Y2, cells[0].Y2);
  EXPECT_EQ(highest.Y1, cells[0].Y1);
  // Round ticks within -5..17.
  EXPECT_TRUE(HasText(canvas, "-4"));
  EXPECT_TRUE(HasText(canvas, "16"));
  EXPECT_FALSE(HasText(canvas, "18"));
}

// A narrow picture leaves room for the labels and the colour bar but maybe not for the cells: a
// plot too small to read (narrower than four label heights) draws no cell and no cross, and
// one that is drawn holds every cell and cross inside its frame, each cell of some area.
TEST(HeatMap, ANarrowPictureDrawsItsCellsInsideAUsablePlotOrNone) {
  THeatMap map = Map(Axis({"0.5", "1", "2", "4"}), Axis({"10", "20", "30"}), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  map.Y.Title = "a long title of the rows";
  map.Cells[1].State = TRunState::Fault;
  map.Cells[6].State = TRunState::Diverged;
  int drawn = 0, empty = 0;
  for (int w = 80; w <= 240; w += 2) {
    SCOPED_TRACE("width " + std::to_string(w));
    const RecordingCanvas canvas = Painted(map, w, 320);
    // What is drawn before the frame, but for the page's own fills: the cells and crosses.
    std::vector<TDrawCall> cells, crosses;
    TFrame frame;
    bool framed = false;
    const std::vector<TDrawCall>& calls = canvas.Calls();
    // The frame: four lines in a row round a box (the crosses, in the same colour, are single lines).
    const auto isFrameLine = [&](size_t i) {
      return i < calls.size() && calls[i].Kind == TDrawKind::LineTo && calls[i].Pen == kFrameColour;
    };
    for (size_t i = 0; i < calls.size() && !framed; ++i) {
      const TDrawCall& c = calls[i];
      if (isFrameLine(i) && isFrameLine(i + 1) && isFrameLine(i + 2) && isFrameLine(i + 3) && calls[i + 3].X2 == c.X1 &&
          calls[i + 3].Y2 == c.Y1) {
        frame = {c.X1, c.Y1, c.X2 + 1, calls[i + 1].Y2 + 1};
        framed = true;
      } else if (c.Kind == TDrawKind::FillRect && !(c.Brush == kPlotBackground) && !(c.Brush == clBtnFace)) {
        cells.push_back(c);
      } else if (c.Kind == TDrawKind::LineTo && (c.Pen == kCrossColour || c.Pen == kFaultColour)) {
        crosses.push_back(c);
      }
    }
    if (cells.empty()) {
      EXPECT_TRUE(crosses.empty());
      ++empty;
      continue;
    }
    ++drawn;
    ASSERT_TRUE(framed);
    EXPECT_GE(frame.Right - frame.Left, 4 * kTextHeight);
    EXPECT_EQ(cells.size(), 12u);
    for (const TDrawCall& c : cells) {
      EXPECT_LT(c.X1, c.X2);
      EXPECT_LT(c.Y1, c.Y2);
      EXPECT_TRUE(c.X1 >= frame.Left && c.X2 <= frame.Right && c.Y1 >= frame.Top && c.Y2 <= frame.Bottom)
          << Describe(c) << " outside the frame " << frame.Left << "," << frame.Top << ".." << frame.Right << ","
          << frame.Bottom;
    }
    for (const TDrawCall& c : crosses) {
      for (int x : {c.X1, c.X2}) EXPECT_TRUE(x >= frame.Left - 1 && x <= frame.Right) << Describe(c);
    }
  }
  // The widths cover both: the narrowest draw no cells, the widest draw them all.
  EXPECT_GT(drawn, 0);
  EXPECT_GT(empty, 0);
}

TEST(HeatMap, CellsGivenByAFunctionDrawWhatHeldCellsDrawAndNoHitsAreAskedFor) {
  THeatMap held = plot_demo::TurnChangeHeatMap(12, 9);
  for (size_t k = 0; k < held.Cells.size(); ++k) held.Cells[k].Run = k;
  held.Cells[5].State = TRunState::Fault;
  held.Cells.pop_back();  // a cell without a value
  RecordingCanvas reference(kW, kH, kTextHeight);
  const std::vector<TPlotHit> held_hits = PaintHeatMap(reference, held);
  THeatMap given = held;
  given.Cells.clear();
  const std::vector<THeatCell> cells = held.Cells;
  given.Cell = [&cells](size_t k) { return k < cells.size() ? cells[k] : THeatCell{}; };
  RecordingCanvas canvas(kW, kH, kTextHeight);
  const std::vector<TPlotHit> given_hits = PaintHeatMap(canvas, given);
  ASSERT_EQ(canvas.Calls().size(), reference.Calls().size());
  for (size_t k = 0; k < canvas.Calls().size(); ++k)
    EXPECT_EQ(Describe(canvas.Calls()[k]), Describe(reference.Calls()[k]));
  ASSERT_EQ(given_hits.size(), held_hits.size());
  given.Hits = false;
  RecordingCanvas quiet(kW, kH, kTextHeight);
  EXPECT_TRUE(PaintHeatMap(quiet, given).empty());
  EXPECT_EQ(quiet.Calls().size(), reference.Calls().size());
}

TEST(HeatMap, NothingToColourDrawsNoData) {
  const THeatMap empty = Map(Axis({}), Axis({}), {});
  const THeatMap no_rows = Map(Axis({"a"}), Axis({}), {1});
  const THeatMap no_values = Map(Axis({"a", "b"}), Axis({"c"}), {kNoValue, kNoValue});
  for (const THeatMap* map : {&empty, &no_rows, &no_values}) EXPECT_TRUE(HasText(Painted(*map), "no data"));
  // Only crossed cells still draw the map (without a colour bar).
  THeatMap diverged = Map(Axis({"a", "b"}), Axis({"c"}), {1, 2});
  diverged.Cells[0].State = diverged.Cells[1].State = TRunState::Diverged;
  const RecordingCanvas canvas = Painted(diverged);
  EXPECT_FALSE(HasText(canvas, "no data"));
  EXPECT_EQ(CellFills(canvas).size(), 2u);
}

}  // namespace
