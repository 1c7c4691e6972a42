/*
 * Fills a shaded band as plain rectangles, one pair of neighbouring stops at a time. Each pixel
 * column between the two stops gets its top and bottom by linear interpolation, and columns with
 * equal ends are merged into one rectangle. PixelWithin keeps the pixels inside the plot box.
 */
#include "band.h"

#include <algorithm>
#include <cmath>

#include "palette.h"

bool TBandStop::Present() const { return std::isfinite(Top) && std::isfinite(Bottom); }

void DrawBand(Canvas& canvas, const TBox& plot, std::span<const TBandStop> stops, TColor colour) {
  canvas.SetBrushColor(colour);
  const auto fill = [&](long double left, long double right, long double top, long double bottom) {
    const int l = PixelWithin(left, plot.Left, plot.Right), r = PixelWithin(right, plot.Left, plot.Right);
    const int t = PixelWithin(top, plot.Top, plot.Bottom - 1), b = PixelWithin(bottom, plot.Top, plot.Bottom - 1);
    if (r > l) canvas.FillRect(l, t, r, b + 1);
  };
  for (size_t k = 0; k < stops.size(); ++k) {
    const TBandStop& a = stops[k];
    if (!a.Present()) continue;
    const bool next = k + 1 < stops.size() && stops[k + 1].Present();
    const bool previous = k > 0 && stops[k - 1].Present();
    if (!next) {
      // A stop whose band joins no neighbour's gets a short bar of its own.
      if (!previous) fill(a.X - 2, a.X + 3, a.Top, a.Bottom);
      continue;
    }
    const TBandStop& b = stops[k + 1];
    const int first = PixelWithin(a.X, plot.Left, plot.Right - 1), last = PixelWithin(b.X, plot.Left, plot.Right - 1);
    int run_start = first, run_top = 0, run_bottom = -1;
    for (int column = first; column <= last; ++column) {
      // Rounded or clipped columns can lie outside a.X..b.X, so the share is clamped to 0..1
      // below; two stops at the same X take a's ends instead of dividing by zero.
      const long double f = b.X > a.X ? (column - a.X) / (b.X - a.X) : 0;
      const long double fc = std::clamp<long double>(f, 0, 1);
      const int top = PixelWithin(a.Top + (b.Top - a.Top) * fc, plot.Top, plot.Bottom - 1);
      const int bottom = PixelWithin(a.Bottom + (b.Bottom - a.Bottom) * fc, plot.Top, plot.Bottom - 1);
      // The first column only opens a run: before it, run_top and run_bottom hold no real ends to
      // fill.
      if (column > run_start && (top != run_top || bottom != run_bottom)) {
        fill(run_start, column, run_top, run_bottom);
        run_start = column;
      }
      run_top = top;
      run_bottom = bottom;
    }
    fill(run_start, last + 1, run_top, run_bottom);
  }
  canvas.SetBrushColor(kPlotBackground);
}
