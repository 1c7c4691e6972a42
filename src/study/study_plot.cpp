#include "study_plot.h"

#include <algorithm>
#include <cmath>

#include "heat_map.h"
#include "line_plot.h"
#include "number_text.h"
#include "overlay_plot.h"
#include "panel_table.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "run_plan.h"
#include "script_words.h"
#include "study_csv.h"
#include "tornado.h"

namespace {

bool IsSeed(const TAxis& axis) { return axis.Target.Kind == TAxisKind::Seed; }

// A check box's 0 and 1, the vane's USU and USD: values without a place on a number line.
bool HasWords(const TAxis& axis) {
  return axis.Target.Kind == TAxisKind::CheckBox || axis.Target.Kind == TAxisKind::Vane;
}

// The typed text as the number it stands for; NaN for a word.
double AxisNumber(const TAxis& axis, std::string_view text) {
  switch (axis.Target.Kind) {
    case TAxisKind::Field: {
      double value = kNoValue;
      return ReadFieldNumber(text, value) ? value : kNoValue;
    }
    case TAxisKind::Seed: {
      uint64_t seed = 0;
      return ReadWholeNumber(text, kMaxSeed, seed) ? static_cast<double>(seed) : kNoValue;
    }
    case TAxisKind::CheckBox:
    case TAxisKind::Vane: return kNoValue;
  }
  return kNoValue;
}

// Along a line plot's x: a log axis logarithmically, words one slot each, the rest by value.
TAxisScale LineScale(const TAxis& axis) {
  if (HasWords(axis)) return TAxisScale::Category;
  return axis.Form == TAxisForm::Log ? TAxisScale::Log : TAxisScale::Linear;
}

// Along a heat map's side: a range by value, a log axis logarithmically, and a list (the values
// the user picked, often uneven) one equal cell per value.
TAxisScale CellScale(const TAxis& axis) {
  if (HasWords(axis)) return TAxisScale::Category;
  switch (axis.Form) {
    case TAxisForm::Range: return TAxisScale::Linear;
    case TAxisForm::Log: return TAxisScale::Log;
    case TAxisForm::List:
    case TAxisForm::FromField: return TAxisScale::Category;
  }
  return TAxisScale::Category;
}

// "Ship speed [m/s] (EdSpeed)": the panel's caption, which carries the unit, and the name the
// study file uses.
std::string AxisTitle(const TAxis& axis) {
  std::string caption;
  switch (axis.Target.Kind) {
    case TAxisKind::Field: caption = TrimBlanks(axis.Target.Field->LabelCaption); break;
    case TAxisKind::CheckBox: caption = TrimBlanks(axis.Target.Switch->Caption); break;
    case TAxisKind::Seed: return "Seed (sea state)";
    case TAxisKind::Vane: caption = "Vane type"; break;
  }
  return caption.empty() ? axis.Name : caption + " (" + axis.Name + ")";
}

// "rms_error [deg]".
std::string MetricTitle(const TMetricSpec& metric) {
  std::string title = metric.Name;
  if (metric.Unit[0] != '\0') title += std::string(" [") + metric.Unit + "]";
  return title;
}

// "turn_change.study: rms_error" and what the picture sums up.
std::string PictureTitle(std::string_view name, std::string_view what, std::string_view note = {}) {
  std::string title;
  if (!name.empty()) {
    title += name;
    title += ": ";
  }
  title += what;
  title += note;
  return title;
}

double MetricOf(const TStudyResult& result, const TMetricSpec& metric) {
  return MetricNumber(result.Metrics, metric).value_or(kNoValue);
}

// The results in run order, as the points of a category axis meet their values.
std::vector<const TStudyResult*> InRunOrder(std::span<const TStudyResult> results) {
  std::vector<const TStudyResult*> ordered;
  ordered.reserve(results.size());
  for (const TStudyResult& result : results) ordered.push_back(&result);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TStudyResult* a, const TStudyResult* b) { return a->Index < b->Index; });
  return ordered;
}

// The metric against axis `a`, one point per run.
TLinePlot AxisLine(const TStudy& study, size_t a, const std::vector<const TStudyResult*>& results,
                   const TMetricSpec& metric) {
  const TAxis& axis = study.Axes[a];
  TLinePlot plot;
  plot.XTitle = AxisTitle(axis);
  plot.YTitle = MetricTitle(metric);
  plot.XScale = LineScale(axis);
  plot.Points.reserve(results.size());
  for (const TStudyResult* result : results) {
    if (result->Values.size() <= a) continue;
    TLinePoint& point = plot.Points.emplace_back();
    point.Label = result->Values[a];
    point.X = AxisNumber(axis, point.Label);
    point.Y = MetricOf(*result, metric);
    point.State = RunStateOf(*result);
    point.Run = result->Index;
  }
  return plot;
}

bool LabelsRepeat(const TLinePlot& plot) {
  std::vector<std::string_view> labels;
  labels.reserve(plot.Points.size());
  for (const TLinePoint& point : plot.Points) labels.push_back(point.Label);
  std::sort(labels.begin(), labels.end());
  return std::adjacent_find(labels.begin(), labels.end()) != labels.end();
}

// The runs that share a value as one point: their mean, with their min..max as the band.
void SumUp(TLinePlot& plot, std::string line_name) {
  plot.Points = SummarizeSeeds(plot.Points);
  plot.LineName = std::move(line_name);
  plot.BandName = "min..max";
}

std::vector<TPlotHit> PaintLine(Canvas& canvas, const TStudy& study, const std::vector<const TStudyResult*>& results,
                                const TMetricSpec& metric, std::string_view name) {
  TLinePlot plot = AxisLine(study, 0, results, metric);
  plot.Title = PictureTitle(name, metric.Name);
  // lhs over a list, or a list that names a value twice: the runs of one value summed up.
  if (LabelsRepeat(plot)) {
    SumUp(plot, "mean of the runs with that value");
    plot.Title += ", mean of the runs with each value";
  }
  return PaintLinePlot(canvas, plot);
}

std::vector<TPlotHit> PaintSeedBand(Canvas& canvas, const TStudy& study,
                                    const std::vector<const TStudyResult*>& results, const TMetricSpec& metric,
                                    std::string_view name) {
  const size_t seed = IsSeed(study.Axes[1]) ? 1 : 0, other = 1 - seed;
  TLinePlot plot = AxisLine(study, other, results, metric);
  const std::string seeds = std::to_string(study.Axes[seed].Count) + " seeds";
  SumUp(plot, "mean over the " + seeds);
  plot.BandName = "min..max over the " + seeds;
  plot.Title = PictureTitle(name, metric.Name, ", mean over " + seeds);
  return PaintLinePlot(canvas, plot);
}

THeatAxis CellAxis(const TAxis& axis) {
  THeatAxis cells;
  cells.Title = AxisTitle(axis);
  cells.Scale = CellScale(axis);
  cells.Labels.reserve(axis.Count);
  cells.Values.reserve(axis.Count);
  // Each cell is labelled with the text typed (a computed value at its field's decimals,
  // "1.585"), as the CSV shows it.
  for (uint64_t k = 0; k < axis.Count; ++k) {
    std::string text = axis.ValueText(k);
    cells.Values.push_back(AxisNumber(axis, text));
    cells.Labels.push_back(std::move(text));
  }
  return cells;
}

std::vector<TPlotHit> PaintGridHeatMap(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                       const TMetricSpec& metric, std::string_view name) {
  THeatMap map;
  map.Title = PictureTitle(name, metric.Name);
  map.ValueTitle = MetricTitle(metric);
  // The grid's last axis runs fastest: run j * nx + i has the first axis's value j (up) and
  // the second's value i (across), which is the heat map's cell order.
  map.Y = CellAxis(study.Axes[0]);
  map.X = CellAxis(study.Axes[1]);
  map.Cells.resize(map.X.Labels.size() * map.Y.Labels.size());
  for (const TStudyResult& result : results) {
    if (result.Index >= map.Cells.size()) continue;
    map.Cells[result.Index] = {MetricOf(result, metric), RunStateOf(result), result.Index};
  }
  return PaintHeatMap(canvas, map);
}

std::vector<TPlotHit> PaintOatTornado(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                      const TMetricSpec& metric, std::string_view name) {
  const TRunPlan plan(study);
  std::vector<const TStudyResult*> by_run(plan.Count(), nullptr);
  for (const TStudyResult& result : results) {
    if (result.Index < by_run.size()) by_run[result.Index] = &result;
  }
  TTornadoPlot plot;
  plot.Title = PictureTitle(name, metric.Name);
  plot.XTitle = MetricTitle(metric);
  plot.Percent = study.Combine.Percent;
  if (!by_run.empty() && by_run[0] != nullptr) {
    plot.Base = MetricOf(*by_run[0], metric);
    plot.BaseState = RunStateOf(*by_run[0]);
    plot.BaseRun = 0;
  }
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    TTornadoBar& bar = plot.Bars.emplace_back();
    bar.Name = study.Axes[a].Name;
    const uint64_t low = 2 * a + 1, high = 2 * a + 2;
    if (high < plan.Count()) {
      bar.LowText = plan.Values(low)[a];
      bar.HighText = plan.Values(high)[a];
    }
    if (low < by_run.size() && by_run[low] != nullptr) {
      bar.Low = MetricOf(*by_run[low], metric);
      bar.LowState = RunStateOf(*by_run[low]);
      bar.LowRun = low;
    }
    if (high < by_run.size() && by_run[high] != nullptr) {
      bar.High = MetricOf(*by_run[high], metric);
      bar.HighState = RunStateOf(*by_run[high]);
      bar.HighRun = high;
    }
  }
  return PaintTornado(canvas, plot);
}

std::vector<TPlotHit> PaintPanels(Canvas& canvas, const TStudy& study, const std::vector<const TStudyResult*>& results,
                                  const TMetricSpec& metric, std::string_view name) {
  const bool others = std::any_of(study.Axes.begin(), study.Axes.end(), [](const TAxis& a) { return !IsSeed(a); });
  std::vector<TLinePlot> plots;
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    if (others && IsSeed(study.Axes[a])) continue;  // the seeds are what the band spans
    TLinePlot& plot = plots.emplace_back(AxisLine(study, a, results, metric));
    SumUp(plot, "mean of the runs with that value");
  }
  return PaintLinePlots(canvas, PictureTitle(name, metric.Name, ", each point the mean over the other axes"), plots);
}

}  // namespace

TRunState RunStateOf(const TStudyResult& result) {
  if (result.Status.starts_with(kStatusFaultPrefix)) return TRunState::Fault;
  if (result.Status == kStatusDiverged) return TRunState::Diverged;
  return TRunState::Ok;
}

std::string RunCaption(const TStudy& study, const TStudyResult& result) {
  std::string caption = "run " + std::to_string(result.Index);
  const auto add = [&](size_t a) {
    if (a >= study.Axes.size() || a >= result.Values.size()) return;
    caption += caption.find(':') == std::string::npos ? ": " : ", ";
    caption += study.Axes[a].Name + "=" + result.Values[a];
  };
  if (study.Combine.Kind == TCombineKind::Oat) {
    // Every other axis shows its field's initial text: only the one varied tells the run apart.
    if (result.Index == 0) return caption + ": base";
    add(static_cast<size_t>((result.Index - 1) / 2));
    return caption;
  }
  for (size_t a = 0; a < study.Axes.size(); ++a) add(a);
  return caption;
}

TStudyPlotKind ChooseStudyPlot(const TStudy& study) {
  const size_t axes = study.Axes.size();
  if (study.Search || axes == 0) return TStudyPlotKind::None;
  switch (study.Combine.Kind) {
    case TCombineKind::Oat: return TStudyPlotKind::Tornado;
    case TCombineKind::Zip:
    case TCombineKind::Lhs: return axes == 1 ? TStudyPlotKind::Line : TStudyPlotKind::Panels;
    case TCombineKind::Grid:
      if (axes == 1) return TStudyPlotKind::Line;
      if (axes == 2) {
        return IsSeed(study.Axes[0]) || IsSeed(study.Axes[1]) ? TStudyPlotKind::SeedBand : TStudyPlotKind::HeatMap;
      }
      return TStudyPlotKind::Panels;
  }
  return TStudyPlotKind::None;
}

std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                     const TMetricSpec& metric, std::string_view name) {
  switch (ChooseStudyPlot(study)) {
    case TStudyPlotKind::None: break;
    case TStudyPlotKind::Line: return PaintLine(canvas, study, InRunOrder(results), metric, name);
    case TStudyPlotKind::SeedBand: return PaintSeedBand(canvas, study, InRunOrder(results), metric, name);
    case TStudyPlotKind::HeatMap: return PaintGridHeatMap(canvas, study, results, metric, name);
    case TStudyPlotKind::Tornado: return PaintOatTornado(canvas, study, results, metric, name);
    case TStudyPlotKind::Panels: return PaintPanels(canvas, study, InRunOrder(results), metric, name);
  }
  DrawNoData(canvas, CanvasBox(canvas), PictureTitle(name, metric.Name));
  return {};
}

std::vector<TPlotHit> PaintStudyTraces(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> runs,
                                       const TStudyTraceOptions& options, std::string_view name) {
  const TTraceColumn& column = options.Column != nullptr ? *options.Column : *FindTraceColumn("e");
  const std::string unit = column.Unit.empty() ? "" : " [" + std::string(column.Unit) + "]";
  TOverlayPlot plot;
  plot.XTitle = "time [s]";
  plot.Runs.reserve(runs.size());
  for (const TStudyResult& run : runs) {
    TTrace& trace = plot.Runs.emplace_back();
    trace.Name = RunCaption(study, run);
    trace.Run = run.Index;
    trace.Time.reserve(run.Trace.size());
    trace.Value.reserve(run.Trace.size());
    for (const TTraceSample& sample : run.Trace) {
      if (!(sample.Time >= options.From && sample.Time <= options.To)) continue;
      trace.Time.push_back(sample.Time);
      trace.Value.push_back(TraceValue(sample, column));
    }
    // Only a baseline among the runs drawn counts.
    if (options.Baseline == run.Index && plot.Baseline < 0 && plot.Runs.size() <= kMaxOverlayRuns) {
      plot.Baseline = static_cast<int>(plot.Runs.size() - 1);
    }
  }
  plot.Difference = options.Difference && plot.Baseline >= 0;
  if (plot.Difference) {
    const std::string baseline = "run " + std::to_string(*options.Baseline);
    plot.Title = PictureTitle(name, column.Caption, ", difference to " + baseline);
    plot.YTitle = std::string(column.Caption) + " \xE2\x88\x92 " + baseline + unit;  // U+2212 minus
  } else {
    plot.Title = PictureTitle(name, column.Caption, " against time");
    plot.YTitle = std::string(column.Caption) + unit;
  }
  return PaintOverlay(canvas, plot);
}
