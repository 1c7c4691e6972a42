#pragma once
// Horizontal bars with interval whiskers: estimates of a few quantities per item (the Sobol
// indices S1 and ST of each parameter), each a bar from 0 to its value in its series' colour
// with a whisker from the low to the high end of its interval. One row per item, top to bottom
// in the order given (the caller ranks them), labelled with the item's name; within a row the
// series follow one another. Several plots can share a picture as panels side by side, with one
// legend.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"

struct TIntervalBar {
  double Value = kNoValue;           // no bar without it
  double Low = kNoValue, High = kNoValue;  // no whisker without both
};

struct TIntervalBarItem {
  std::string Name;
  std::vector<TIntervalBar> Bars;  // one per series; a missing one draws nothing
  uint64_t Id = kNoRun;            // the caller's number for the item, handed back in the hits of its bars
};

struct TIntervalBarPlot {
  std::string Title;   // the picture's, or the panel's
  std::string XTitle;  // what the values are
  std::vector<std::string> Series;  // the series' legend entries, in colour order
  std::string WhiskerName;          // the whiskers' legend entry ("95 % interval"); none when empty
  std::vector<TIntervalBarItem> Items;
  std::string NoData;  // why there is nothing to draw, under "no data" when no bar has a value
};

// Returns the box of each bar drawn of an item with an Id, in drawing order.
std::vector<TPlotHit> PaintIntervalBars(Canvas& canvas, const TIntervalBarPlot& plot);

// The plots as panels side by side (as many columns as give each at least kMinPanelWidth
// pixels) under `title`, with the first plot's legend entries once at the bottom: on the x
// range of every plot's values (Shared: shares of a variance), or each on its own (Own: a panel
// per quantity, each in its own unit).
std::vector<TPlotHit> PaintIntervalBarPanels(Canvas& canvas, std::string_view title,
                                             std::span<const TIntervalBarPlot> plots,
                                             TPanelRange x_range = TPanelRange::Shared);
