#include "analysis_plot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>

#include "interval_bars.h"
#include "metric_table.h"
#include "number_text.h"
#include "plot_text.h"
#include "scatter_plot.h"

namespace {

// A metric's unit; none for a metric of another program.
std::string_view MetricUnit(const std::string& metric) {
  const TMetricSpec* known = FindMetric(metric);
  return known == nullptr ? "" : known->Unit;
}

// "rms_error [deg]", or the column's name alone for a metric of another program.
std::string MetricCaption(const std::string& metric) { return UnitTitle(metric, MetricUnit(metric)); }

std::string Title(std::string_view name, const std::string& what) {
  return name.empty() ? what : std::string(name) + ": " + what;
}

// The axes ranked by a key, the largest first; no value last; equal keys keep the file's order.
std::vector<size_t> Ranked(size_t axes, const std::function<double(size_t)>& key) {
  std::vector<size_t> order(axes);
  std::iota(order.begin(), order.end(), size_t{0});
  const auto size = [&](size_t a) {
    const double k = key(a);
    return std::isnan(k) ? -INFINITY : k;
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(a) > size(b); });
  return order;
}

std::string Intervals(const TStudyAnalysis& a) {
  if (a.Bootstrap.Resamples == 0) return "";
  return ShortestText(a.Bootstrap.Confidence * 100) + " % interval";
}

TIntervalBarPlot SobolPanel(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  TIntervalBarPlot plot;
  plot.Title = MetricCaption(m.Metric);
  plot.XTitle = "share of the variance";
  plot.Series = {"S1, the axis alone", "ST, with its interactions"};
  plot.WhiskerName = Intervals(a);
  if (m.Used == 0) plot.NoData = "every base sample was left out: a run failed or has no value";
  if (m.Constant) plot.NoData = "the same value in every run: nothing varies";
  if (m.Used == 0 || m.Constant) return plot;
  for (size_t i : Ranked(a.Axes.size(), [&](size_t i) { return m.Sobol.Total[i].Value; })) {
    const TEstimate& s1 = m.Sobol.First[i];
    const TEstimate& st = m.Sobol.Total[i];
    plot.Items.push_back({a.Axes[i], {{s1.Value, s1.Low, s1.High}, {st.Value, st.Low, st.High}}, i});
  }
  return plot;
}

TIntervalBarPlot OatPanel(const TStudyAnalysis& a, const TMetricAnalysis& m) {
  const std::string p = ShortestText(a.Percent);
  TIntervalBarPlot plot;
  plot.Title = MetricCaption(m.Metric);
  plot.XTitle = "change over the relative step";
  plot.Series = {"at \xE2\x88\x92" + p + " %", "at +" + p + " %"};
  std::vector<size_t> order(a.Axes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return m.Oat[x].Rank < m.Oat[y].Rank; });
  for (size_t i : order) {
    plot.Items.push_back({a.Axes[i], {{m.Oat[i].Minus, kNoValue, kNoValue}, {m.Oat[i].Plus, kNoValue, kNoValue}}, i});
  }
  return plot;
}

TScatterPlot MorrisPanel(const TMetricAnalysis& m, const std::vector<std::string>& axes) {
  TScatterPlot plot;
  plot.Title = m.Metric;
  plot.X.Title = UnitTitle("mu*, the mean |elementary effect|", MetricUnit(m.Metric));
  plot.Y.Title = UnitTitle("sigma, its spread", MetricUnit(m.Metric));
  // Both are sizes, read against none: a field near the origin hardly matters.
  plot.X.FromZero = plot.Y.FromZero = true;
  if (m.Used == 0) plot.NoData = "every trajectory was left out: a run failed or has no value";
  if (m.Used == 1) plot.NoData = "one trajectory gives no sigma: screening needs two or more";
  if (m.Constant) plot.NoData = "the same value in every run: nothing varies";
  if (m.Used <= 1 || m.Constant) return plot;
  for (size_t i = 0; i < axes.size(); ++i) {
    plot.Points.push_back({m.Morris.MuStar[i].Value, m.Morris.Sigma[i], i, 0, TRunState::Ok});
    plot.Labels.push_back({i, axes[i]});
  }
  return plot;
}

// Whether the metric's panel shows more than "no data" and why.
bool HasSomethingToDraw(TAnalysisKind kind, const TMetricAnalysis& m) {
  if (m.Constant) return false;
  switch (kind) {
    case TAnalysisKind::Sobol: return m.Used > 0;
    case TAnalysisKind::Morris: return m.Used > 1;
    case TAnalysisKind::Oat:
      // A count that no step moves has effects of 0 only: bars of no length.
      return std::any_of(m.Oat.begin(), m.Oat.end(), [](const TOatEffect& e) {
        return (!std::isnan(e.Minus) && e.Minus != 0) || (!std::isnan(e.Plus) && e.Plus != 0);
      });
  }
  return false;
}

}  // namespace

std::vector<size_t> PlottedMetrics(const TStudyAnalysis& a) {
  std::vector<size_t> shown, rest;
  for (size_t k = 0; k < a.Metrics.size(); ++k) {
    if (a.Metrics.size() <= kMaxAnalysisPanels || HasSomethingToDraw(a.Kind, a.Metrics[k])) {
      if (shown.size() < kMaxAnalysisPanels) shown.push_back(k);
    } else {
      rest.push_back(k);
    }
  }
  // Too few that draw anything: the first of the others fill the panels, in order.
  for (size_t k : rest) {
    if (shown.size() == kMaxAnalysisPanels) break;
    shown.push_back(k);
  }
  std::sort(shown.begin(), shown.end());
  return shown;
}

std::vector<TPlotHit> PaintAnalysisPlot(Canvas& canvas, const TStudyAnalysis& a, std::string_view name) {
  const std::vector<size_t> shown = PlottedMetrics(a);
  switch (a.Kind) {
    case TAnalysisKind::Sobol:
    case TAnalysisKind::Oat: {
      std::vector<TIntervalBarPlot> plots;
      for (size_t k : shown) {
        plots.push_back(a.Kind == TAnalysisKind::Sobol ? SobolPanel(a, a.Metrics[k]) : OatPanel(a, a.Metrics[k]));
      }
      const std::string what = a.Kind == TAnalysisKind::Sobol ? "Sobol indices" : "one-at-a-time effects";
      if (plots.size() == 1) {
        plots[0].Title = Title(name, what + " of " + plots[0].Title);
        return PaintIntervalBars(canvas, plots[0]);
      }
      // Indices are shares of a variance, alike in every panel; effects are in each metric's unit.
      return PaintIntervalBarPanels(canvas, Title(name, what), plots,
                                    a.Kind == TAnalysisKind::Sobol ? TPanelRange::Shared : TPanelRange::Own);
    }
    case TAnalysisKind::Morris: {
      std::vector<TScatterPlot> plots;
      for (size_t k : shown) plots.push_back(MorrisPanel(a.Metrics[k], a.Axes));
      if (plots.size() == 1) {
        plots[0].Title = Title(name, "Morris screening of " + plots[0].Title);
        return PaintScatterPlot(canvas, plots[0]);
      }
      // A panel per metric, each in its own unit.
      return PaintScatterPlots(canvas, Title(name, "Morris screening"), plots, TPanelRange::Own);
    }
  }
  return {};
}
