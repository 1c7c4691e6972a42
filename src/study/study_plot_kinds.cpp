// The painters of each kind of study plot, from what TStudyPlotData keeps.

#include <algorithm>
#include <cmath>

#include "heat_map.h"
#include "internal/study_plot_kinds.h"
#include "line_plot.h"
#include "number_text.h"
#include "scatter_plot.h"
#include "tornado.h"

namespace study_plot {

namespace {

constexpr size_t kNoAxis = SIZE_MAX;

// The first axis for which `want` holds; kNoAxis when none does.
template <class Want>
size_t FirstAxis(const TStudy& study, Want want, size_t after = kNoAxis) {
  for (size_t a = after == kNoAxis ? 0 : after + 1; a < study.Axes.size(); ++a) {
    if (want(study.Axes[a])) return a;
  }
  return kNoAxis;
}

bool WorseThan(TRunState a, TRunState b) {
  return (a == TRunState::Fault && b != TRunState::Fault) || (a == TRunState::Diverged && b == TRunState::Ok);
}

// The runs that share a place (a cell, a point of a line) summed up: the mean of their values,
// their least and largest, the worst way one ended, and the first of them (whose number the
// hit hands back).
struct TSummary {
  uint64_t Runs = 0, Values = 0;
  long double Sum = 0;  // extended, so that large values do not overflow the sum
  double Low = kNoValue, High = kNoValue;
  TRunState State = TRunState::Ok;
  uint64_t First = kNoRun;

  void Add(uint64_t run, double value, TRunState state) {
    if (Runs++ == 0 || run < First) First = run;
    if (WorseThan(state, State)) State = state;
    if (!std::isfinite(value)) return;
    Sum += value;
    Low = Values == 0 ? value : std::min(Low, value);
    High = Values == 0 ? value : std::max(High, value);
    ++Values;
  }
  double Mean() const { return Values > 0 ? static_cast<double>(Sum / static_cast<long double>(Values)) : kNoValue; }
};

// The numbers of an axis's values, one per value of a grid axis, read once.
std::vector<double> ValueNumbers(const TAxis& axis) {
  std::vector<double> numbers(axis.Count);
  for (uint64_t k = 0; k < axis.Count; ++k) numbers[k] = AxisNumber(axis, axis.ValueText(k));
  return numbers;
}

std::vector<std::string> ValueTexts(const TAxis& axis) {
  std::vector<std::string> texts(axis.Count);
  for (uint64_t k = 0; k < axis.Count; ++k) texts[k] = axis.ValueText(k);
  return texts;
}

// The value indices of an axis in increasing order of their numbers (words in the order met).
std::vector<uint64_t> ByNumber(const TAxis& axis, const std::vector<double>& numbers) {
  std::vector<uint64_t> order(axis.Count);
  for (uint64_t k = 0; k < axis.Count; ++k) order[k] = k;
  if (!HasWords(axis)) {
    std::stable_sort(order.begin(), order.end(), [&](uint64_t a, uint64_t b) { return numbers[a] < numbers[b]; });
  }
  return order;
}

std::string Seeds(uint64_t n) { return std::to_string(n) + (n == 1 ? " seed" : " seeds"); }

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

// The metric against axis `a`, one point per run, in run order.
TLinePlot AxisLine(const TStudyPlotData& data, size_t a) {
  const TAxis& axis = data.Study().Axes[a];
  TLinePlot plot;
  plot.XTitle = AxisTitle(axis);
  plot.YTitle = MetricTitle(data.Metric());
  plot.XScale = LineScale(axis);
  plot.Points.reserve(data.Added());
  std::vector<std::string> scratch;
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (!data.Has(run)) continue;
    TLinePoint& point = plot.Points.emplace_back();
    point.Label = data.ValueText(run, a, scratch);
    point.X = AxisNumber(axis, point.Label);
    point.Y = data.Value(run);
    point.State = data.State(run);
    point.Run = run;
  }
  return plot;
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

// A scatter's x axis for `axis`: by value, or one slot per word.
TScatterAxis ScatterX(const TAxis& axis) {
  TScatterAxis x;
  x.Title = AxisTitle(axis);
  x.Scale = LineScale(axis);
  if (x.Scale == TAxisScale::Category) x.Categories = ValueTexts(axis);
  return x;
}

// Where a run's text lies along a scatter's x: its number, or its word's slot.
double ScatterXOf(const TAxis& axis, const TScatterAxis& x, std::string_view text) {
  if (x.Scale != TAxisScale::Category) return AxisNumber(axis, text);
  const auto at = std::find(x.Categories.begin(), x.Categories.end(), text);
  return at == x.Categories.end() ? kNoValue : static_cast<double>(at - x.Categories.begin());
}

}  // namespace

std::vector<TPlotHit> PaintLine(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  TLinePlot plot = AxisLine(data, 0);
  plot.Title = PictureTitle(name, data.Metric().Name);
  // A list that names a value twice: the runs of one value summed up.
  if (LabelsRepeat(plot)) {
    SumUp(plot, "mean of the runs with that value");
    plot.Title += ", mean of the runs with each value";
  }
  return PaintLinePlot(canvas, plot);
}

std::vector<TPlotHit> PaintSeedSpread(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const size_t s = FirstAxis(study, IsSeed);
  const TAxis& seed = study.Axes[s];
  TScatterPlot plot;
  plot.X = ScatterX(seed);
  plot.Y.Title = MetricTitle(data.Metric());
  plot.Groups = {"one sea state"};
  plot.Points.reserve(data.Added());
  // The mean and the standard deviation by Welford's recurrence, in extended precision.
  long double mean = 0, squares = 0;
  uint64_t values = 0;
  double low_x = INFINITY, high_x = -INFINITY;
  std::vector<std::string> scratch;
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (!data.Has(run)) continue;
    const double x = AxisNumber(seed, data.ValueText(run, s, scratch)), y = data.Value(run);
    plot.Points.push_back({x, y, run, 0, data.State(run)});
    if (!std::isfinite(x)) continue;
    low_x = std::min(low_x, x);
    high_x = std::max(high_x, x);
    if (!std::isfinite(y)) continue;
    ++values;
    const long double delta = y - mean;
    mean += delta / static_cast<long double>(values);
    squares += delta * (y - mean);
  }
  if (values > 0 && low_x <= high_x) {
    const long double sd = values > 1 ? std::sqrt(squares / static_cast<long double>(values - 1)) : 0;
    TScatterBand& band = plot.Bands.emplace_back();
    band.X = {low_x, high_x};
    band.Low.assign(2, static_cast<double>(mean - sd));
    band.High.assign(2, static_cast<double>(mean + sd));
    band.Mid.assign(2, static_cast<double>(mean));
    band.Name = "mean \xC2\xB1 one standard deviation";
    band.MidName = "mean";
  }
  plot.Title = PictureTitle(name, data.Metric().Name, " over " + std::to_string(data.Added()) + " sea states");
  return PaintScatterPlot(canvas, plot);
}

std::vector<TPlotHit> PaintSeedBand(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const size_t s = FirstAxis(study, IsSeed), o = FirstAxis(study, [](const TAxis&a) { return !IsSeed(a); });
  const TAxis& other = study.Axes[o];
  TScatterPlot plot;
  plot.X = ScatterX(other);
  plot.Y.Title = MetricTitle(data.Metric());
  plot.Groups = {"one sea state"};
  const bool slots = plot.X.Scale == TAxisScale::Category;
  const std::vector<double> numbers = ValueNumbers(other);
  std::vector<TSummary> at(other.Count);
  plot.Points.reserve(data.Added());
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (!data.Has(run)) continue;
    const uint64_t k = data.GridIndex(run, o);
    plot.Points.push_back({slots ? static_cast<double>(k) : numbers[k], data.Value(run), run, 0, data.State(run)});
    at[k].Add(run, data.Value(run), data.State(run));
  }
  const std::string seeds = Seeds(study.Axes[s].Count);
  TScatterBand& band = plot.Bands.emplace_back();
  for (uint64_t k : ByNumber(other, numbers)) {
    if (at[k].Runs == 0) continue;
    band.X.push_back(slots ? static_cast<double>(k) : numbers[k]);
    band.Low.push_back(at[k].Low);
    band.High.push_back(at[k].High);
    band.Mid.push_back(at[k].Mean());
  }
  band.Name = "min..max over the " + seeds;
  band.MidName = "mean over the " + seeds;
  plot.Title = PictureTitle(name, data.Metric().Name, ", mean over " + seeds);
  return PaintScatterPlot(canvas, plot);
}

std::vector<TPlotHit> PaintLines(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const size_t w = FirstAxis(study, HasWords);
  const size_t o = FirstAxis(study, [](const TAxis& a) { return !IsSeed(a) && !HasWords(a); });
  const size_t s = FirstAxis(study, IsSeed);
  const TAxis& words = study.Axes[w];
  const TAxis& other = study.Axes[o];
  const uint64_t nw = words.Count, no = other.Count;
  std::vector<TSummary> at(nw * no);
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (data.Has(run))
      at[data.GridIndex(run, w) * no + data.GridIndex(run, o)].Add(run, data.Value(run), data.State(run));
  }
  TScatterPlot plot;
  plot.X.Title = AxisTitle(other);
  plot.X.Scale = LineScale(other);
  plot.Y.Title = MetricTitle(data.Metric());
  const std::vector<double> numbers = ValueNumbers(other);
  const std::vector<uint64_t> order = ByNumber(other, numbers);
  const std::string seeds = s == kNoAxis ? "" : Seeds(study.Axes[s].Count);
  for (uint64_t i = 0; i < nw; ++i) {
    const auto group = static_cast<uint16_t>(std::min<uint64_t>(i, UINT16_MAX));
    plot.Groups.push_back(words.Name + "=" + words.ValueText(i));
    TScatterPath& path = plot.Paths.emplace_back();
    path.Group = group;
    TScatterBand band;
    band.Group = group;
    band.Name = "min..max over the " + seeds;
    for (uint64_t j : order) {
      const TSummary& cell = at[i * no + j];
      if (cell.Runs == 0) continue;
      path.Points.push_back(plot.Points.size());
      plot.Points.push_back({numbers[j], cell.Mean(), cell.First, group, cell.State});
      band.X.push_back(numbers[j]);
      band.Low.push_back(cell.Low);
      band.High.push_back(cell.High);
    }
    if (s != kNoAxis) plot.Bands.push_back(std::move(band));
  }
  plot.Title = PictureTitle(name, data.Metric().Name, s == kNoAxis ? "" : ", mean over " + seeds);
  return PaintScatterPlot(canvas, plot);
}

std::vector<TPlotHit> PaintGridHeatMap(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const auto not_seed = [](const TAxis& a) { return !IsSeed(a); };
  const size_t up = FirstAxis(study, not_seed), across = FirstAxis(study, not_seed, up);
  const size_t s = FirstAxis(study, IsSeed);
  THeatMap map;
  map.ValueTitle = MetricTitle(data.Metric());
  map.Y = CellAxis(study.Axes[up]);
  map.X = CellAxis(study.Axes[across]);
  const uint64_t nx = map.X.Labels.size();
  std::vector<TSummary> cells(nx * map.Y.Labels.size());
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (data.Has(run))
      cells[data.GridIndex(run, up) * nx + data.GridIndex(run, across)].Add(run, data.Value(run), data.State(run));
  }
  map.Cells.resize(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].Runs > 0) map.Cells[k] = {cells[k].Mean(), cells[k].State, cells[k].First};
  }
  map.Title = PictureTitle(name, data.Metric().Name, s == kNoAxis ? "" : ", mean over " + Seeds(study.Axes[s].Count));
  return PaintHeatMap(canvas, map);
}

std::vector<TPlotHit> PaintLhsScatter(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  std::vector<size_t> axes;
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    if (!IsSeed(study.Axes[a])) axes.push_back(a);  // the seeds are what scatters the runs
  }
  std::vector<TScatterPlot> plots(axes.size());
  for (size_t p = 0; p < axes.size(); ++p) {
    TScatterPlot& plot = plots[p];
    plot.X = ScatterX(study.Axes[axes[p]]);
    plot.Y.Title = MetricTitle(data.Metric());
    plot.Groups = {"one run"};
    plot.Trend = plot.X.Scale != TAxisScale::Category;
    plot.TrendName = "least-squares line";
    plot.Points.reserve(data.Added());
  }
  std::vector<std::string> texts;
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (!data.Has(run)) continue;
    data.Plan().ValuesInto(run, texts);
    for (size_t p = 0; p < axes.size(); ++p) {
      const double x = ScatterXOf(study.Axes[axes[p]], plots[p].X, texts[axes[p]]);
      plots[p].Points.push_back({x, data.Value(run), run, 0, data.State(run)});
    }
  }
  if (plots.size() == 1) {
    plots[0].Title = PictureTitle(name, data.Metric().Name);
    return PaintScatterPlot(canvas, plots[0]);
  }
  return PaintScatterPlots(canvas, PictureTitle(name, data.Metric().Name, ", each point one run"), plots);
}

std::vector<TPlotHit> PaintOatTornado(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const TRunPlan& plan = data.Plan();
  TTornadoPlot plot;
  plot.Title = PictureTitle(name, data.Metric().Name);
  plot.XTitle = MetricTitle(data.Metric());
  plot.Percent = study.Combine.Percent;
  if (data.Has(0)) {
    plot.Base = data.Value(0);
    plot.BaseState = data.State(0);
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
    if (data.Has(low)) {
      bar.Low = data.Value(low);
      bar.LowState = data.State(low);
      bar.LowRun = low;
    }
    if (data.Has(high)) {
      bar.High = data.Value(high);
      bar.HighState = data.State(high);
      bar.HighRun = high;
    }
  }
  return PaintTornado(canvas, plot);
}

std::vector<TPlotHit> PaintPanels(Canvas& canvas, const TStudyPlotData& data, std::string_view name) {
  const TStudy& study = data.Study();
  const bool others = FirstAxis(study, [](const TAxis& a) { return !IsSeed(a); }) != kNoAxis;
  std::vector<TLinePlot> plots;
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    if (others && IsSeed(study.Axes[a])) continue;  // the seeds are what the band spans
    TLinePlot& plot = plots.emplace_back(AxisLine(data, a));
    SumUp(plot, "mean of the runs with that value");
  }
  return PaintLinePlots(canvas, PictureTitle(name, data.Metric().Name, ", each point the mean over the other axes"),
                        plots);
}

}  // namespace study_plot
