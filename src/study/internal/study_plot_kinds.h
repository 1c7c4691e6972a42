#pragma once
// The pictures of study_plot.h, one painter per kind, and what they share: how an axis is
// titled, spaced and read as numbers. Private to the study library.

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"
#include "study_file.h"
#include "study_plot_data.h"

namespace study_plot {

bool IsSeed(const TAxis& axis);
// A check box's 0 and 1, the vane's USU and USD: values without a place on a number line.
bool HasWords(const TAxis& axis);
// The typed text as the number it stands for; NaN for a word.
double AxisNumber(const TAxis& axis, std::string_view text);
// Along a line plot's x: a log axis logarithmically, words one slot each, the rest by value.
TAxisScale LineScale(const TAxis& axis);
// "Ship speed [m/s] (EdSpeed)": the panel's caption, which carries the unit, and the name the
// study file uses.
std::string AxisTitle(const TAxis& axis);
// "rms_error [deg]".
std::string MetricTitle(const TMetricSpec& metric);
// "turn_change.study: rms_error" and what the picture sums up.
std::string PictureTitle(std::string_view name, std::string_view what, std::string_view note = {});

// Each painter hands back the hits of the runs it drew, or none without `hits` (a picture for a
// file): then it holds no point per run but draws them as they come from the data.
std::vector<TPlotHit> PaintLine(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintSeedSpread(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintSeedBand(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintLines(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintGridHeatMap(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintLhsScatter(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintOatTornado(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);
std::vector<TPlotHit> PaintPanels(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits);

}  // namespace study_plot
