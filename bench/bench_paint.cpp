// The cost of one chart paint against the length of the history, in a box of 1236 x 395: 500
// samples (a partly filled chart), 1237 (full, so the paint wraps) and 5000 (samples piled up
// while no paint happened). On the recording canvas, which stores every call, and on the
// counting canvas, which only counts them, so that the chart's own work shows. A paint that
// holds more samples than the box is wide clears the history, so each iteration gets a fresh
// copy with the timer paused. The cost must grow linearly: the last line is
// `ratio paint(5000)/paint(500) = N` on the counting canvas (target N <= 11).

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chart_history.h"
#include "counting_canvas.h"
#include "recording_canvas.h"
#include "samples.h"
#include "strip_chart.h"

namespace {

const TDScol& History(size_t count) {
  static std::map<size_t, TDScol> histories;
  auto it = histories.find(count);
  if (it == histories.end()) it = histories.emplace(count, RunLikeHistory(count)).first;
  return it->second;
}

template <class CanvasType>
void PaintBenchmark(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const TDScol& prototype = History(count);
  CanvasType canvas(kChartBoxWidth, kChartBoxHeight);
  TDScol samples = prototype;
  for (auto _ : state) {
    state.PauseTiming();
    samples = prototype;  // copy-assignment keeps the storage
    if constexpr (requires { canvas.Clear(); }) canvas.Clear();
    state.ResumeTiming();
    PbPaint(canvas, samples);
    benchmark::ClobberMemory();
  }
  if (samples.Count() != (count > kChartBoxWidth ? 0u : count)) state.SkipWithError("the wrap rule went wrong");
}

void BM_PaintRecording(benchmark::State& state) { PaintBenchmark<RecordingCanvas>(state); }
void BM_PaintCounting(benchmark::State& state) { PaintBenchmark<CountingCanvas>(state); }

}  // namespace

BENCHMARK(BM_PaintRecording)->Arg(500)->Arg(1237)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCounting)->Arg(500)->Arg(1237)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  TTimeReporter reporter;
  if (!RunBenchmarks(argc, argv, reporter)) return 1;

  for (const char* canvas : {"Recording", "Counting"}) {
    for (int count : {500, 1237, 5000}) {
      const std::string name = std::string("BM_Paint") + canvas + "/" + std::to_string(count);
      if (reporter.Seconds(name) > 0) {
        std::printf("paint(%d) on the %s canvas: %.2f us\n", count, canvas, reporter.Seconds(name) * 1e6);
      }
    }
  }
  const double recording500 = reporter.Seconds("BM_PaintRecording/500");
  const double recording5000 = reporter.Seconds("BM_PaintRecording/5000");
  if (recording500 > 0 && recording5000 > 0) {
    std::printf("ratio paint_recording(5000)/paint_recording(500) = %.2f\n", recording5000 / recording500);
  }
  const double counting500 = reporter.Seconds("BM_PaintCounting/500");
  const double counting5000 = reporter.Seconds("BM_PaintCounting/5000");
  if (counting500 > 0 && counting5000 > 0) {
    std::printf("ratio paint(5000)/paint(500) = %.2f\n", counting5000 / counting500);
  }
  return 0;
}
