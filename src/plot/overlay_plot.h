#pragma once
// Runs compared: up to twelve runs' traces of one column against time in one plot, one colour
// each from a fixed qualitative palette, with a legend naming each run; optionally each run's
// difference to a baseline run instead of its value.

#include <string>
#include <vector>

#include "canvas.h"
#include "palette.h"
#include "plot_hit.h"

struct TTrace {
  std::string Name;           // the run, as the legend names it (its axis values)
  std::vector<double> Time;   // in increasing order
  std::vector<double> Value;  // one per time; a value that is not finite breaks the trace
  uint64_t Run = kNoRun;      // the caller's number for the run, handed back in the hit of its legend entry
};

struct TOverlayPlot {
  std::string Title;
  std::string XTitle;  // the time, with its unit
  std::string YTitle;  // the column (or its difference), with its unit
  // Drawn in order, run i in kRunColours[i]; runs beyond kRunColourCount are left out and the
  // legend says how many were shown.
  std::vector<TTrace> Runs;
  int Baseline = -1;  // the index of the baseline run, or -1 for none
  // Each run's value minus the baseline's at the same time (the baseline interpolated linearly
  // between its samples; no value outside its time span or where its times do not increase).
  bool Difference = false;
};

inline constexpr size_t kMaxOverlayRuns = kRunColourCount;

// Returns the boxes of the legend entries of the runs shown that name their run: a trace is
// picked by its name.
std::vector<TPlotHit> PaintOverlay(Canvas& canvas, const TOverlayPlot& plot);
