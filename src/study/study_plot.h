#pragma once
// A study's results as the plot that fits the study, drawn on a Canvas: the one place that
// turns axes, combine kinds and results into the plot layer's inputs (which know nothing of
// studies), so that the CLI's SVG files and the study window show the same pictures.
//
//   one axis of a grid or a zip    the metric against it: a line with markers; log spaced for a
//                                  log axis, one slot per value in the order met for a check box
//                                  or the vane (values repeated in a list are summed up as below)
//   one Seed axis (grid, zip, lhs) the spread over the sea states: each seed's run a point, the
//                                  mean and a band of one standard deviation either side
//   a grid of one axis and Seed    each run a point at its axis value, the mean over the seeds
//                                  as a line and their min..max as a band (a box per word value)
//   a grid of a check box or the   one line per word value against the other axis (each point
//   vane and one other axis        the mean over the seeds when a Seed axis is there too, with
//   (and Seed)                     its min..max band)
//   a grid of two axes (and Seed)  a heat map: the first axis up, the second across, labelled with
//                                  the typed texts; a range spaced
//                                  by value, a log axis logarithmically, a list one cell a value;
//                                  each cell the mean over the seeds when a Seed axis is there
//   combine lhs                    a scatter of the runs against each axis (side by side for
//                                  several, Seed axes left out), with a least-squares trend
//   combine oat                    a tornado: a bar per axis around the base run
//   more axes, or zip              one line plot per axis side by side (a Seed axis left out when
//                                  others vary), each point the mean over the runs that share
//                                  its value with a min..max band, as the title and legend say
//
// When there is nothing to draw the picture says why: no run has finished, or the metric is
// empty in every run (and when a metric is: "no set-course step inside the metric window").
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
#include "study_plot_data.h"
#include "study_result.h"

enum class TStudyPlotKind : uint8_t {
  None,        // nothing to plot: a search study, or a study that varies nothing
  Line,        // one axis
  SeedSpread,  // one Seed axis
  SeedBand,    // a grid of one axis and Seed
  Lines,       // a grid of a word axis and one other (and Seed): a line per word value
  HeatMap,     // a grid of two axes (and Seed)
  Scatter,     // combine lhs
  Tornado,     // combine oat
  Panels,      // one line plot per axis
};

TStudyPlotKind ChooseStudyPlot(const TStudy& study);

// Paints the plot of ChooseStudyPlot for `metric` over the whole canvas, from `results` in any
// order and any subset of the study's runs (runs without a result are left out, or are cells
// without a value). `name` names the study in the title (its file name); empty leaves it out.
// Returns the hits of every run drawn.
std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                     const TMetricSpec& metric, std::string_view name);
// The same from what a plot keeps of the results (study_plot_data.h); without `hits` (a picture
// for a file) none are handed back, and the paint holds nothing per run: a plot of a million
// runs takes no more memory than the data's value and state of each.
std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudyPlotData& data, std::string_view name,
                                     bool hits = true);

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

// "run 5: EdTcTrnChange=2, EdSpeed=3": the run's number and its axis values, as a legend or a
// tooltip names it.
std::string RunCaption(const TStudy& study, const TStudyResult& result);
