#pragma once
// A shaded band across a plot, from a low to a high value along x: the min..max of sea states
// around a line, a spread around its mean. Drawn as columns one pixel wide between the
// interpolated ends of neighbouring stops, runs of equal columns filled at once, so that a band
// over many thousand stops costs about one fill per pixel column.

#include <limits>
#include <span>

#include "canvas.h"
#include "colors.h"
#include "plot_box.h"

// One place along the band, in pixels: its x and its two ends (Top above Bottom on the screen).
// A stop whose ends are not finite breaks the band there.
struct TBandStop {
  long double X = 0;
  long double Top = std::numeric_limits<long double>::quiet_NaN();
  long double Bottom = std::numeric_limits<long double>::quiet_NaN();
  bool Present() const;
};

// Fills the band between each two neighbouring stops that are present (in increasing X); a stop
// present without a neighbour present gets a bar five pixels wide. Leaves the brush in the
// plots' background colour.
void DrawBand(Canvas& canvas, const TBox& plot, std::span<const TBandStop> stops, TColor colour);
