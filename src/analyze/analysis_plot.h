#pragma once
// The picture of a study's analysis, drawn through src/plot so that the command line's SVG and
// the study window show the same: for sobol, horizontal bars of S1 and ST per axis with their
// intervals' whiskers, ranked by ST; for morris, mu* against sigma, each point labelled with its
// axis; for oat, bars of each axis's effects at -P % and +P %, ranked. One panel per metric, at
// most kMaxAnalysisPanels, side by side with one legend.
//
// Of more metrics than that, the panels go to those that have something to draw, in their
// order: a study's CSV holds counts such as `samples` or `faults` that seldom vary, and a panel
// of "no data" would push out a metric that does.

#include <cstddef>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "study_analysis.h"

inline constexpr size_t kMaxAnalysisPanels = 4;

// The metrics the picture draws a panel for, as indices into analysis.Metrics, in order.
std::vector<size_t> PlottedMetrics(const TStudyAnalysis& analysis);

// `name` names the study in the title (its file name); empty leaves it out. The hits of the
// bars and points carry their axis's index in the analysis.
std::vector<TPlotHit> PaintAnalysisPlot(Canvas& canvas, const TStudyAnalysis& analysis, std::string_view name);
