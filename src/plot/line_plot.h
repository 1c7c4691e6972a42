#pragma once
// A metric against one parameter: a line with a marker at every point, the points of runs that
// had a fault or diverged drawn with markers of their own and named in the legend, optionally a
// band from each point's low to its high value (the mean line with min..max across sea states).
// Several such plots of one metric can share a picture, side by side on one y range.

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"

struct TLinePoint {
  double X = 0;         // the parameter's value; not used on a category axis
  std::string Label;    // the value as typed: the point's label on a category axis
  double Y = kNoValue;  // the metric; a value that is not finite is no value
  // The band's ends at this point; not drawn unless both are finite.
  double Low = kNoValue, High = kNoValue;
  TRunState State = TRunState::Ok;
  uint64_t Run = kNoRun;  // the caller's number for the run behind the point, handed back in its hit
};

struct TLinePlot {
  std::string Title;   // the picture's (or the panel's) title
  std::string XTitle;  // the parameter, with its unit
  std::string YTitle;  // the metric, with its unit
  // Linear and Log place the points by X (in increasing X, log spaced on Log, where points
  // whose X is not positive are left out); Category places them evenly in the order given,
  // labelled with their texts.
  TAxisScale XScale = TAxisScale::Linear;
  std::vector<TLinePoint> Points;
  std::string LineName;  // the line's legend entry; none when empty
  std::string BandName;  // the band's legend entry, when there is a band
};

// Returns the box of each marker drawn for a point that names its run.
std::vector<TPlotHit> PaintLinePlot(Canvas& canvas, const TLinePlot& plot);

// The plots in a grid of panels as wide as the picture allows (at least about 300 pixels each,
// left to right, then down), under `title`, all on the y range of every plot's values. Returns
// the markers' boxes of every panel.
std::vector<TPlotHit> PaintLinePlots(Canvas& canvas, std::string_view title, std::span<const TLinePlot> plots);

// Runs of one parameter value over several sea states summed up as one point each: the mean
// of the values as Y, their minimum and maximum as the band, the worst state (a fault before a
// divergence). Runs are grouped by their label, in the order the labels first appear; X and
// Run are the first run's.
std::vector<TLinePoint> SummarizeSeeds(std::span<const TLinePoint> runs);
