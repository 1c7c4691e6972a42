#pragma once
// A tornado for one-at-a-time studies: one bar per parameter from the metric at -P % to the
// metric at +P % of its base value, around a vertical line at the base run's metric, sorted by
// effect size with the largest on top. Each bar's label names the parameter and its two values.

#include <string>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"

struct TTornadoBar {
  std::string Name;        // the parameter
  std::string LowText;     // its value at -P %, as typed
  std::string HighText;    // its value at +P %
  double Low = kNoValue;   // the metric at -P %
  double High = kNoValue;  // the metric at +P %
  TRunState LowState = TRunState::Ok, HighState = TRunState::Ok;
  uint64_t LowRun = kNoRun, HighRun = kNoRun;  // the caller's numbers for the two runs, handed back in hits
};

struct TTornadoPlot {
  std::string Title;
  std::string XTitle;      // the metric, with its unit
  double Percent = 10;     // P: names the two sides in the legend
  double Base = kNoValue;  // the base run's metric; without it each bar is split at its middle
  TRunState BaseState = TRunState::Ok;
  uint64_t BaseRun = kNoRun;
  std::vector<TTornadoBar> Bars;
};

// The effect size a bar is sorted by: the span from its low to its high metric, or, with one
// of them missing, the distance of the other from the base (0 without either).
double TornadoEffect(const TTornadoBar& bar, double base);

// Returns the hits of the runs that name themselves, in drawing order but for the base run's
// line, which comes first so that the bars lie on top of it: each bar's halves, then the
// markers of its runs that did not end well.
std::vector<TPlotHit> PaintTornado(Canvas& canvas, const TTornadoPlot& plot);
