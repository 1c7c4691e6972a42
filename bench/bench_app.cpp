// The desktop program's costs. First a full-history paint of the chart (1237 samples, one more
// than the box is wide, so the paint draws them all and then wraps) on a QImage at the box's
// design size, side by side with the same paint on the recording canvas, which does no pixel
// work. Then the program as the user runs it: the main window at design size on the offscreen
// platform, the timer at 100 steps per second for 10 s of wall time, and the process's CPU time
// over that wall time, printed last.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app_font.h"
#include "app_windows.h"
#include "form1.h"
#include "main_window.h"
#include "qpainter_canvas.h"
#include "recorded_history.h"
#include "recording_canvas.h"
#include "samples.h"
#include "strip_chart.h"
#include "time_reporter.h"

namespace {

void BM_PaintQImage(benchmark::State& state) {
  QImage image(kChartBoxWidth, kChartBoxHeight, QImage::Format_RGB32);
  const QColor brush = QApplication::palette().color(QPalette::Window);
  const QFont font = WindowFont();
  for (auto _ : state) {
    state.PauseTiming();
    TDScol samples = RecordedHistory();  // the paint wraps: each one gets a full history
    state.ResumeTiming();
    QPainter painter(&image);
    QPainterCanvas canvas(painter, kChartBoxWidth, kChartBoxHeight, brush, font);
    PbPaint(canvas, samples);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    if (samples.Count() != 0) state.SkipWithError("the full history did not wrap");
  }
}

void BM_PaintRecording(benchmark::State& state) {
  RecordingCanvas canvas(kChartBoxWidth, kChartBoxHeight);
  for (auto _ : state) {
    state.PauseTiming();
    TDScol samples = RecordedHistory();
    canvas.Clear();
    state.ResumeTiming();
    PbPaint(canvas, samples);
    benchmark::DoNotOptimize(canvas.Calls().data());
    if (samples.Count() != 0) state.SkipWithError("the full history did not wrap");
  }
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double gCpuOverWall = -1;

// One run of 10 s wall time: the process's CPU time divided by it.
void BM_TimerRun100PerSecond(benchmark::State& state) {
  for (auto _ : state) {
    TAppWindows windows;  // as start-up makes them: the main window and the hidden About window
    MainWindow& window = windows.mainWindow();
    window.show();
    QApplication::processEvents();
    TForm1& model = window.model();
    model.EdTimeStep.SetText("100");
    // The user's click on "Timer On/Off": the box toggles, then the handler runs.
    auto* timerBox = window.findChild<QCheckBox*>(QStringLiteral("CbTimer"));
    if (!timerBox) {
      state.SkipWithError("no CbTimer check box");
      return;
    }
    timerBox->click();
    const double cpu0 = ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    // Precise: a coarse 10 s timer may end the run half a second late.
    QTimer stop;
    stop.setTimerType(Qt::PreciseTimer);
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { QApplication::quit(); });
    stop.start(10000);
    QApplication::exec();
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    timerBox->click();
    gCpuOverWall = cpu / wall;
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
    state.counters["sim_time_s"] = model.EdTime.GetValue();
    state.counters["cpu_over_wall"] = gCpuOverWall;
  }
}

}  // namespace

BENCHMARK(BM_PaintQImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimerRun100PerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  benchmark::Initialize(&argc, argv);
  // Plain text, so that the lines after the table start with their own words.
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double image = reporter.Seconds("BM_PaintQImage");
  const double recording = reporter.Seconds("BM_PaintRecording");
  if (image > 0 && recording > 0) {
    std::printf("full-history paint: QImage %.1f us, recording canvas %.1f us\n", image * 1e6, recording * 1e6);
    std::printf("ratio paint qimage/recording = %.2f\n", image / recording);
  }
  if (gCpuOverWall >= 0) std::printf("ratio cpu/wall = %.3f\n", gCpuOverWall);
  return 0;
}
