#pragma once
// A study's results as the plot that fits the study, drawn on a Canvas: the one place that
// turns axes, combine kinds and results into the plot layer's inputs (which know nothing of
// studies), so that the CLI's SVG files and the study window show the same pictures.
//
//   one axis                       the metric against it: a line with markers; log spaced for a
//                                  log axis, one slot per value in the order met for a check box
//                                  or the vane (values repeated by lhs are summed up as below)
//   two axes, one of them Seed     the other axis: the mean over the seeds with a min..max band
//   two axes of a grid             a heat map: the first axis up, the second across, labelled with
//                                  the typed texts (computed ones to four digits); a range spaced
//                                  by value, a log axis logarithmically, a list one cell a value
//   combine oat                    a tornado: a bar per axis around the base run
//   more axes, or zip and lhs      one line plot per axis side by side (a Seed axis left out when
//                                  others vary), each point the mean over the runs that share
//                                  its value with a min..max band, as the title and legend say
//
// Runs with a fault or a divergence are marked where they lie and named in the legend. The
// title names the study and the metric; an axis is titled with its field's caption (which
// carries the field's unit) and its name, the metric with its unit from the metric table.
//
// The paints return where each run is drawn (a marker, a cell, a bar's half, a legend entry)
// with the run's number, for RunAt (plot_hit.h): a window shows the run under the mouse and
// selects it on a click. A point that sums up several runs is hit as the first of them.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "metric_table.h"
#include "plot_hit.h"
#include "plot_types.h"
#include "study_file.h"
#include "study_result.h"

enum class TStudyPlotKind : uint8_t {
  None,      // nothing to plot: a search study, or a study that varies nothing
  Line,      // one axis
  SeedBand,  // two axes of a grid, one of them Seed
  HeatMap,   // two axes of a grid
  Tornado,   // combine oat
  Panels,    // one line plot per axis
};

TStudyPlotKind ChooseStudyPlot(const TStudy& study);

// Paints the plot of ChooseStudyPlot for `metric` over the whole canvas, from `results` in any
// order and any subset of the study's runs (runs without a result are left out, or are cells
// without a value). `name` names the study in the title (its file name); empty leaves it out.
// Returns the hits of every run drawn.
std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                     const TMetricSpec& metric, std::string_view name);

struct TStudyTraceOptions {
  const TTraceColumn* Column = nullptr;  // what is drawn; null: the course error e
  std::optional<uint64_t> Baseline;      // a run of `runs` the others are compared with
  bool Difference = true;                // with a baseline: each run minus the baseline, else the values
  // The time window drawn, bounds included: the whole run by default.
  double From = -std::numeric_limits<double>::infinity();
  double To = std::numeric_limits<double>::infinity();
};

// Paints the traces of `runs` (those with samples; up to kMaxOverlayRuns are drawn, in the order
// given) against time, one colour each, the legend naming each run's number and axis values.
// Returns the hits of the legend entries, each with its run's number.
std::vector<TPlotHit> PaintStudyTraces(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> runs,
                                       const TStudyTraceOptions& options, std::string_view name);

// How a run ended, from its status ("fault: ...", "diverged", "ok").
TRunState RunStateOf(const TStudyResult& result);

// "run 5: EdTcTrnChange=2, EdSpeed=3": the run's number and its axis values, as a legend or a
// tooltip names it.
std::string RunCaption(const TStudy& study, const TStudyResult& result);
