#pragma once
// Points in the plane, each standing for an item the caller numbers (a run): a value against a
// parameter where the items share no order (a Latin hypercube, sea states), two objectives of
// an optimisation, two indices of a screening. Each point is a marker in its group's colour (a
// square; a cross for a fault, a triangle for a divergence, as on the line plot). Optional, each
// named in the legend when given a name:
//   - groups: the points' colours and legend entries (kRunColours in order);
//   - labels: a text beside a point;
//   - paths: lines joining given points in the order given (a front, a convergence, a series);
//   - bands: a shaded spread from a low to a high value along x, with an optional middle line
//     (the mean over sea states, a confidence band);
//   - a trend: the least-squares straight line through the points with a value, straight in the
//     axes' own spacing (fitted to the logarithm on a log axis), drawn over the points.
// Several scatter plots can share a picture, side by side on one y range.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"

struct TScatterPoint {
  // On a category axis X is the slot, 0 .. categories - 1. A point whose X cannot be placed is
  // left out; one without a Y value is left out too, unless its run did not end well: then it
  // is marked on the x axis.
  double X = kNoValue;
  double Y = kNoValue;
  uint64_t Run = kNoRun;  // the caller's number for the item behind the point, handed back in its hit
  uint16_t Group = 0;     // its colour and legend entry
  TRunState State = TRunState::Ok;
};

struct TScatterLabel {
  size_t Point = 0;  // the index of the point in Points
  std::string Text;  // drawn to the right of the point (to its left where there is no room)
};

struct TScatterPath {
  std::vector<size_t> Points;  // indices into Points, joined in this order
  uint16_t Group = 0;          // the line's colour
  std::string Name;            // its legend entry; none when empty
};

struct TScatterBand {
  // Along x in increasing order: at each X the band spans Low..High, and Mid (when given, one per
  // X) is drawn as a line; an entry without a finite Low and High breaks the band there. On a
  // category axis each entry is a box across a third of its slot.
  std::vector<double> X, Low, High, Mid;
  uint16_t Group = 0;   // its colour, lightened for the shade
  std::string Name;     // the shade's legend entry
  std::string MidName;  // the middle line's
};

struct TScatterAxis {
  std::string Title;  // the quantity, with its unit
  // Linear or Log by value (a point not positive on Log is left out); Category (x only) one
  // slot per text of Categories, labelled with it.
  TAxisScale Scale = TAxisScale::Linear;
  std::vector<std::string> Categories;
  // The range holds 0 (on Linear), for a quantity never below it whose size is read against
  // none, such as a mean |effect|: without it the smallest value would sit at the axis's start.
  bool FromZero = false;
};

struct TScatterPlot {
  std::string Title;  // the picture's (or the panel's) title
  TScatterAxis X, Y;
  std::vector<TScatterPoint> Points;
  // The groups' names, in group order; a group without a name (or beyond the list) has no
  // legend entry. Colours repeat after kRunColourCount groups.
  std::vector<std::string> Groups;
  std::vector<TScatterLabel> Labels;
  std::vector<TScatterPath> Paths;
  std::vector<TScatterBand> Bands;
  bool Trend = false;
  std::string TrendName;  // the trend's legend entry
  // More points given one by one instead of held, for a plot of very many: `each` is called
  // with every point, the same ones in the same order at every call (the paint goes over them
  // a few times). They are drawn, ranged, fitted and named in the legend as Points are, after
  // them, but cannot be labelled or joined.
  using TEachPoint = std::function<void(const TScatterPoint& point)>;
  std::function<void(const TEachPoint& each)> Stream;
  // Whether the streamed points are joined by a line in the order they come, in the first
  // group's colour: a line of very many points, as a path joins held ones.
  bool JoinStream = false;
  // Whether the paint hands back the markers' hits (a picture for a file needs none).
  bool Hits = true;
  std::string NoData;  // why there is nothing to draw, under "no data" when no point is drawn
};

// The least-squares line y = Intercept + Slope * x through the points with a value that can be
// placed, x and y taken as the axes space them (log10 of the value on a log axis); nullopt for
// fewer than two such points or when they all share one x.
struct TTrendLine {
  double Intercept = 0, Slope = 0;
};
std::optional<TTrendLine> FitTrend(std::span<const TScatterPoint> points, TAxisScale x_scale, TAxisScale y_scale);

// Returns the box of each marker drawn for a point that names its run, in drawing order; a
// marker drawn again on the same pixels is drawn once and leaves one hit, the later point's, so
// that a picture of many points holds no more markers than it shows.
std::vector<TPlotHit> PaintScatterPlot(Canvas& canvas, const TScatterPlot& plot);

// The plots in a grid of panels as wide as the picture allows (at least about 300 pixels each),
// under `title`, with one legend: all on the y range of every plot's values (Shared), or each
// on its own (Own, a panel per quantity). Returns the hits of every panel.
std::vector<TPlotHit> PaintScatterPlots(Canvas& canvas, std::string_view title, std::span<const TScatterPlot> plots,
                                        TPanelRange y_range = TPanelRange::Shared);
