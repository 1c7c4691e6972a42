/*
 * Turns a study and its results into a picture. ChooseStudyPlot picks the kind of plot from how
 * the axes are combined and how many of them are seeds or hold words. PaintStudyPlot asks it
 * first, then either draws a message that says why there is nothing to show or passes the data on
 * to the painter of that kind. PaintStudyTraces is a path of its own: it draws the samples of
 * several runs over time in one overlay, as plain values or as differences to a baseline run. The
 * helpers at the top supply scales, numbers and titles.
 */
#include "study_plot.h"

#include <algorithm>
#include <cmath>

#include "internal/study_plot_kinds.h"
#include "number_text.h"
#include "overlay_plot.h"
#include "panel_table.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "script_words.h"

namespace study_plot {

bool IsSeed(const TAxis& axis) { return axis.Target.Kind == TAxisKind::Seed; }

// The values of these axes are words, so AxisNumber has no number for them and LineScale gives
// them slots instead of a numeric scale.
bool HasWords(const TAxis& axis) {
  return axis.Target.Kind == TAxisKind::CheckBox || axis.Target.Kind == TAxisKind::Vane;
}

// Gives kNoValue both for a text that does not parse and for an axis of words, so a caller cannot
// tell the two apart by the result.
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

TAxisScale LineScale(const TAxis& axis) {
  if (HasWords(axis)) return TAxisScale::Category;
  return axis.Form == TAxisForm::Log ? TAxisScale::Log : TAxisScale::Linear;
}

// Reads only the Target pointer that belongs to the axis kind. A blank caption falls back to the
// bare axis name; otherwise the name follows in brackets, as in "Speed (EdSpeed)".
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

std::string MetricTitle(const TMetricSpec& metric) { return UnitTitle(metric.Name, metric.Unit); }

// The note is appended as it stands, so it has to bring its own separator, as in ", difference to
// run 3".
std::string PictureTitle(std::string_view name, std::string_view what, std::string_view note) {
  std::string title;
  if (!name.empty()) {
    title += name;
    title += ": ";
  }
  title += what;
  title += note;
  return title;
}

}  // namespace study_plot

using namespace study_plot;

std::string RunCaption(const TStudy& study, const TStudyResult& result) {
  std::string caption = "run " + std::to_string(result.Index);
  // Leaves out an axis for which the result holds no value. The first value is set off by a colon
  // and later ones by commas, decided by whether the caption has a colon yet.
  const auto add = [&](size_t a) {
    if (a >= study.Axes.size() || a >= result.Values.size()) return;
    caption += caption.find(':') == std::string::npos ? ": " : ", ";
    caption += study.Axes[a].Name + "=" + result.Values[a];
  };
  if (study.Combine.Kind == TCombineKind::Oat) {
    // Every other axis shows its field's initial text: only the one varied tells the run apart.
    if (result.Index == 0) return caption + ": base";
    // After the base run each axis has two runs in a row: 1 and 2 belong to axis 0, 3 and 4 to
    // axis 1, so run 5 gives (5 - 1) / 2 = 2.
    add(static_cast<size_t>((result.Index - 1) / 2));
    return caption;
  }
  for (size_t a = 0; a < study.Axes.size(); ++a) add(a);
  return caption;
}

TStudyPlotKind ChooseStudyPlot(const TStudy& study) {
  const size_t axes = study.Axes.size();
  if (study.Search || axes == 0) return TStudyPlotKind::None;
  size_t seeds = 0, words = 0;
  for (const TAxis& axis : study.Axes) {
    seeds += IsSeed(axis) ? 1 : 0;
    words += HasWords(axis) ? 1 : 0;
  }
  // Word axes are counted among the others; only seeds are taken off.
  const size_t others = axes - seeds;
  switch (study.Combine.Kind) {
    case TCombineKind::Oat: return TStudyPlotKind::Tornado;
    // With seeds alone there is no axis left to scatter the runs against.
    case TCombineKind::Lhs: return others == 0 ? TStudyPlotKind::SeedSpread : TStudyPlotKind::Scatter;
    case TCombineKind::Zip:
      if (axes > 1) return TStudyPlotKind::Panels;
      return seeds == 1 ? TStudyPlotKind::SeedSpread : TStudyPlotKind::Line;
    // The sensitivity designs spread their runs over the axes' ranges as lhs does.
    case TCombineKind::Sobol:
    case TCombineKind::Morris: return TStudyPlotKind::Scatter;
    case TCombineKind::Grid:
      if (seeds > 1) return TStudyPlotKind::Panels;
      // At most one seed gets this far and there is at least one axis, so no others means exactly
      // one Seed axis.
      if (others == 0) return TStudyPlotKind::SeedSpread;
      if (others == 1) return seeds == 0 ? TStudyPlotKind::Line : TStudyPlotKind::SeedBand;
      // One word axis of the two gives a line per word against the numeric axis. With two numeric
      // or two word axes neither stands out that way, and a heat map treats them alike.
      if (others == 2) return words == 1 ? TStudyPlotKind::Lines : TStudyPlotKind::HeatMap;
      return TStudyPlotKind::Panels;
  }
  return TStudyPlotKind::None;
}

std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TMetricSpec& metric = data.Metric();
  const TStudyPlotKind kind = ChooseStudyPlot(data.Study());
  const std::string title = PictureTitle(name, metric.Name);
  if (kind == TStudyPlotKind::None) {
    DrawNoData(canvas, CanvasBox(canvas), title);
    return {};
  }
  // Nothing at all to draw: say why.
  if (data.Added() == 0) {
    DrawNoData(canvas, CanvasBox(canvas), title, "no run has finished");
    return {};
  }
  // Runs that faulted or diverged are marked in the plot even without a value, so a single one of
  // them is enough to go on and paint.
  if (data.WithValue() == 0 && data.NotOk() == 0) {
    std::string why = std::string(metric.Name) + " is empty in every run";
    if (metric.EmptyWhen != nullptr) why += std::string(": ") + metric.EmptyWhen;
    DrawNoData(canvas, CanvasBox(canvas), title, why);
    return {};
  }
  switch (kind) {
    // Already returned above; the case is here so that the switch names every kind.
    case TStudyPlotKind::None: break;
    case TStudyPlotKind::Line: return PaintLine(canvas, data, name, hits);
    case TStudyPlotKind::SeedSpread: return PaintSeedSpread(canvas, data, name, hits);
    case TStudyPlotKind::SeedBand: return PaintSeedBand(canvas, data, name, hits);
    case TStudyPlotKind::Lines: return PaintLines(canvas, data, name, hits);
    case TStudyPlotKind::HeatMap: return PaintGridHeatMap(canvas, data, name, hits);
    case TStudyPlotKind::Scatter: return PaintLhsScatter(canvas, data, name, hits);
    case TStudyPlotKind::Tornado: return PaintOatTornado(canvas, data, name, hits);
    case TStudyPlotKind::Panels: return PaintPanels(canvas, data, name, hits);
  }
  return {};
}

// Collects the results anew on each call and leaves `hits` at its default, so the hits are
// returned.
std::vector<TPlotHit> PaintStudyPlot(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> results,
                                     const TMetricSpec& metric, std::string_view name) {
  TStudyPlotData data(study, metric);
  data.Add(results);
  return PaintStudyPlot(canvas, data, name);
}

std::vector<TPlotHit> PaintStudyTraces(Canvas& canvas, const TStudy& study, std::span<const TStudyResult> runs,
                                       const TStudyTraceOptions& options, std::string_view name) {
  // The default relies on the column table having an entry "e", since the result is dereferenced
  // at once.
  const TTraceColumn& column = options.Column != nullptr ? *options.Column : *FindTraceColumn("e");
  TOverlayPlot plot;
  plot.XTitle = UnitTitle("time", "s");
  plot.Runs.reserve(runs.size());
  for (const TStudyResult& run : runs) {
    // A run gets its entry even when none of its samples lie in the time window, so positions in
    // plot.Runs match those in `runs`.
    TTrace& trace = plot.Runs.emplace_back();
    trace.Name = RunCaption(study, run);
    trace.Run = run.Index;
    trace.Time.reserve(run.Trace.size());
    trace.Value.reserve(run.Trace.size());
    for (const TTraceSample& sample : run.Trace) {
      // Written as a negated "inside" test so that a NaN time, which fails both comparisons, is
      // dropped too.
      if (!(sample.Time >= options.From && sample.Time <= options.To)) continue;
      trace.Time.push_back(sample.Time);
      trace.Value.push_back(TraceValue(sample, column));
    }
    // Only a baseline among the runs drawn counts.
    if (options.Baseline == run.Index && plot.Baseline < 0 && plot.Runs.size() <= kMaxOverlayRuns) {
      // The position of the trace just added. When the baseline run occurs twice the first one
      // stays, as the index is then no longer negative.
      plot.Baseline = static_cast<int>(plot.Runs.size() - 1);
    }
  }
  // Falls back to plain values when the baseline is not among the runs drawn. The traces keep
  // their plain values either way; the flag leaves the subtraction to PaintOverlay.
  plot.Difference = options.Difference && plot.Baseline >= 0;
  if (plot.Difference) {
    // The index was set only where options.Baseline equalled a run's number, so the optional holds
    // a value here.
    const std::string baseline = "run " + std::to_string(*options.Baseline);
    plot.Title = PictureTitle(name, column.Caption, ", difference to " + baseline);
    plot.YTitle = UnitTitle(std::string(column.Caption) + " \xE2\x88\x92 " + baseline, column.Unit);  // U+2212 minus
  } else {
    plot.Title = PictureTitle(name, column.Caption, " against time");
    plot.YTitle = UnitTitle(column.Caption, column.Unit);
  }
  return PaintOverlay(canvas, plot);
}
