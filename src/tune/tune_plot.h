#pragma once
// The pictures of a tune, drawn through the plot layer's scatter plot, so that the window and
// `--plot` draw the same picture:
//   - one objective: convergence, every evaluation a dot at its objective against its number
//     (feasible ones in one colour, the infeasible in another; one whose run faulted or diverged
//     marked on the axis), and the best feasible objective so far joined along them;
//   - two objectives: the front, every feasible point a dot at its two objectives, the front
//     joined in the order of the first objective, the knee labelled.
// Each marker hands back its evaluation's number as its hit's run.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "scatter_plot.h"
#include "tune_file.h"
#include "tune_point.h"

// The axis title of objective k: "rms_error [deg]", or for a sum each term with its unit
// ("rms_error [deg] + 0.3*rudder_rate_rms [deg/s]"), maximised ones said so.
std::string ObjectiveTitle(const TTuneFile& tune, size_t k);

// The plot of `points` as above, titled "NAME: convergence of ..." or "NAME: front of ...".
TScatterPlot TunePlot(const TTuneFile& tune, std::span<const TTunePoint> points, std::string_view name);

// Paints it; returns the markers' hits.
std::vector<TPlotHit> PaintTunePlot(Canvas& canvas, const TTuneFile& tune, std::span<const TTunePoint> points,
                                    std::string_view name);
