// The cost of drawing a 50 x 50 heat map against a full strip-chart paint (1236 x 395, 1236
// samples) on the same canvas, so that a study's plot can be redrawn as freely as the chart.
// On the counting canvas, which only counts calls, so that the plot's own work shows (layout,
// label fitting, colours). The last line is `ratio paint heatmap/stripchart = N` (target N <= 1).

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cmath>
#include <cstdio>

#include "counting_canvas.h"
#include "heat_map.h"
#include "line_plot.h"
#include "overlay_plot.h"
#include "samples.h"
#include "strip_chart.h"

namespace {

constexpr int kBoxWidth = 1236;
constexpr int kBoxHeight = 395;
constexpr int kSamples = 1236;  // a full chart that does not wrap

TDScol FullHistory() {
  TDScol samples;
  for (int k = 0; k < kSamples; ++k) {
    const Extended t = static_cast<Extended>(k) / 10;
    TDS& s = samples.Add();
    s.VaneRot = 20 * std::sin(t * 0.3L);
    s.ServoRot = 15 * std::sin(t * 0.5L);
    s.RudderRot = -10 * std::sin(t * 0.3L);
    s.Course = 90 + 30 * std::sin(t * 0.1L);
    s.Heel = 10 * std::cos(t * 0.2L);
  }
  return samples;
}

// A 50 x 50 map of a smooth metric over a log and a linear axis, with a pocket of diverged
// runs and a few faults, as a study's map looks.
THeatMap FiftyByFifty() {
  THeatMap map;
  map.Title = "examples/turn_change.study: rms_error";
  map.ValueTitle = "rms_error (\xC2\xB0)";
  map.X.Title = "EdTcTrnChange (s)";
  map.X.Scale = TAxisScale::Log;
  map.Y.Title = "EdShipSpeed (m/s)";
  map.Y.Scale = TAxisScale::Linear;
  char text[32];
  for (int i = 0; i < 50; ++i) {
    const double x = 0.5 * std::pow(16.0, i / 49.0), y = 1 + 5.0 * i / 49;
    map.X.Values.push_back(x);
    std::snprintf(text, sizeof text, "%.4g", x);
    map.X.Labels.push_back(text);
    map.Y.Values.push_back(y);
    std::snprintf(text, sizeof text, "%.4g", y);
    map.Y.Labels.push_back(text);
  }
  for (int j = 0; j < 50; ++j) {
    for (int i = 0; i < 50; ++i) {
      const double lx = std::log2(map.X.Values[i]), y = map.Y.Values[j];
      THeatCell cell{1.5 + 0.6 * (lx - 1) * (lx - 1) + 0.4 * y, TRunState::Ok};
      if (lx > 1 && lx < 2 && y > 2 && y < 4) cell.State = TRunState::Diverged;
      if ((i * 7 + j * 3) % 97 == 0) cell.State = TRunState::Fault;
      map.Cells.push_back(cell);
    }
  }
  return map;
}

void BM_PaintStripChart(benchmark::State& state) {
  TDScol samples = FullHistory();
  CountingCanvas canvas(kBoxWidth, kBoxHeight);
  for (auto _ : state) {
    PbPaint(canvas, samples);
    benchmark::ClobberMemory();
  }
  if (samples.Count() != static_cast<size_t>(kSamples)) state.SkipWithError("the chart wrapped");
}

void BM_PaintHeatMap(benchmark::State& state) {
  const THeatMap map = FiftyByFifty();
  CountingCanvas canvas(kBoxWidth, kBoxHeight);
  for (auto _ : state) {
    PaintHeatMap(canvas, map);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_PaintStripChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintHeatMap)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double chart = reporter.Seconds("BM_PaintStripChart"), heat = reporter.Seconds("BM_PaintHeatMap");
  if (chart > 0) std::printf("strip chart paint (%d samples): %.2f us\n", kSamples, chart * 1e6);
  if (heat > 0) std::printf("50 x 50 heat map paint: %.2f us\n", heat * 1e6);
  if (chart > 0 && heat > 0) std::printf("ratio paint heatmap/stripchart = %.2f\n", heat / chart);
  return 0;
}
