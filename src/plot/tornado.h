#pragma once
// A tornado for one-at-a-time studies: one bar per parameter from the metric at -P % to the
// metric at +P % of its base value, around a vertical line at the base run's metric, sorted by
// effect size with the largest on top. Each bar's label names the parameter and its two values.

#include <string>
#include <vector>

#include "canvas.h"
#include "plot_types.h"

struct TTornadoBar {
  std::string Name;        // the parameter
  std::string LowText;     // its value at -P %, as typed
  std::string HighText;    // its value at +P %
  double Low = kNoValue;   // the metric at -P %
  double High = kNoValue;  // the metric at +P %
  TRunState LowState = TRunState::Ok, HighState = TRunState::Ok;
};

struct TTornadoPlot {
  std::string Title;
  std::string XTitle;      // the metric, with its unit
  double Percent = 10;     // P: names the two sides in the legend
  double Base = kNoValue;  // the base run's metric; without it each bar is split at its middle
  TRunState BaseState = TRunState::Ok;
  std::vector<TTornadoBar> Bars;
};

// The effect size a bar is sorted by: the span from its low to its high metric, or, with one
// of them missing, the distance of the other from the base (0 without either).
double TornadoEffect(const TTornadoBar& bar, double base);

void PaintTornado(Canvas& canvas, const TTornadoPlot& plot);
