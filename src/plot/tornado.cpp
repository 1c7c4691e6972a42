/*
 * Turns a TTornadoPlot into a drawn chart and a list of clickable boxes. PaintTornado first scans
 * the bars for the value range and for failed runs, then sorts them by TornadoEffect and works in
 * slots from the top, with order[k] leading from slot k back to its bar. The page layout comes in
 * two stages: the height fixes the rows and which labels fit, and the widest of those labels then
 * fixes the left edge, after which the axis can be built. Each row draws two half bars from a
 * shared reference, then its markers, and adds hits in the same order.
 */
#include "tornado.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

#include "label_fit.h"
#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_frame.h"
#include "scale.h"

namespace {

constexpr long double kXPad = 0.06L;
constexpr int kMaxBarHeight = 24;

// "EdTcTrnChange (1.8 .. 2.2)": the parameter and its two values.
std::string BarLabel(const TTornadoBar& bar) {
  // One known text is enough for the brackets, the other side staying blank: an empty LowText with
  // HighText "2.2" gives "Name ( .. 2.2)".
  std::string label = bar.Name;
  if (!bar.LowText.empty() || !bar.HighText.empty()) {
    label += " (";
    label += bar.LowText;
    label += " .. ";
    label += bar.HighText;
    label += ')';
  }
  return label;
}

// The half bar from the reference to `value`; empty for a value that is not finite.
TBox HalfBox(const TBox& plot, const TAxisMap& x, long double reference, double value, int top, int bottom) {
  if (!std::isfinite(value)) return {};
  // Both ends are held within the plot's pixel columns, and the right edge lies one past the last
  // column. A value equal to the reference therefore still gets a bar one column wide: a = b = 100
  // gives 100 to 101.
  const int a = PixelWithin(x.Pixel(reference), plot.Left, plot.Right - 1);
  const int b = PixelWithin(x.Pixel(value), plot.Left, plot.Right - 1);
  return {std::min(a, b), top, std::max(a, b) + 1, bottom};
}

void FillHalf(Canvas& canvas, const TBox& half, TColor colour) {
  if (half.Empty()) return;
  canvas.SetBrushColor(colour);
  canvas.FillRect(half.Left, half.Top, half.Right, half.Bottom);
}

}  // namespace

// With both metrics the base plays no part: Low 3 and High 8 around a base of 10 give 5, not 7.
// The result is never NaN, which the sort in PaintTornado needs for a consistent order. A lone
// metric without a finite base counts as 0 and so sinks to the bottom.
double TornadoEffect(const TTornadoBar& bar, double base) {
  const bool low = std::isfinite(bar.Low), high = std::isfinite(bar.High);
  if (low && high) return static_cast<double>(std::fabs(static_cast<long double>(bar.High) - bar.Low));
  if (!std::isfinite(base)) return 0;
  if (low) return static_cast<double>(std::fabs(static_cast<long double>(bar.Low) - base));
  if (high) return static_cast<double>(std::fabs(static_cast<long double>(bar.High) - base));
  return 0;
}

std::vector<TPlotHit> PaintTornado(Canvas& canvas, const TTornadoPlot& plot) {
  const TBox whole = CanvasBox(canvas);
  std::vector<TPlotHit> hits;
  TRange range;
  range.Add(plot.Base);
  bool any_fault = plot.BaseState == TRunState::Fault, any_diverged = plot.BaseState == TRunState::Diverged;
  for (const TTornadoBar& bar : plot.Bars) {
    range.Add(bar.Low);
    range.Add(bar.High);
    any_fault |= bar.LowState == TRunState::Fault || bar.HighState == TRunState::Fault;
    any_diverged |= bar.LowState == TRunState::Diverged || bar.HighState == TRunState::Diverged;
  }
  // Without bars or a usable value there is no axis to build, so not even the base run gets a hit.
  if (plot.Bars.empty() || range.Empty()) {
    DrawNoData(canvas, whole, plot.Title);
    return hits;
  }
  const bool has_base = std::isfinite(plot.Base);

  // Largest effect on top; equal effects keep their order.
  std::vector<size_t> order(plot.Bars.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return TornadoEffect(plot.Bars[a], plot.Base) > TornadoEffect(plot.Bars[b], plot.Base);
  });
  std::vector<std::string> labels(order.size());
  // The views in texts point into the strings of labels. That vector has its full size from the
  // start and must not grow or be reordered later, since the views are used until the labels are
  // drawn.
  std::vector<std::string_view> texts(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    labels[k] = BarLabel(plot.Bars[order[k]]);
    texts[k] = labels[k];
  }

  // The sign of Percent is dropped because the two names carry their own, so -10 and 10 give the
  // same legend.
  const std::string percent(TNumberText::Value(std::fabs(plot.Percent)).View());
  const std::string low_name = "\xE2\x88\x92" + percent + " %", high_name = "+" + percent + " %";
  const TNumberText base_value = TNumberText::Value(plot.Base);
  TLegend legend;
  legend.Add({TLegendSymbol::Swatch, kLowSideColour, kLowSideColour, low_name, {}});
  legend.Add({TLegendSymbol::Swatch, kHighSideColour, kHighSideColour, high_name, {}});
  if (has_base) legend.Add({TLegendSymbol::Line, kBaseLineColour, kBaseLineColour, "base run ", base_value.View()});
  if (any_fault) legend.Add({TLegendSymbol::Fault, kFaultColour, kFaultColour, "fault", {}});
  if (any_diverged) legend.Add({TLegendSymbol::Diverged, kDivergedColour, kDivergedColour, "diverged", {}});

  TPageLayout page = LayoutPage(canvas, whole, plot.Title, legend);
  DrawPageBackground(canvas, page, plot.Title);
  if (!page.Usable()) return hits;
  // A reference, not a copy: moving Left and Right below also changes page.Plot, which
  // page.Usable() and the later drawing calls that take page rely on.
  TBox& box = page.Plot;

  // Rows from the top: slot k is the k-th largest effect.
  const int n = static_cast<int>(order.size());
  std::vector<long double> centres(order.size());
  // Four rows in a box with Top 100 and height 200 get their centres at 125, 175, 225 and 275.
  for (int k = 0; k < n; ++k) centres[static_cast<size_t>(k)] = box.Top + (k + 0.5L) * box.Height() / n;
  const int stride = LabelStride(centres, texts, page.YLabelRoom());
  int label_width = 0;
  // Measures just the labels that will be drawn. A stride of 0 means none, and without the test
  // for it the loop would not advance.
  for (int k = 0; stride > 0 && k < n; k += stride) {
    label_width = std::max(label_width, TextWidth(texts[static_cast<size_t>(k)], kLabelPoints));
  }
  // Labels get at most four tenths of the canvas width, 200 of 500 pixels for example, so that one
  // long name cannot push the bars out.
  box.Left = whole.Left + kPad + std::min(label_width, whole.Width() * 4 / 10) + kTickLength + 2;
  box.Right = whole.Right - 2 * kPad;
  // Checked a second time because the label column may have used up the width.
  if (!page.Usable()) return hits;

  // Needs the final Left and Right, as the ticks, the grid and every bar are placed through this
  // map.
  const TAxisMap x{TScale(range, kXPad), box.Left, box.Right - 1};
  const TTickSet ticks = ChooseTicks(x, page.XLabelRoom(), kMinXTickSpacing);
  DrawXGrid(canvas, x, ticks, box);

  // At most two halves and two markers for each bar, plus the base line.
  hits.reserve(4 * plot.Bars.size() + 1);
  // The base run's line is drawn over the bars but hit under them: it runs through every row.
  const int base_x = has_base ? PixelWithin(x.Pixel(plot.Base), box.Left, box.Right - 1) : 0;
  // The strip is five pixels wide so that the thin line can be hit: base_x 200 covers 198 to 202.
  if (has_base && plot.BaseRun != kNoRun)
    hits.push_back({TBox{base_x - 2, box.Top, base_x + 3, box.Bottom}, plot.BaseRun});

  const long double row_height = static_cast<long double>(box.Height()) / n;
  // A row 30 pixels high gives a bar of 18, one of 60 is capped at 24, and very thin rows still
  // show one pixel.
  const int bar_height = std::clamp(static_cast<int>(row_height * 0.6L), 1, kMaxBarHeight);
  const int text_height = page.LabelHeight;
  for (int k = 0; k < n; ++k) {
    const TTornadoBar& bar = plot.Bars[order[static_cast<size_t>(k)]];
    const int middle = PixelWithin(centres[static_cast<size_t>(k)], box.Top, box.Bottom - 1);
    const int top = middle - bar_height / 2, bottom = top + bar_height;
    const bool low = std::isfinite(bar.Low), high = std::isfinite(bar.High);
    // Without a base the bar splits at its middle, each metric being halved before the sum so that
    // large values cannot overflow. A single metric is its own reference, which leaves a bar one
    // column wide.
    const long double reference = has_base      ? static_cast<long double>(plot.Base)
                                  : low && high ? bar.Low / 2.0L + bar.High / 2.0L
                                  : low         ? bar.Low
                                                : bar.High;
    // The words appear just for runs that ended well; otherwise the markers below tell the story.
    // There is no early exit, because those markers still have to be drawn.
    if (!low && !high) {
      if (bar.LowState == TRunState::Ok && bar.HighState == TRunState::Ok && row_height >= text_height) {
        canvas.SetFontSize(kLabelPoints);
        canvas.SetFontColor(kPlotText);
        DrawTextTo(canvas, box.Left + kPad, middle - text_height / 2, "no value", kLabelPoints, box.Right - kPad);
      }
    }
    // The longer half first, so that a shorter one on the same side stays visible.
    const bool low_first = !high || (low && std::fabs(bar.Low - reference) >= std::fabs(bar.High - reference));
    const TBox low_half = HalfBox(box, x, reference, bar.Low, top, bottom);
    const TBox high_half = HalfBox(box, x, reference, bar.High, top, bottom);
    if (low_first) {
      FillHalf(canvas, low_half, kLowSideColour);
      FillHalf(canvas, high_half, kHighSideColour);
    } else {
      FillHalf(canvas, high_half, kHighSideColour);
      FillHalf(canvas, low_half, kLowSideColour);
    }
    canvas.SetBrushColor(kPlotBackground);
    // A run that did not end well is marked at its end of the bar (at the reference without a value).
    // Hits in drawing order: the halves, then the markers over them.
    if (bar.LowRun != kNoRun && !low_half.Empty()) hits.push_back({low_half, bar.LowRun});
    if (bar.HighRun != kNoRun && !high_half.Empty()) hits.push_back({high_half, bar.HighRun});
    for (const auto& [value, state, run] :
         {std::tuple{bar.Low, bar.LowState, bar.LowRun}, std::tuple{bar.High, bar.HighState, bar.HighRun}}) {
      if (state == TRunState::Ok) continue;
      const long double at = std::isfinite(value) ? static_cast<long double>(value) : reference;
      const int mx = PixelWithin(x.Pixel(at), box.Left, box.Right - 1);
      DrawRunMarker(canvas, mx, middle, state, kLineColour);
      constexpr int r = kMarkerRadius;
      // A run may thus have two hits with the same number, its half and its marker.
      if (run != kNoRun) hits.push_back({TBox{mx - r, middle - r, mx + r + 1, middle + r + 1}, run});
    }
  }
  if (has_base) {
    const int bx = base_x;
    canvas.SetPenColor(kBaseLineColour);
    canvas.MoveTo(bx, box.Top);
    canvas.LineTo(bx, box.Bottom);
    if (plot.BaseState != TRunState::Ok)
      DrawRunMarker(canvas, bx, box.Top + kMarkerRadius + 2, plot.BaseState, kLineColour);
  }

  DrawFrame(canvas, box);
  DrawXTicks(canvas, page, x, ticks);
  // Must get the same texts and stride that label_width was measured with, or the labels may not
  // fit the room left for them.
  DrawCategoryYLabels(canvas, page, centres, texts, stride, TAlign::Left);
  DrawXTitle(canvas, page, plot.XTitle);
  legend.Draw(canvas, page.Legend, page.LabelHeight);
  return hits;
}
