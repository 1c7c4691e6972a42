#include "line_plot.h"

#include <algorithm>
#include <cmath>

#include "band.h"
#include "label_fit.h"
#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_frame.h"
#include "polyline.h"
#include "scale.h"

namespace {

constexpr long double kXPad = 0.04L;  // of the x span, so that end markers clear the frame
constexpr long double kYPad = 0.06L;

bool HasBand(const TLinePoint& p) { return std::isfinite(p.Low) && std::isfinite(p.High); }

// The points that can be placed along x, in the order they are drawn.
std::vector<size_t> DrawOrder(const TLinePlot& plot) {
  std::vector<size_t> order;
  order.reserve(plot.Points.size());
  for (size_t i = 0; i < plot.Points.size(); ++i) {
    const double x = plot.Points[i].X;
    const bool placeable =
        plot.XScale == TAxisScale::Category || (std::isfinite(x) && (plot.XScale == TAxisScale::Linear || x > 0));
    if (placeable) order.push_back(i);
  }
  if (plot.XScale != TAxisScale::Category) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return plot.Points[a].X < plot.Points[b].X; });
  }
  return order;
}

TRange YRangeOf(const TLinePlot& plot, const std::vector<size_t>& order) {
  TRange range;
  for (size_t i : order) {
    const TLinePoint& p = plot.Points[i];
    range.Add(p.Y);
    if (HasBand(p)) {
      range.Add(p.Low);
      range.Add(p.High);
    }
  }
  return range;
}

// Something to draw: a value, or a run that did not end well (marked on the x axis).
bool AnythingToDraw(const TLinePlot& plot, const std::vector<size_t>& order) {
  for (size_t i : order) {
    const TLinePoint& p = plot.Points[i];
    if (std::isfinite(p.Y) || HasBand(p) || p.State != TRunState::Ok) return true;
  }
  return false;
}

// The band's stops at the points drawn, in drawing order.
std::vector<TBandStop> BandStops(const std::vector<long double>& xs, const TLinePlot& input,
                                 const std::vector<size_t>& order, const TAxisMap& y) {
  std::vector<TBandStop> stops(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const TLinePoint& p = input.Points[order[k]];
    stops[k].X = xs[k];
    if (HasBand(p)) {
      stops[k].Top = y.Pixel(p.High);
      stops[k].Bottom = y.Pixel(p.Low);
    }
  }
  return stops;
}

// What a legend has to name: the line, the band, and the runs that did not end well.
struct TLegendNeeds {
  std::string_view Line, Band;
  bool Fault = false, Diverged = false;

  void Add(const TLinePlot& plot, const std::vector<size_t>& order) {
    if (Line.empty()) Line = plot.LineName;
    for (size_t i : order) {
      const TLinePoint& p = plot.Points[i];
      if (HasBand(p) && Band.empty()) Band = plot.BandName;
      Fault |= p.State == TRunState::Fault;
      Diverged |= p.State == TRunState::Diverged;
    }
  }

  TLegend Legend() const {
    TLegend legend;
    if (!Line.empty()) legend.Add({TLegendSymbol::LineAndMarker, kLineColour, kLineColour, Line, {}});
    if (!Band.empty()) legend.Add({TLegendSymbol::Swatch, kBandColour, kBandColour, Band, {}});
    if (Fault) legend.Add({TLegendSymbol::Fault, kFaultColour, kFaultColour, "fault", {}});
    if (Diverged) legend.Add({TLegendSymbol::Diverged, kDivergedColour, kDivergedColour, "diverged", {}});
    return legend;
  }
};

size_t RunsNamed(const TLinePlot& plot) {
  return static_cast<size_t>(
      std::count_if(plot.Points.begin(), plot.Points.end(), [](const TLinePoint& p) { return p.Run != kNoRun; }));
}

// One plot in `box`; `shared` is the y range of every panel, or null for the plot's own, in
// which case the plot has its own legend too. The markers of points that name their run are
// added to `hits`.
void PaintPanel(Canvas& canvas, const TBox& box, const TLinePlot& input, const TRange* shared,
                std::vector<TPlotHit>& hits) {
  const std::vector<size_t> order = DrawOrder(input);
  if (!AnythingToDraw(input, order)) {
    DrawNoData(canvas, box, input.Title);
    return;
  }
  bool any_band = false;
  for (size_t i : order) any_band |= HasBand(input.Points[i]);
  TLegendNeeds needs;
  if (shared == nullptr) needs.Add(input, order);
  const TLegend legend = needs.Legend();

  TPageLayout page = LayoutPage(canvas, box, input.Title, legend);
  DrawPageBackground(canvas, page, input.Title);
  if (!page.Usable()) return;

  // y first: its labels set the left margin.
  TRange y_range = shared != nullptr ? *shared : YRangeOf(input, order);
  if (y_range.Empty()) y_range.Add(0.0L);  // only runs without a value: markers on the x axis
  TAxisMap y{TScale(y_range, kYPad), page.Plot.Bottom - 1, page.Plot.Top};
  const TTickSet y_ticks = ChooseTicks(y, page.YLabelRoom(), kMinYTickSpacing);
  page.Plot.Left = box.Left + kPad + MaxLabelWidth(y_ticks) + kTickLength + 2;
  page.Plot.Right = box.Right - 2 * kPad;
  if (!page.Usable()) return;

  const bool category = input.XScale == TAxisScale::Category;
  TRange x_range(input.XScale == TAxisScale::Log);
  if (category) {
    x_range.Add(-0.5L);
    x_range.Add(order.size() - 0.5L);
  } else {
    for (size_t i : order) x_range.Add(input.Points[i].X);
  }
  const TAxisMap x{TScale(x_range, category ? 0 : kXPad), page.Plot.Left, page.Plot.Right - 1};
  std::vector<long double> xs(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    xs[k] = category ? x.Pixel(static_cast<long double>(k)) : x.Pixel(input.Points[order[k]].X);
  }
  TTickSet x_ticks;
  std::vector<std::string_view> x_labels;
  int x_stride = 0;
  if (category) {
    x_labels.reserve(order.size());
    for (size_t i : order) x_labels.push_back(input.Points[i].Label);
    x_stride = LabelStride(xs, x_labels, page.XLabelRoom());
  } else {
    x_ticks = ChooseTicks(x, page.XLabelRoom(), kMinXTickSpacing);
  }

  if (!category) DrawXGrid(canvas, x, x_ticks, page.Plot);
  DrawYGrid(canvas, y, y_ticks, page.Plot);
  if (any_band) DrawBand(canvas, page.Plot, BandStops(xs, input, order, y), kBandColour);

  canvas.SetPenColor(kLineColour);
  {
    TPolyline line(canvas, page.Plot);
    for (size_t k = 0; k < order.size(); ++k) line.Add(xs[k], y.Pixel(input.Points[order[k]].Y));
  }
  // Markers on top of the line; those of runs that did not end well last, so none is hidden.
  for (TRunState pass : {TRunState::Ok, TRunState::Diverged, TRunState::Fault}) {
    for (size_t k = 0; k < order.size(); ++k) {
      const TLinePoint& p = input.Points[order[k]];
      if (p.State != pass) continue;
      const long double py = y.Pixel(p.Y);
      if (!std::isfinite(py) && pass == TRunState::Ok) continue;
      // A run without a value is marked on the x axis, just inside the frame.
      const int my = std::isfinite(py) ? PixelWithin(py, page.Plot.Top, page.Plot.Bottom - 1)
                                       : page.Plot.Bottom - 2 - kMarkerRadius;
      const int mx = PixelWithin(xs[k], page.Plot.Left, page.Plot.Right - 1);
      DrawRunMarker(canvas, mx, my, p.State, kLineColour);
      if (p.Run != kNoRun) {
        constexpr int r = kMarkerRadius;
        hits.push_back({TBox{mx - r, my - r, mx + r + 1, my + r + 1}, p.Run});
      }
    }
  }

  DrawFrame(canvas, page.Plot);
  if (category) {
    DrawCategoryXLabels(canvas, page, xs, x_labels, x_stride);
  } else {
    DrawXTicks(canvas, page, x, x_ticks);
  }
  DrawYTicks(canvas, page, y, y_ticks);
  DrawAxisTitle(canvas, box.Left + kPad, page.AxisTitleTop, box.Right - kPad, input.YTitle);
  DrawXTitle(canvas, page, input.XTitle);
  legend.Draw(canvas, page.Legend, page.LabelHeight);
}

}  // namespace

std::vector<TPlotHit> PaintLinePlot(Canvas& canvas, const TLinePlot& plot) {
  std::vector<TPlotHit> hits;
  hits.reserve(RunsNamed(plot));
  PaintPanel(canvas, CanvasBox(canvas), plot, nullptr, hits);
  return hits;
}

std::vector<TPlotHit> PaintLinePlots(Canvas& canvas, std::string_view title, std::span<const TLinePlot> plots) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  if (plots.empty()) {
    DrawNoData(canvas, whole, title);
    return hits;
  }
  size_t named = 0;
  for (const TLinePlot& plot : plots) named += RunsNamed(plot);
  hits.reserve(named);
  // One range and one legend for all panels, so that they line up and read alike.
  TRange shared;
  TLegendNeeds needs;
  for (const TLinePlot& plot : plots) {
    const std::vector<size_t> order = DrawOrder(plot);
    shared.Add(YRangeOf(plot, order));
    needs.Add(plot, order);
  }
  const TLegend legend = needs.Legend();
  const TPageLayout page = LayoutPage(canvas, whole, title, legend);
  DrawPageBackground(canvas, page, title);
  const int top = page.AxisTitleTop;
  const int bottom = legend.Empty() ? whole.Bottom : page.Legend.Top - kPad;
  if (bottom - top < 4 * page.LabelHeight) return hits;

  const int count = static_cast<int>(std::min<size_t>(plots.size(), 1000));
  const TBox area{whole.Left, top, whole.Right, bottom};
  for (int i = 0; i < count; ++i) {
    PaintPanel(canvas, PanelBox(area, i, count), plots[static_cast<size_t>(i)], &shared, hits);
  }
  legend.Draw(canvas, page.Legend, page.LabelHeight);
  return hits;
}

std::vector<TLinePoint> SummarizeSeeds(std::span<const TLinePoint> runs) {
  std::vector<TLinePoint> points;
  std::vector<size_t> counts;
  std::vector<long double> sums;  // extended, so that large values do not overflow the sum
  for (const TLinePoint& run : runs) {
    size_t k = 0;
    while (k < points.size() && points[k].Label != run.Label) ++k;
    if (k == points.size()) {
      TLinePoint& point = points.emplace_back();
      point.X = run.X;
      point.Label = run.Label;
      point.Run = run.Run;
      counts.push_back(0);
      sums.push_back(0);
    }
    TLinePoint& point = points[k];
    if (run.State == TRunState::Fault || (run.State == TRunState::Diverged && point.State == TRunState::Ok)) {
      point.State = run.State;
    }
    if (!std::isfinite(run.Y)) continue;
    sums[k] += run.Y;
    point.Low = counts[k] == 0 ? run.Y : std::min(point.Low, run.Y);
    point.High = counts[k] == 0 ? run.Y : std::max(point.High, run.Y);
    ++counts[k];
  }
  for (size_t k = 0; k < points.size(); ++k) {
    points[k].Y = counts[k] > 0 ? static_cast<double>(sums[k] / counts[k]) : kNoValue;
  }
  return points;
}
