// The painters of each kind of study plot, from what TStudyPlotData keeps.

#include <algorithm>
#include <cmath>
#include <functional>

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
  void Add(const TSummary& other) {
    if (other.Runs == 0) return;
    if (Runs == 0 || other.First < First) First = other.First;
    Runs += other.Runs;
    if (WorseThan(other.State, State)) State = other.State;
    if (other.Values == 0) return;
    Low = Values == 0 ? other.Low : std::min(Low, other.Low);
    High = Values == 0 ? other.High : std::max(High, other.High);
    Sum += other.Sum;
    Values += other.Values;
  }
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
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (!data.Has(run)) continue;
    TLinePoint& point = plot.Points.emplace_back();
    point.Label = data.ValueText(run, a);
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

// The points of a scatter: held when the paint hands back hits (a window, which paints again
// and again), else streamed from the data as the paint goes over them, so that nothing per run
// is held.
// `joined`: the points joined by a line in the order they come.
void GivePoints(TScatterPlot& plot, bool hits, std::function<void(const TScatterPlot::TEachPoint&)> points,
                bool joined = false) {
  plot.Hits = hits;
  if (!hits) {
    plot.Stream = std::move(points);
    plot.JoinStream = joined;
    return;
  }
  points([&plot](const TScatterPoint& p) { plot.Points.push_back(p); });
  if (!joined) return;
  TScatterPath& path = plot.Paths.emplace_back();
  path.Points.resize(plot.Points.size());
  for (size_t k = 0; k < path.Points.size(); ++k) path.Points[k] = k;
}

// A picture for a file names no runs, so that its paint hands back no hits.
void NameNoRuns(TLinePlot& plot, bool hits) {
  if (hits) return;
  for (TLinePoint& point : plot.Points) point.Run = kNoRun;
}

}  // namespace

std::vector<TPlotHit> PaintLine(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TAxis& axis = data.Study().Axes[0];
  // A range or log range: values in order, each once, the runs in that order. The line and its
  // markers are drawn as the runs come, holding nothing per run.
  if (axis.Target.Kind == TAxisKind::Field && (axis.Form == TAxisForm::Range || axis.Form == TAxisForm::Log)) {
    TScatterPlot plot;
    plot.Title = PictureTitle(name, data.Metric().Name);
    plot.X = ScatterX(axis);
    plot.Y.Title = MetricTitle(data.Metric());
    GivePoints(
        plot, hits,
        [&data, &axis](const TScatterPlot::TEachPoint& each) {
          for (uint64_t run = 0; run < data.Runs(); ++run) {
            if (data.Has(run)) {
              each({AxisNumber(axis, data.ValueText(run, 0)), data.Value(run), run, 0, data.State(run)});
            }
          }
        },
        true);
    return PaintScatterPlot(canvas, plot);
  }
  TLinePlot plot = AxisLine(data, 0);
  plot.Title = PictureTitle(name, data.Metric().Name);
  // A list that names a value twice: the runs of one value summed up.
  if (LabelsRepeat(plot)) {
    SumUp(plot, "mean of the runs with that value");
    plot.Title += ", mean of the runs with each value";
  }
  NameNoRuns(plot, hits);
  return PaintLinePlot(canvas, plot);
}

std::vector<TPlotHit> PaintSeedSpread(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TStudy& study = data.Study();
  const size_t s = FirstAxis(study, IsSeed);
  const TAxis& seed = study.Axes[s];
  TScatterPlot plot;
  plot.X = ScatterX(seed);
  plot.Y.Title = MetricTitle(data.Metric());
  plot.Groups = {"one sea state"};
  const auto points = [&data, &seed, s](const TScatterPlot::TEachPoint& each) {
    for (uint64_t run = 0; run < data.Runs(); ++run) {
      if (!data.Has(run)) continue;
      each({AxisNumber(seed, data.ValueText(run, s)), data.Value(run), run, 0, data.State(run)});
    }
  };
  // The mean and the standard deviation by Welford's recurrence, in extended precision.
  long double mean = 0, squares = 0;
  uint64_t values = 0;
  double low_x = INFINITY, high_x = -INFINITY;
  points([&](const TScatterPoint& p) {
    if (!std::isfinite(p.X)) return;
    low_x = std::min(low_x, p.X);
    high_x = std::max(high_x, p.X);
    if (!std::isfinite(p.Y)) return;
    ++values;
    const long double delta = p.Y - mean;
    mean += delta / static_cast<long double>(values);
    squares += delta * (p.Y - mean);
  });
  GivePoints(plot, hits, points);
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
  plot.Title =
      PictureTitle(name, data.Metric().Name,
                   " over " + std::to_string(data.Added()) + (data.Added() == 1 ? " sea state" : " sea states"));
  return PaintScatterPlot(canvas, plot);
}

std::vector<TPlotHit> PaintSeedBand(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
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
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (data.Has(run)) at[data.GridIndex(run, o)].Add(run, data.Value(run), data.State(run));
  }
  GivePoints(plot, hits, [&data, &numbers, o, slots](const TScatterPlot::TEachPoint& each) {
    for (uint64_t run = 0; run < data.Runs(); ++run) {
      if (!data.Has(run)) continue;
      const uint64_t k = data.GridIndex(run, o);
      each({slots ? static_cast<double>(k) : numbers[k], data.Value(run), run, 0, data.State(run)});
    }
  });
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

std::vector<TPlotHit> PaintLines(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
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
  plot.Hits = hits;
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

std::vector<TPlotHit> PaintGridHeatMap(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TStudy& study = data.Study();
  const auto not_seed = [](const TAxis& a) { return !IsSeed(a); };
  const size_t up = FirstAxis(study, not_seed), across = FirstAxis(study, not_seed, up);
  const size_t s = FirstAxis(study, IsSeed);
  THeatMap map;
  map.ValueTitle = MetricTitle(data.Metric());
  map.Y = CellAxis(study.Axes[up]);
  map.X = CellAxis(study.Axes[across]);
  map.Hits = hits;
  // A cell is made from the runs of its pair of values (over the seeds, when they vary) as it
  // is drawn: the map holds no cell per run.
  const uint64_t nx = map.X.Labels.size(), ny = map.Y.Labels.size();
  const uint64_t seeds = s == kNoAxis ? 1 : study.Axes[s].Count;
  const uint64_t seed_stride = s == kNoAxis ? 0 : data.GridStride(s);
  map.Cell = [&data, nx, ny, seeds, seed_stride, up_stride = data.GridStride(up),
              across_stride = data.GridStride(across)](size_t index) {
    if (index >= nx * ny) return THeatCell{};
    const uint64_t base = index / nx * up_stride + index % nx * across_stride;
    TSummary cell;
    for (uint64_t k = 0; k < seeds; ++k) {
      const uint64_t run = base + k * seed_stride;
      if (data.Has(run)) cell.Add(run, data.Value(run), data.State(run));
    }
    return cell.Runs > 0 ? THeatCell{cell.Mean(), cell.State, cell.First} : THeatCell{};
  };
  map.Title = PictureTitle(name, data.Metric().Name, s == kNoAxis ? "" : ", mean over " + Seeds(seeds));
  return PaintHeatMap(canvas, map);
}

std::vector<TPlotHit> PaintLhsScatter(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TStudy& study = data.Study();
  std::vector<size_t> axes;
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    if (!IsSeed(study.Axes[a])) axes.push_back(a);  // the seeds are what scatters the runs
  }
  std::vector<TScatterPlot> plots(axes.size());
  for (size_t p = 0; p < axes.size(); ++p) {
    TScatterPlot& plot = plots[p];
    const TAxis& axis = study.Axes[axes[p]];
    plot.X = ScatterX(axis);
    plot.Y.Title = MetricTitle(data.Metric());
    plot.Groups = {"one run"};
    plot.Trend = plot.X.Scale != TAxisScale::Category;
    plot.TrendName = "least-squares line";
    GivePoints(plot, hits, [&data, &axis, &x = plot.X, a = axes[p]](const TScatterPlot::TEachPoint& each) {
      for (uint64_t run = 0; run < data.Runs(); ++run) {
        if (data.Has(run))
          each({ScatterXOf(axis, x, data.ValueText(run, a)), data.Value(run), run, 0, data.State(run)});
      }
    });
  }
  if (plots.size() == 1) {
    plots[0].Title = PictureTitle(name, data.Metric().Name);
    return PaintScatterPlot(canvas, plots[0]);
  }
  return PaintScatterPlots(canvas, PictureTitle(name, data.Metric().Name, ", each point one run"), plots);
}

std::vector<TPlotHit> PaintOatTornado(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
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
  if (!hits) {
    plot.BaseRun = kNoRun;
    for (TTornadoBar& bar : plot.Bars) bar.LowRun = bar.HighRun = kNoRun;
  }
  return PaintTornado(canvas, plot);
}

// The runs of each value of axis `a` of a grid summed up as SumUp sums up their points, one
// point per value text in the order the texts first come, without a point per run.
TLinePlot GridAxisSummary(const TStudyPlotData& data, size_t a) {
  const TAxis& axis = data.Study().Axes[a];
  TLinePlot plot;
  plot.XTitle = AxisTitle(axis);
  plot.YTitle = MetricTitle(data.Metric());
  plot.XScale = LineScale(axis);
  plot.LineName = "mean of the runs with that value";
  plot.BandName = "min..max";
  std::vector<TSummary> at(axis.Count);
  for (uint64_t run = 0; run < data.Runs(); ++run) {
    if (data.Has(run)) at[data.GridIndex(run, a)].Add(run, data.Value(run), data.State(run));
  }
  const std::vector<std::string> texts = ValueTexts(axis);
  std::vector<bool> taken(axis.Count, false);
  for (uint64_t k = 0; k < axis.Count; ++k) {
    if (taken[k]) continue;
    TSummary value = at[k];
    for (uint64_t j = k + 1; j < axis.Count; ++j) {
      if (taken[j] || texts[j] != texts[k]) continue;  // a list that names a value twice
      value.Add(at[j]);
      taken[j] = true;
    }
    if (value.Runs == 0) continue;
    TLinePoint& point = plot.Points.emplace_back();
    point.Label = texts[k];
    point.X = AxisNumber(axis, texts[k]);
    point.Y = value.Mean();
    if (value.Values > 0) {
      point.Low = value.Low;
      point.High = value.High;
    }
    point.State = value.State;
    point.Run = value.First;
  }
  return plot;
}

std::vector<TPlotHit> PaintPanels(Canvas& canvas, const TStudyPlotData& data, std::string_view name, bool hits) {
  const TStudy& study = data.Study();
  const bool others = FirstAxis(study, [](const TAxis& a) { return !IsSeed(a); }) != kNoAxis;
  const bool grid = study.Combine.Kind == TCombineKind::Grid;
  std::vector<TLinePlot> plots;
  for (size_t a = 0; a < study.Axes.size(); ++a) {
    if (others && IsSeed(study.Axes[a])) continue;  // the seeds are what the band spans
    if (grid) {
      plots.push_back(GridAxisSummary(data, a));
      continue;
    }
    TLinePlot& plot = plots.emplace_back(AxisLine(data, a));
    SumUp(plot, "mean of the runs with that value");
  }
  for (TLinePlot& plot : plots) NameNoRuns(plot, hits);
  return PaintLinePlots(canvas, PictureTitle(name, data.Metric().Name, ", each point the mean over the other axes"),
                        plots);
}

}  // namespace study_plot
