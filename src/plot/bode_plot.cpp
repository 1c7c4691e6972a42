/*
 * Paints gain and phase curves in two stacked panels over one frequency axis. PaintBodePlot
 * gathers the ranges and the legend, then fixes the panel heights, from those the y ticks, from
 * their label widths the common left margin, and only then the x axis; each step needs the ones
 * before it. Drawing runs from back to front: grids, the 0 dB line, guides, curves with their
 * markers, then frames, ticks and titles. With nothing to show or too little room it returns
 * early.
 */
#include "bode_plot.h"

#include <algorithm>
#include <cmath>

#include "label_fit.h"
#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "polyline.h"
#include "scale.h"

namespace {

constexpr long double kXPad = 0.03L;  // of the x span in decades, so that end markers clear the frame
constexpr long double kYPad = 0.08L;

// The ranges, the legend and the curves all count lines through this, so a line without a colour
// of its own cannot stretch an axis unseen.
size_t Shown(const TBodePlot& plot) { return std::min(plot.Lines.size(), kRunColourCount); }

bool Placeable(const TBodePoint& p) { return std::isfinite(p.Frequency) && p.Frequency > 0; }

// Phase ticks at multiples of a step that reads as an angle: 1, 2, 5, 10, 15, 30, 45, 90, 180
// degrees and on by doubling; the finest whose ticks lie at least `min_spacing` pixels apart.
TTickSet DegreeTicks(const TAxisMap& map, int min_spacing) {
  static constexpr long double kSteps[] = {1, 2, 5, 10, 15, 30, 45, 90, 180};
  const long double lo = std::min(map.Scale.Lo(), map.Scale.Hi()), hi = std::max(map.Scale.Lo(), map.Scale.Hi());
  // The phase map is linear, so the distance from 0 to 1 degree holds anywhere on the axis.
  const long double pixels_per_degree = std::fabs(map.Pixel(1) - map.Pixel(0));
  long double step = 0;
  for (long double s : kSteps) {
    if (s * pixels_per_degree >= min_spacing) {
      step = s;
      break;
    }
  }
  // Not even 180 degrees is wide enough: at 0.1 pixels per degree and a spacing of 30, 180 gives
  // 18 pixels and 360 gives 36. The 1e12 limit ends the doubling when a degree takes up no pixels
  // at all.
  if (step == 0) {
    step = 360;
    while (step * pixels_per_degree < min_spacing && step < 1e12L) step *= 2;
  }
  TTickSet ticks;
  // The small tolerance keeps a tick that rounding puts just outside the axis. From -190 to 10
  // degrees with a step of 45, i runs from -4 to 0, which gives ticks from -180 to 0.
  const long double first = std::ceil(lo / step - 1e-9L), last = std::floor(hi / step + 1e-9L);
  // Written as a negation so that a count that is not a number also ends here, with no ticks.
  if (!(last - first < kMaxTicks)) return ticks;
  for (long double i = first; i <= last; ++i) ticks.Add({i * step, 0, false});
  return ticks;
}

struct TPanel {
  TPageLayout Page;  // its plot box and the label room of its y axis
  TAxisMap Y;
  TTickSet Ticks;
};

// The room of a panel's y labels: from below the line of its title to above the next thing down.
TPageLayout PanelPage(const TPageLayout& page, const TBox& box, int title_top, int below) {
  TPageLayout p = page;
  p.Plot = box;
  p.AxisTitleTop = title_top;
  p.XLabelTop = below;
  return p;
}

void DrawSeries(Canvas& canvas, const TBodePlot& plot, const TAxisMap& x, const TPanel& panel, bool gain) {
  for (size_t i = 0; i < Shown(plot); ++i) {
    const TBodeLine& line = plot.Lines[i];
    const TColor colour = kRunColours[i];
    canvas.SetPenColor(colour);
    {
      // The block ends the polyline's life before the first marker is drawn, so the line cannot
      // paint over the markers.
      TPolyline poly(canvas, panel.Page.Plot);
      for (const TBodePoint& p : line.Points) {
        // A point without a usable frequency is skipped, so the points on either side of it are
        // joined; one that only lacks its value is still passed on, to break the line.
        if (Placeable(p)) poly.Add(x.Pixel(p.Frequency), panel.Y.Pixel(gain ? p.GainDb : p.PhaseDeg));
      }
    }
    const TBox& box = panel.Page.Plot;
    for (const TBodePoint& p : line.Points) {
      if (!Placeable(p)) continue;
      const long double px = x.Pixel(p.Frequency), py = panel.Y.Pixel(gain ? p.GainDb : p.PhaseDeg);
      if (!std::isfinite(py) || !box.Contains(px, py)) continue;
      const int mx = PixelWithin(px, box.Left, box.Right - 1), my = PixelWithin(py, box.Top, box.Bottom - 1);
      DrawPointMarker(canvas, mx, my, colour);
      if (p.Flagged) DrawFlagMarker(canvas, mx, my);
    }
  }
}

}  // namespace

void PaintBodePlot(Canvas& canvas, const TBodePlot& plot) {
  const TBox whole = CanvasBox(canvas);
  TRange x_range(true), gain_range, phase_range;
  bool flagged = false;
  for (size_t i = 0; i < Shown(plot); ++i) {
    for (const TBodePoint& p : plot.Lines[i].Points) {
      // One finite value is enough for a point to count, since it then shows in one of the panels.
      if (!Placeable(p) || !(std::isfinite(p.GainDb) || std::isfinite(p.PhaseDeg))) continue;
      x_range.Add(p.Frequency);
      gain_range.Add(p.GainDb);
      phase_range.Add(p.PhaseDeg);
      flagged |= p.Flagged;
    }
  }
  if (x_range.Empty()) {
    DrawNoData(canvas, whole, plot.Title, plot.NoDataWhy);
    return;
  }
  const TScale x_scale(x_range, kXPad);
  std::vector<const TBodeGuide*> guides;
  for (const TBodeGuide& g : plot.Guides) {
    if (std::isfinite(g.Frequency) && g.Frequency >= x_scale.Lo() && g.Frequency <= x_scale.Hi()) guides.push_back(&g);
  }

  TLegend legend;
  for (size_t i = 0; i < Shown(plot); ++i) {
    legend.Add({TLegendSymbol::LineAndMarker, kRunColours[i], kRunColours[i], plot.Lines[i].Name, {}});
  }
  if (flagged && !plot.FlagName.empty())
    legend.Add({TLegendSymbol::Flag, kFaultColour, kFaultColour, plot.FlagName, {}});
  if (!guides.empty() && !plot.GuideName.empty()) {
    legend.Add({TLegendSymbol::Line, kGuideColour, kGuideColour, plot.GuideName, {}});
  }

  TPageLayout page = LayoutPage(canvas, whole, plot.Title, legend);
  DrawPageBackground(canvas, page, plot.Title);
  if (!page.Usable()) return;
  const int h = page.LabelHeight;
  // Between the panels: the line of the phase panel's title and half a label above its frame.
  const int between = kPad + h + h / 2 + 2;
  // With a height of 300 and 31 between, each panel gets 134 pixels. The phase panel is placed
  // from the bottom up, so the pixel lost to the division widens the gap to 32.
  const int panel_height = (page.Plot.Height() - between) / 2;
  if (panel_height < 2 * h) return;
  const int phase_title_top = page.Plot.Top + panel_height + kPad;
  TBox gain_box = page.Plot, phase_box = page.Plot;
  gain_box.Bottom = gain_box.Top + panel_height;
  phase_box.Top = page.Plot.Bottom - panel_height;

  // The points may carry phases only, or gains only; the panel left without values still needs a
  // range to build its scale from.
  if (gain_range.Empty()) gain_range.Add(0.0L);
  if (phase_range.Empty()) phase_range.Add(0.0L);
  TPanel gain{PanelPage(page, gain_box, page.AxisTitleTop, phase_title_top), {}, {}};
  TPanel phase{PanelPage(page, phase_box, phase_title_top, page.XLabelTop), {}, {}};
  gain.Y = TAxisMap{TScale(gain_range, kYPad), gain_box.Bottom - 1, gain_box.Top};
  phase.Y = TAxisMap{TScale(phase_range, kYPad), phase_box.Bottom - 1, phase_box.Top};
  gain.Ticks = ChooseTicks(gain.Y, gain.Page.YLabelRoom(), kMinYTickSpacing);
  phase.Ticks = DegreeTicks(phase.Y, kMinYTickSpacing);
  // One left margin for both, so that the panels line up over the shared frequency axis.
  const int left =
      whole.Left + kPad + std::max(MaxLabelWidth(gain.Ticks), MaxLabelWidth(phase.Ticks)) + kTickLength + 2;
  const int right = whole.Right - 2 * kPad;
  if (right - left < 4 * h) return;
  // Each panel holds its own copy of the plot box, so the new margins go into both copies and into
  // the page. The local gain_box and phase_box keep the old sides; only their tops and bottoms are
  // used from here on.
  for (TPanel* panel : {&gain, &phase}) {
    panel->Page.Plot.Left = left;
    panel->Page.Plot.Right = right;
  }
  page.Plot.Left = left;
  page.Plot.Right = right;
  const TAxisMap x{x_scale, left, right - 1};
  const TTickSet x_ticks = ChooseTicks(x, page.XLabelRoom(), kMinXTickSpacing);

  for (TPanel* panel : {&gain, &phase}) {
    DrawXGrid(canvas, x, x_ticks, panel->Page.Plot);
    DrawYGrid(canvas, panel->Y, panel->Ticks, panel->Page.Plot);
  }
  // 0 dB, where the output moves as much as the input.
  const long double zero = gain.Y.Pixel(0);
  if (gain.Page.Plot.Contains(left, zero)) {
    canvas.SetPenColor(kReferenceLineColour);
    const int y = PixelWithin(zero, gain_box.Top, gain_box.Bottom - 1);
    canvas.MoveTo(left, y);
    canvas.LineTo(right, y);
  }
  // The guides across both panels, their labels at the top of the gain panel, moved down a line
  // where they would run into the one before.
  int label_right = left - 1, label_row = 0;
  for (const TBodeGuide* g : guides) {
    const int gx = PixelWithin(x.Pixel(g->Frequency), left, right - 1);
    canvas.SetPenColor(kGuideColour);
    for (const TPanel* panel : {&gain, &phase}) {
      canvas.MoveTo(gx, panel->Page.Plot.Top);
      canvas.LineTo(gx, panel->Page.Plot.Bottom);
    }
    if (g->Label.empty()) continue;
    const int width = TextWidth(g->Label, kLabelPoints);
    // A label 60 pixels wide at a guide on pixel 100 ends at 163. A guide at 150 would start its
    // label at 153, so it goes to row 1 and moves label_right to 213; one at 220 starts at 223,
    // clear of both, and returns to row 0.
    label_row = gx + 3 <= label_right + 4 ? label_row + 1 : 0;
    const int top = gain_box.Top + 2 + label_row * (h + 1);
    // A label that would leave the gain panel is dropped, while its guide line stays.
    if (top + h > gain_box.Bottom) continue;
    canvas.SetFontSize(kLabelPoints);
    canvas.SetFontColor(kGuideColour);
    canvas.SetBrushColor(kPlotBackground);
    DrawTextTo(canvas, gx + 3, top, g->Label, kLabelPoints, right - 1);
    label_right = std::max(label_right, gx + 3 + width);
  }
  DrawSeries(canvas, plot, x, gain, true);
  DrawSeries(canvas, plot, x, phase, false);
  for (const TPanel* panel : {&gain, &phase}) {
    DrawFrame(canvas, panel->Page.Plot);
    DrawYTicks(canvas, panel->Page, panel->Y, panel->Ticks);
  }
  DrawXTicks(canvas, phase.Page, x, x_ticks);
  DrawAxisTitle(canvas, whole.Left + kPad, page.AxisTitleTop, whole.Right - kPad, plot.GainTitle);
  DrawAxisTitle(canvas, whole.Left + kPad, phase_title_top, whole.Right - kPad, plot.PhaseTitle);
  DrawXTitle(canvas, page, plot.XTitle);
  legend.Draw(canvas, page.Legend, h);
}
