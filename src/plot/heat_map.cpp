/*
 * Paints a grid of cells coloured by value, with crossed cells for faults, divergence and missing
 * values, and returns the pixel box of each painted cell that has a run, when hits are asked for.
 * PaintHeatMap goes through the cells three times: for the value range and the kinds present, for
 * the fills, and for the crosses. Rows are laid out first because their labels set the left
 * margin; the colour bar's labels set the right one, and the columns share what remains.
 */
#include "heat_map.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "colour_map.h"
#include "label_fit.h"
#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_frame.h"
#include "scale.h"

namespace {

constexpr int kBarGap = 14;  // between the plot and the colour bar
constexpr int kBarWidth = 16;

// Where one axis's cells lie: slot k (from the left, or from the bottom) shows the value
// Order[k], between the real pixel positions Edges[k] and Edges[k + 1].
struct TCellAxis {
  std::vector<size_t> Order;
  std::vector<long double> Edges;
  std::vector<long double> Centres;
  std::vector<int> Pixels;              // the edges rounded: cells tile the plot without gaps
  // These are views into the axis's own labels, so the axis must outlive the cells laid from it.
  std::vector<std::string_view> Texts;  // the labels in slot order

  int Count() const { return static_cast<int>(Order.size()); }
  int EdgePixel(int k) const { return Pixels[static_cast<size_t>(k)]; }
};

// The edges in the axis's own terms (the value, or its log10), or none when the values cannot
// be placed.
std::vector<long double> ValueEdges(const THeatAxis& axis, std::vector<size_t>& order) {
  // `order` must come in as 0..n-1 with at least one label; PaintHeatMap returns before any layout
  // when an axis has none. It may come back sorted even when no edges are returned.
  const size_t n = axis.Labels.size();
  const bool log = axis.Scale == TAxisScale::Log;
  if (axis.Scale == TAxisScale::Category || axis.Values.size() != n) return {};
  std::vector<long double> t(n);
  for (size_t i = 0; i < n; ++i) {
    const double v = axis.Values[i];
    if (!std::isfinite(v) || (log && !(v > 0))) return {};
    t[i] = log ? std::log10(static_cast<long double>(v)) : v;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return t[a] < t[b]; });
  for (size_t k = 1; k < n; ++k) {
    // Two equal values would leave no room between their cells, so the whole axis counts as not
    // placeable.
    if (!(t[order[k]] > t[order[k - 1]])) return {};
  }
  std::vector<long double> edges(n + 1);
  // A single value has no neighbour to measure by; any width does, since LayCells stretches the
  // cell over the whole axis.
  if (n == 1) {
    edges[0] = t[order[0]] - 0.5L;
    edges[1] = t[order[0]] + 0.5L;
    return edges;
  }
  // Inner edges lie halfway between neighbours, and the outer cells reach as far outwards as
  // inwards: the values 1, 2, 4 give the edges 0.5, 1.5, 3, 5. Halving before adding keeps the sum
  // of two huge values from overflowing.
  for (size_t k = 1; k < n; ++k) edges[k] = t[order[k - 1]] / 2 + t[order[k]] / 2;
  edges[0] = t[order[0]] - (edges[1] - t[order[0]]);
  edges[n] = t[order[n - 1]] + (t[order[n - 1]] - edges[n - 1]);
  return edges;
}

// Lays the cells of `axis` from pixel `from` to pixel `to`.
TCellAxis LayCells(const THeatAxis& axis, long double from, long double to) {
  TCellAxis cells;
  const size_t n = axis.Labels.size();
  cells.Order.resize(n);
  std::iota(cells.Order.begin(), cells.Order.end(), size_t{0});
  std::vector<long double> edges = ValueEdges(axis, cells.Order);
  if (edges.empty()) {
    // Falls back to equal cells in label order, undoing any sorting ValueEdges did before it gave
    // up.
    std::iota(cells.Order.begin(), cells.Order.end(), size_t{0});
    edges.resize(n + 1);
    for (size_t k = 0; k <= n; ++k) edges[k] = static_cast<long double>(k);
  }
  const long double first = edges.front(), span = edges.back() - edges.front();
  cells.Edges.resize(n + 1);
  cells.Pixels.resize(n + 1);
  for (size_t k = 0; k <= n; ++k) {
    // The edges 0.5, 1.5, 3, 5 laid from pixel 0 to 450 become 0, 100, 250, 450. For rows `from`
    // is the plot's bottom and `to` its top, so slot 0 is the lowest row and the pixels fall as k
    // grows.
    cells.Edges[k] = from + (edges[k] - first) / span * (to - from);
    cells.Pixels[k] = static_cast<int>(std::lround(cells.Edges[k]));
  }
  cells.Centres.resize(n);
  cells.Texts.resize(n);
  for (size_t k = 0; k < n; ++k) {
    cells.Centres[k] = (cells.Edges[k] + cells.Edges[k + 1]) / 2;
    cells.Texts[k] = axis.Labels[cells.Order[k]];
  }
  return cells;
}

// PaintHeatMap indexes its `kinds` array by these values, in places by bare number, so their order
// matters.
enum class TCellKind { Coloured, Fault, Diverged, Empty };

TCellKind KindOf(const THeatCell& cell) {
  // The state goes before the value: a faulted or diverged run is crossed even if it left a finite
  // number.
  if (cell.State == TRunState::Fault) return TCellKind::Fault;
  if (cell.State == TRunState::Diverged) return TCellKind::Diverged;
  return std::isfinite(cell.Value) ? TCellKind::Coloured : TCellKind::Empty;
}

THeatCell CellAt(const THeatMap& map, size_t ix, size_t iy) {
  // Cells are numbered row by row, x running fastest. The Cell function, when set, replaces the
  // stored cells; it is called again for the same cell in each pass, so its answers must not
  // change during a painting.
  const size_t index = iy * map.X.Labels.size() + ix;
  if (map.Cell) return map.Cell(index);
  return index < map.Cells.size() ? map.Cells[index] : THeatCell{};
}

void DrawColourBar(Canvas& canvas, const TBox& bar) {
  TColor last{};
  int run_top = bar.Bottom;
  const int height = bar.Height();
  // Rows of one colour are filled together, from the bottom up. The loop runs one row past the
  // top, where `end` fills the last run; a bar one pixel high takes the middle colour instead of
  // dividing by zero.
  for (int row = bar.Bottom - 1; row >= bar.Top - 1; --row) {
    const bool end = row < bar.Top;
    const TColor colour = end ? last : Viridis(height > 1 ? (bar.Bottom - 1 - row) / double(height - 1) : 0.5);
    if (row == bar.Bottom - 1) last = colour;
    if (end || !(colour == last)) {
      canvas.SetBrushColor(last);
      canvas.FillRect(bar.Left, row + 1, bar.Right, run_top);
      run_top = row + 1;
      last = colour;
    }
  }
  canvas.SetBrushColor(kPlotBackground);
}

}  // namespace

std::vector<TPlotHit> PaintHeatMap(Canvas& canvas, const THeatMap& map) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  const size_t nx = map.X.Labels.size(), ny = map.Y.Labels.size();
  bool kinds[4] = {};
  TRange values;
  for (size_t iy = 0; iy < ny; ++iy) {
    for (size_t ix = 0; ix < nx; ++ix) {
      const THeatCell cell = CellAt(map, ix, iy);
      const TCellKind kind = KindOf(cell);
      kinds[static_cast<int>(kind)] = true;
      if (kind == TCellKind::Coloured) values.Add(cell.Value);
    }
  }
  // Indices 1 and 2 are Fault and Diverged: a map holding nothing but those is still drawn, one
  // with only empty cells is not.
  if (nx == 0 || ny == 0 || (values.Empty() && !kinds[1] && !kinds[2])) {
    DrawNoData(canvas, whole, map.Title);
    return hits;
  }

  TLegend legend;
  if (kinds[static_cast<int>(TCellKind::Diverged)]) {
    legend.Add({TLegendSymbol::CrossedSwatch, kCrossColour, kDivergedCellFill, "diverged", {}});
  }
  if (kinds[static_cast<int>(TCellKind::Fault)]) {
    legend.Add({TLegendSymbol::CrossedSwatch, kFaultColour, kFaultCellFill, "fault", {}});
  }
  if (kinds[static_cast<int>(TCellKind::Empty)]) {
    legend.Add({TLegendSymbol::CrossedSwatch, kCrossColour, kEmptyCellFill, "no value", {}});
  }
  TPageLayout page = LayoutPage(canvas, whole, map.Title, legend);
  DrawPageBackground(canvas, page, map.Title);
  if (!page.Usable()) return hits;
  // A reference, so the margins set below also change the page that the label and title calls
  // read.
  TBox& plot = page.Plot;

  // Rows first: their labels set the left margin, the colour bar's labels the right one.
  const TCellAxis rows = LayCells(map.Y, plot.Bottom, plot.Top);
  const int row_stride = LabelStride(rows.Centres, rows.Texts, page.YLabelRoom());
  int row_label_width = 0;
  // A stride of 0 means no labels, and would never advance the loop.
  for (int k = 0; row_stride > 0 && k < rows.Count(); k += row_stride) {
    row_label_width = std::max(row_label_width, TextWidth(rows.Texts[static_cast<size_t>(k)], kLabelPoints));
  }
  row_label_width = std::min(row_label_width, whole.Width() * 3 / 10);

  TRange colour_range = values;
  if (colour_range.Empty()) colour_range.Add(0.0L);  // only crossed cells: no bar is drawn
  const TScale colour_scale(colour_range, 0);
  const TAxisMap bar_map{colour_scale, plot.Bottom - 1, plot.Top};
  const TTickSet bar_ticks = values.Empty() ? TTickSet() : ChooseTicks(bar_map, page.YLabelRoom(), kMinYTickSpacing);
  const int bar_labels = MaxLabelWidth(bar_ticks);
  plot.Left = whole.Left + kPad + row_label_width + kTickLength + 2;
  plot.Right = whole.Right - kPad - bar_labels - 2 - kTickLength - kBarWidth - kBarGap;
  // The margins may have used up the width, so the room is checked a second time.
  if (!page.Usable()) return hits;
  const TBox bar{plot.Right + kBarGap, plot.Top, plot.Right + kBarGap + kBarWidth, plot.Bottom};

  const TCellAxis columns = LayCells(map.X, plot.Left, plot.Right);
  const int column_stride = LabelStride(columns.Centres, columns.Texts, page.XLabelRoom());

  // The cells, then the crosses over those without a colour.
  if (map.Hits && !map.Cell) {
    hits.reserve(static_cast<size_t>(
        std::count_if(map.Cells.begin(), map.Cells.end(), [](const THeatCell& c) { return c.Run != kNoRun; })));
  }
  // Tracks the canvas's brush to set it only when the colour changes, so it has to start as the
  // colour the canvas really holds.
  TColor brush = kPlotBackground;
  for (int ky = 0; ky < rows.Count(); ++ky) {
    const int bottom = rows.EdgePixel(ky), top = rows.EdgePixel(ky + 1);
    // Rows or columns thinner than a pixel can round to nothing; they get neither a fill nor a
    // hit.
    if (top >= bottom) continue;
    for (int kx = 0; kx < columns.Count(); ++kx) {
      const int left = columns.EdgePixel(kx), right = columns.EdgePixel(kx + 1);
      if (right <= left) continue;
      const THeatCell cell = CellAt(map, columns.Order[static_cast<size_t>(kx)], rows.Order[static_cast<size_t>(ky)]);
      TColor fill = kEmptyCellFill;
      switch (KindOf(cell)) {
        case TCellKind::Coloured: fill = Viridis(static_cast<double>(colour_scale.Fraction(cell.Value))); break;
        case TCellKind::Fault: fill = kFaultCellFill; break;
        case TCellKind::Diverged: fill = kDivergedCellFill; break;
        case TCellKind::Empty: break;
      }
      if (!(fill == brush)) {
        canvas.SetBrushColor(fill);
        brush = fill;
      }
      canvas.FillRect(left, top, right, bottom);
      if (map.Hits && cell.Run != kNoRun) hits.push_back({TBox{left, top, right, bottom}, cell.Run});
    }
  }
  canvas.SetBrushColor(kPlotBackground);
  // Crosses wait until all cells are filled, so that no neighbour's fill can cover part of one.
  for (int ky = 0; ky < rows.Count(); ++ky) {
    const int bottom = rows.EdgePixel(ky), top = rows.EdgePixel(ky + 1);
    for (int kx = 0; kx < columns.Count(); ++kx) {
      const THeatCell cell = CellAt(map, columns.Order[static_cast<size_t>(kx)], rows.Order[static_cast<size_t>(ky)]);
      const TCellKind kind = KindOf(cell);
      if (kind == TCellKind::Coloured) continue;
      const TBox box{columns.EdgePixel(kx), top, columns.EdgePixel(kx + 1), bottom};
      DrawCross(canvas, box, kind == TCellKind::Fault ? kFaultColour : kCrossColour);
    }
  }

  DrawFrame(canvas, plot);
  DrawCategoryXLabels(canvas, page, columns.Centres, columns.Texts, column_stride);
  DrawCategoryYLabels(canvas, page, rows.Centres, rows.Texts, row_stride);

  if (!values.Empty()) {
    DrawColourBar(canvas, bar);
    DrawFrame(canvas, bar);
    // The bar's ticks and labels on its right.
    canvas.SetPenColor(kFrameColour);
    const TLabelRoom room = page.YLabelRoom();
    for (int i = 0; i < bar_ticks.Count(); ++i) {
      const long double p = bar_map.Pixel(bar_ticks[i].Value);
      const int y = PixelWithin(p, bar.Top, bar.Bottom - 1);
      canvas.MoveTo(bar.Right, y);
      canvas.LineTo(bar.Right + kTickLength, y);
    }
    canvas.SetFontSize(kLabelPoints);
    canvas.SetFontColor(kPlotText);
    for (int i = 0; i < bar_ticks.Count(); ++i) {
      const TNumberText label = bar_ticks.Label(i);
      canvas.TextOut(bar.Right + kTickLength + 2, room.Start(bar_map.Pixel(bar_ticks[i].Value), room.TextHeight),
                     label.View());
    }
  }
  // The colour bar's title at the right of the line above the plot (at most half of it), the
  // y axis title in what is left on its left.
  const TFittedText value_title(map.ValueTitle, kLabelPoints, whole.Width() / 2 - 2 * kPad);
  const int value_left = whole.Right - kPad - value_title.Width();
  DrawAxisTitle(canvas, value_left, page.AxisTitleTop, whole.Right - kPad, value_title.View());
  DrawAxisTitle(canvas, whole.Left + kPad, page.AxisTitleTop, value_left - 2 * kPad, map.Y.Title);
  DrawXTitle(canvas, page, map.X.Title);
  legend.Draw(canvas, page.Legend, page.LabelHeight);
  return hits;
}
