// The cost of drawing a 50 x 50 heat map against a full strip-chart paint (1236 x 395, 1236
// samples) on the same canvas, so that a study's plot can be redrawn as freely as the chart.
// On the counting canvas, which only counts calls, so that the plot's own work shows (layout,
// label fitting, colours). The map is the demo's turn-change study at 50 x 50: a smooth metric
// over a log and a linear axis with a pocket of diverged runs and a fault, as a study's map
// looks. The last line is `ratio paint heatmap/stripchart = N` (target N <= 1).

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>

#include "chart_history.h"
#include "counting_canvas.h"
#include "heat_map.h"
#include "plot_demo_data.h"
#include "samples.h"
#include "strip_chart.h"

namespace {

constexpr int kSamples = kChartBoxWidth;  // a full chart that does not wrap

void BM_PaintStripChart(benchmark::State& state) {
  TDScol samples = RunLikeHistory(kSamples);
  CountingCanvas canvas(kChartBoxWidth, kChartBoxHeight);
  for (auto _ : state) {
    PbPaint(canvas, samples);
    benchmark::ClobberMemory();
  }
  if (samples.Count() != static_cast<size_t>(kSamples)) state.SkipWithError("the chart wrapped");
}

void BM_PaintHeatMap(benchmark::State& state) {
  const THeatMap map = plot_demo::TurnChangeHeatMap(50, 50);
  CountingCanvas canvas(kChartBoxWidth, kChartBoxHeight);
  for (auto _ : state) {
    PaintHeatMap(canvas, map);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_PaintStripChart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintHeatMap)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  const double chart = reporter.Seconds("BM_PaintStripChart"), heat = reporter.Seconds("BM_PaintHeatMap");
  if (chart > 0) std::printf("strip chart paint (%d samples): %.2f us\n", kSamples, chart * 1e6);
  if (heat > 0) std::printf("50 x 50 heat map paint: %.2f us\n", heat * 1e6);
  if (chart > 0 && heat > 0) std::printf("ratio paint heatmap/stripchart = %.2f\n", heat / chart);
  return 0;
}
