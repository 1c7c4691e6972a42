/*
 * Paints rows of horizontal bars with interval whiskers, either as one plot or as several panels.
 * Both entry points work out the x range and the legend from the plots and pass them to
 * PaintPanel, which appends the bars' boxes to the hits vector they return. PaintPanel goes from
 * the outside in: the row labels fix the left margin, the margins fix the x map, and the map
 * places the bars. With several panels the legend belongs to the whole page, so the panels are
 * given an empty one.
 */
#include "interval_bars.h"

#include <algorithm>
#include <cmath>

#include "label_fit.h"
#include "legend.h"
#include "palette.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "scale.h"

namespace {

constexpr long double kXPad = 0.04L;
constexpr int kMaxBarHeight = 18;
constexpr int kCapHalf = 3;  // half the height of a whisker's end caps

// Depends on the series' index alone, so the legend and the bars agree, in each panel too.
TColor SeriesColour(size_t s) { return GroupColour(s); }

// 0 and every value, low and high: the bars start at 0.
TRange RangeOf(const TIntervalBarPlot& plot) {
  TRange range;
  range.Add(0.0L);
  for (const TIntervalBarItem& item : plot.Items) {
    for (const TIntervalBar& bar : item.Bars) {
      range.Add(bar.Value);
      // An interval counts only when both ends are finite, the same test that PaintPanel uses to
      // draw the whisker, so half an interval does not stretch the axis.
      if (std::isfinite(bar.Low) && std::isfinite(bar.High)) {
        range.Add(bar.Low);
        range.Add(bar.High);
      }
    }
  }
  return range;
}

// Looks at values only: a plot that has intervals but no finite value is painted as having no
// data.
bool AnythingToDraw(const TIntervalBarPlot& plot) {
  for (const TIntervalBarItem& item : plot.Items) {
    for (const TIntervalBar& bar : item.Bars) {
      if (std::isfinite(bar.Value)) return true;
    }
  }
  return false;
}

// The entries are views of the plot's strings, so the plot must outlive the legend.
TLegend LegendOf(const TIntervalBarPlot& plot) {
  TLegend legend;
  for (size_t s = 0; s < plot.Series.size(); ++s) {
    legend.Add({TLegendSymbol::Swatch, SeriesColour(s), SeriesColour(s), plot.Series[s], {}});
  }
  if (!plot.WhiskerName.empty()) legend.Add({TLegendSymbol::Line, kPlotText, kPlotText, plot.WhiskerName, {}});
  return legend;
}

// One plot in `box`, on `range`; `legend` drawn inside the box when not empty.
void PaintPanel(Canvas& canvas, const TBox& box, const TIntervalBarPlot& plot, const TRange& range,
                const TLegend& legend, std::vector<TPlotHit>& hits) {
  if (!AnythingToDraw(plot)) {
    DrawNoData(canvas, box, plot.Title, plot.NoData);
    return;
  }
  TPageLayout page = LayoutPage(canvas, box, plot.Title, legend);
  DrawPageBackground(canvas, page, plot.Title);
  if (!page.Usable()) return;
  // A reference, so that the sides set below also change the page that the label rooms and tick
  // drawing use.
  TBox& area = page.Plot;

  // At least 1 from here on, since AnythingToDraw found a bar; the divisions by n rely on it.
  const int n = static_cast<int>(plot.Items.size());
  std::vector<long double> centres(plot.Items.size());
  std::vector<std::string_view> names(plot.Items.size());
  for (int k = 0; k < n; ++k) {
    // The middle of row k: with Top 50, height 100 and 4 items the centres are 62.5, 87.5, 112.5
    // and 137.5.
    centres[static_cast<size_t>(k)] = area.Top + (k + 0.5L) * area.Height() / n;
    names[static_cast<size_t>(k)] = plot.Items[static_cast<size_t>(k)].Name;
  }
  const int stride = LabelStride(centres, names, page.YLabelRoom());
  int label_width = 0;
  // A stride of 0 means that not even the first label fits; without the test for it the loop would
  // never advance.
  for (int k = 0; stride > 0 && k < n; k += stride) {
    label_width = std::max(label_width, TextWidth(names[static_cast<size_t>(k)], kLabelPoints));
  }
  // Names get at most two fifths of the box, 200 pixels of 500, so that long ones leave room for
  // the bars.
  area.Left = box.Left + kPad + std::min(label_width, box.Width() * 4 / 10) + kTickLength + 2;
  area.Right = box.Right - 2 * kPad;
  if (!page.Usable()) return;

  // Built only now because it needs the final left and right sides.
  const TAxisMap x{TScale(range, kXPad), area.Left, area.Right - 1};
  const TTickSet ticks = ChooseTicks(x, page.XLabelRoom(), kMinXTickSpacing);
  DrawXGrid(canvas, x, ticks, area);

  const int zero = PixelWithin(x.Pixel(0.0L), area.Left, area.Right - 1);
  // At least 1, which avoids a division by zero and still draws the first bar of each item when no
  // series is named.
  const size_t series = std::max<size_t>(1, plot.Series.size());
  const long double row = static_cast<long double>(area.Height()) / n;
  // Three quarters of the row shared by the series: 200 pixels for 5 items give rows of 40, so two
  // series get 15 each, while a single one would get 30 and is held to 18.
  const int bar_height = std::clamp(static_cast<int>(row * 0.75L / static_cast<long double>(series)), 1, kMaxBarHeight);
  for (int k = 0; k < n; ++k) {
    const TIntervalBarItem& item = plot.Items[static_cast<size_t>(k)];
    const int middle = PixelWithin(centres[static_cast<size_t>(k)], area.Top, area.Bottom - 1);
    const int first_top = middle - static_cast<int>(series) * bar_height / 2;
    for (size_t s = 0; s < item.Bars.size() && s < series; ++s) {
      const TIntervalBar& bar = item.Bars[s];
      const int top = first_top + static_cast<int>(s) * bar_height;
      // One pixel is left free between neighbouring bars, unless they are only one pixel high.
      const int bottom = top + std::max(1, bar_height - 1);
      if (std::isfinite(bar.Value)) {
        const int end = PixelWithin(x.Pixel(bar.Value), area.Left, area.Right - 1);
        // Ordered by min and max because a negative value lies left of zero; the + 1 keeps a bar
        // of value 0 one pixel wide.
        const TBox filled{std::min(zero, end), top, std::max(zero, end) + 1, bottom};
        canvas.SetBrushColor(SeriesColour(s));
        canvas.FillRect(filled.Left, filled.Top, filled.Right, filled.Bottom);
        if (item.Id != kNoRun) hits.push_back({filled, item.Id});
      }
      if (std::isfinite(bar.Low) && std::isfinite(bar.High)) {
        const int a = PixelWithin(x.Pixel(bar.Low), area.Left, area.Right - 1);
        const int b = PixelWithin(x.Pixel(bar.High), area.Left, area.Right - 1);
        const int y = (top + bottom) / 2;
        canvas.SetPenColor(kPlotText);
        canvas.MoveTo(a, y);
        canvas.LineTo(b, y);
        for (int end : {a, b}) {
          canvas.MoveTo(end, y - kCapHalf);
          canvas.LineTo(end, y + kCapHalf + 1);
        }
      }
    }
  }
  // Drawn after the bars so that they do not cover the zero line.
  canvas.SetPenColor(kFrameColour);
  canvas.MoveTo(zero, area.Top);
  canvas.LineTo(zero, area.Bottom);
  // The bars left a series colour in the brush, and the legend needs the background there.
  canvas.SetBrushColor(kPlotBackground);

  DrawFrame(canvas, area);
  DrawXTicks(canvas, page, x, ticks);
  DrawCategoryYLabels(canvas, page, centres, names, stride, TAlign::Left);
  DrawXTitle(canvas, page, plot.XTitle);
  if (!legend.Empty()) legend.Draw(canvas, page.Legend, page.LabelHeight);
}

}  // namespace

std::vector<TPlotHit> PaintIntervalBars(Canvas& canvas, const TIntervalBarPlot& plot) {
  std::vector<TPlotHit> hits;
  PaintPanel(canvas, CanvasBox(canvas), plot, RangeOf(plot), LegendOf(plot), hits);
  return hits;
}

std::vector<TPlotHit> PaintIntervalBarPanels(Canvas& canvas, std::string_view title,
                                             std::span<const TIntervalBarPlot> plots, TPanelRange x_range) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  if (plots.empty()) {
    DrawNoData(canvas, whole, title);
    return hits;
  }
  TRange shared;
  for (const TIntervalBarPlot& plot : plots) shared.Add(RangeOf(plot));
  // Only the first plot's names are shown, so the other plots must list their series in the same
  // order.
  const TLegend legend = LegendOf(plots[0]);
  const TPageLayout page = LayoutPage(canvas, whole, title, legend);
  DrawPageBackground(canvas, page, title);
  const int top = page.AxisTitleTop;
  const int bottom = legend.Empty() ? whole.Bottom : page.Legend.Top - kPad;
  // With less than four text lines of height, only the background and title are painted and no
  // hits come back.
  if (bottom - top < 4 * page.LabelHeight) return hits;
  const int count = static_cast<int>(std::min<size_t>(plots.size(), 1000));
  const TBox area{whole.Left, top, whole.Right, bottom};
  for (int i = 0; i < count; ++i) {
    const TIntervalBarPlot& plot = plots[static_cast<size_t>(i)];
    PaintPanel(canvas, PanelBox(area, i, count), plot, x_range == TPanelRange::Shared ? shared : RangeOf(plot),
               TLegend{}, hits);
  }
  legend.Draw(canvas, page.Legend, page.LabelHeight);
  return hits;
}
