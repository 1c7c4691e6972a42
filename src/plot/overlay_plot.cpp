/*
 * Paints several runs' traces over time in one picture, as values or as differences to a baseline
 * run. A first pass over the samples finds the ranges of what will be drawn; legend, page layout,
 * y axis and x axis then follow in that order, since each takes its room from the one before. The
 * traces go between the grid and the frame. Both passes get their values from Shown, so the ranges
 * and the lines agree.
 */
#include "overlay_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "label_fit.h"
#include "legend.h"
#include "plot_frame.h"
#include "polyline.h"
#include "scale.h"

namespace {

// Padding handed to the y scale; the time scale gets 0.
constexpr long double kYPad = 0.05L;

// The baseline's value at time t, interpolated; NaN outside its span.
class TBaseline {
 public:
  // Times must be finite and strictly increasing, or the interpolation could divide by zero; a
  // repeated time makes the whole baseline unusable. The finite check is needed as well, because
  // the order test passes an infinite first or last time and never looks at a lone sample.
  explicit TBaseline(const TTrace* trace) : FTrace(trace) {
    if (FTrace == nullptr) return;
    const size_t n = std::min(FTrace->Time.size(), FTrace->Value.size());
    for (size_t i = 1; i < n && FUsable; ++i) FUsable = FTrace->Time[i] > FTrace->Time[i - 1];
    FUsable = FUsable && n > 0 &&
              std::all_of(FTrace->Time.begin(), FTrace->Time.begin() + static_cast<long>(n),
                          [](double t) { return std::isfinite(t); });
  }

  long double At(double t) const {
    if (FTrace == nullptr || !FUsable || !std::isfinite(t)) return NAN;
    const size_t n = std::min(FTrace->Time.size(), FTrace->Value.size());
    const auto begin = FTrace->Time.begin(), end = FTrace->Time.begin() + static_cast<long>(n);
    // Finds the first sample at or after t. An exact hit returns that sample as it is; otherwise
    // the value lies between samples j - 1 and j. With times 0 and 10 and values 2 and 6, t = 2.5
    // gives f = 0.25 and the result 3. No extrapolation: NaN before the first time and after the
    // last.
    const auto after = std::lower_bound(begin, end, t);
    if (after == end) return NAN;
    const size_t j = static_cast<size_t>(after - begin);
    if (FTrace->Time[j] == t) return FTrace->Value[j];
    if (j == 0) return NAN;
    const long double t0 = FTrace->Time[j - 1], t1 = FTrace->Time[j];
    const long double f = (t - t0) / (t1 - t0);
    return FTrace->Value[j - 1] + (static_cast<long double>(FTrace->Value[j]) - FTrace->Value[j - 1]) * f;
  }

 private:
  // Not owned; points into the plot's Runs, which must outlive this object.
  const TTrace* FTrace;
  bool FUsable = true;
};

// What a run draws at sample i: its value, or its difference to the baseline.
long double Shown(const TTrace& run, size_t i, const TBaseline& baseline, bool difference) {
  const long double value = run.Value[i];
  return difference ? value - baseline.At(run.Time[i]) : value;
}

size_t Samples(const TTrace& run) { return std::min(run.Time.size(), run.Value.size()); }

}  // namespace

std::vector<TPlotHit> PaintOverlay(Canvas& canvas, const TOverlayPlot& plot) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  const size_t shown = std::min(plot.Runs.size(), kMaxOverlayRuns);
  // A baseline index beyond the runs shown counts as no baseline.
  const bool has_baseline = plot.Baseline >= 0 && static_cast<size_t>(plot.Baseline) < shown;
  const TBaseline baseline(has_baseline ? &plot.Runs[static_cast<size_t>(plot.Baseline)] : nullptr);
  const bool difference = plot.Difference && has_baseline;  // without a baseline: the values

  TRange x_range, y_range;
  for (size_t r = 0; r < shown; ++r) {
    const TTrace& run = plot.Runs[r];
    for (size_t i = 0; i < Samples(run); ++i) {
      const long double y = Shown(run, i, baseline, difference);
      // A sample without a value widens neither range, so in difference mode the time axis shrinks
      // to where the baseline has values.
      if (!std::isfinite(y) || !std::isfinite(run.Time[i])) continue;
      x_range.Add(run.Time[i]);
      y_range.Add(y);
    }
  }
  if (x_range.Empty()) {
    DrawNoData(canvas, whole, plot.Title);
    return hits;
  }

  TLegend legend;
  for (size_t r = 0; r < shown; ++r) {
    const bool is_baseline = has_baseline && r == static_cast<size_t>(plot.Baseline);
    legend.Add({TLegendSymbol::Line, kRunColours[r], kRunColours[r], plot.Runs[r].Name,
                is_baseline ? std::string_view(" (baseline)") : std::string_view(), plot.Runs[r].Run});
  }
  // Declared outside the block so that the view of it stays valid until the legend is drawn.
  // Twelve runs shown of a 20-digit count take 39 characters, which fits.
  char note[64];
  if (plot.Runs.size() > shown) {
    const int n = std::snprintf(note, sizeof note, "(%zu of %zu runs shown)", shown, plot.Runs.size());
    legend.Add(
        {TLegendSymbol::None, clBlack, clBlack, std::string_view(note, static_cast<size_t>(std::max(n, 0))), {}});
  }

  TPageLayout page = LayoutPage(canvas, whole, plot.Title, legend);
  DrawPageBackground(canvas, page, plot.Title);
  if (!page.Usable()) return hits;
  const TAxisMap y{TScale(y_range, kYPad), page.Plot.Bottom - 1, page.Plot.Top};
  const TTickSet y_ticks = ChooseTicks(y, page.YLabelRoom(), kMinYTickSpacing);
  // The mirror of DrawYTicks, which ends its labels kTickLength + 2 left of the plot: the widest
  // label then starts kPad inside the page. The plot is now narrower, hence the second Usable test
  // before the x axis is built on it.
  page.Plot.Left = whole.Left + kPad + MaxLabelWidth(y_ticks) + kTickLength + 2;
  page.Plot.Right = whole.Right - 2 * kPad;
  if (!page.Usable()) return hits;
  const TAxisMap x{TScale(x_range, 0), page.Plot.Left, page.Plot.Right - 1};
  const TTickSet x_ticks = ChooseTicks(x, page.XLabelRoom(), kMinXTickSpacing);

  DrawXGrid(canvas, x, x_ticks, page.Plot);
  DrawYGrid(canvas, y, y_ticks, page.Plot);
  // The baseline first, so that the runs compared with it lie on top.
  for (size_t pass = 0; pass < 2; ++pass) {
    for (size_t r = 0; r < shown; ++r) {
      const bool is_baseline = has_baseline && r == static_cast<size_t>(plot.Baseline);
      // The first pass draws just the baseline, the second the others; without a baseline the
      // first draws nothing.
      if (is_baseline != (pass == 0)) continue;
      const TTrace& run = plot.Runs[r];
      canvas.SetPenColor(kRunColours[r]);
      TPolyline line(canvas, page.Plot);
      for (size_t i = 0; i < Samples(run); ++i) {
        // Samples without a value are passed on too, as they break the trace.
        line.Add(x.Pixel(run.Time[i]), y.Pixel(Shown(run, i, baseline, difference)));
      }
    }
  }
  DrawFrame(canvas, page.Plot);
  DrawXTicks(canvas, page, x, x_ticks);
  DrawYTicks(canvas, page, y, y_ticks);
  DrawAxisTitle(canvas, whole.Left + kPad, page.AxisTitleTop, whole.Right - kPad, plot.YTitle);
  DrawXTitle(canvas, page, plot.XTitle);
  hits.reserve(shown);
  legend.Draw(canvas, page.Legend, page.LabelHeight, &hits);
  return hits;
}
