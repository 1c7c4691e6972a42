// The Parameter study window's costs. First the main window's timer at 100 steps per second on
// the offscreen platform, alone and then while the study window runs a 256-run study on all but
// one core: the ticks per second of the two, whose ratio says whether a study slows the window
// (`ratio ticks study/idle`, target >= 0.9). Then a 50 x 50 heat map on a QImage through the
// QPainter canvas against a full strip-chart paint on the same image (`ratio paint
// heatmap/stripchart`, target <= 1): a study's plot must redraw as freely as the chart.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <string>

#include "app_font.h"
#include "app_windows.h"
#include "form1.h"
#include "heat_map.h"
#include "plot_demo_data.h"
#include "main_window.h"
#include "qpainter_canvas.h"
#include "recorded_history.h"
#include "samples.h"
#include "strip_chart.h"
#include "study_results_model.h"
#include "study_runner.h"
#include "study_window.h"
#include "time_reporter.h"

namespace {

constexpr int kMeasureMs = 5000;

double gIdleTicks = -1, gStudyTicks = -1;

// The timer's ticks per second over kMeasureMs of wall time; with `study`, while a 256-run study
// runs in the study window (cancelled at the end, its runs under way let finish).
double TicksPerSecond(bool study, benchmark::State& state) {
  TAppWindows windows;
  MainWindow& window = windows.mainWindow();
  window.show();
  QApplication::processEvents();
  TForm1& model = window.model();
  model.EdTimeStep.SetText("100");
  auto* timerBox = window.findChild<QCheckBox*>(QStringLiteral("CbTimer"));
  if (!timerBox) {
    state.SkipWithError("no CbTimer check box");
    return 0;
  }
  StudyWindow* studyWindow = nullptr;
  if (study) {
    window.showStudyWindow();
    studyWindow = window.studyWindow();
    auto set = [&](const char* name, const QString& text) {
      studyWindow->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
    };
    // 16 x 16 runs of 10000 s each: long enough to keep every worker busy past the measuring.
    auto* second = studyWindow->findChild<QComboBox*>(QStringLiteral("AxisField2"));
    second->setCurrentIndex(second->findData(QStringLiteral("EdTcTrnChange")));
    set("AxisFrom1", QStringLiteral("1"));
    set("AxisTo1", QStringLiteral("5"));
    set("AxisCount1", QStringLiteral("16"));
    set("AxisFrom2", QStringLiteral("0,1"));
    set("AxisTo2", QStringLiteral("2"));
    set("AxisCount2", QStringLiteral("16"));
    set("RunSeconds", QStringLiteral("10000"));
    if (studyWindow->plannedRuns() != std::optional<uint64_t>(256)) {
      state.SkipWithError("the study is not 256 runs");
      return 0;
    }
  }
  timerBox->click();
  QApplication::processEvents();
  if (studyWindow && !studyWindow->startRun()) {
    state.SkipWithError("the study did not start");
    return 0;
  }
  const double time0 = model.EdTime.GetValue();
  QElapsedTimer clock;
  clock.start();
  QTimer stop;
  stop.setTimerType(Qt::PreciseTimer);
  stop.setSingleShot(true);
  QObject::connect(&stop, &QTimer::timeout, [] { QApplication::quit(); });
  stop.start(kMeasureMs);
  QApplication::exec();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
  // One tick is one step of 1/100 s.
  const double ticks = std::round((model.EdTime.GetValue() - time0) * 100);
  timerBox->click();
  if (studyWindow) {
    const bool wasRunning = studyWindow->isRunning();
    state.counters["study_rows"] = studyWindow->results().rowCount();
    if (!wasRunning) state.SkipWithError("the study ended before the measuring did");
    QSignalSpy finished(studyWindow, &StudyWindow::studyFinished);
    studyWindow->cancelRun();
    if (wasRunning) finished.wait(600000);
  }
  state.counters["ticks"] = ticks;
  state.counters["wall_s"] = seconds;
  return ticks / seconds;
}

void BM_TicksIdle(benchmark::State& state) {
  for (auto _ : state) gIdleTicks = TicksPerSecond(false, state);
  state.counters["ticks_per_s"] = gIdleTicks;
}

void BM_TicksDuringStudy(benchmark::State& state) {
  for (auto _ : state) gStudyTicks = TicksPerSecond(true, state);
  state.counters["ticks_per_s"] = gStudyTicks;
  state.counters["workers"] = StudyRunner::defaultWorkers();
}

void BM_PaintStripChartQImage(benchmark::State& state) {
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
  }
}

void BM_PaintHeatMapQImage(benchmark::State& state) {
  QImage image(kChartBoxWidth, kChartBoxHeight, QImage::Format_RGB32);
  const QFont font = WindowFont();
  const THeatMap map = plot_demo::TurnChangeHeatMap(50, 50);
  for (auto _ : state) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, kChartBoxWidth, kChartBoxHeight, Qt::white, font);
    PaintHeatMap(canvas, map);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

}  // namespace

BENCHMARK(BM_TicksIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TicksDuringStudy)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintStripChartQImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintHeatMapQImage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  benchmark::Initialize(&argc, argv);
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  if (gIdleTicks > 0 && gStudyTicks >= 0) {
    std::printf("main window ticks per second: idle %.1f, during a 256-run study on %d workers %.1f\n", gIdleTicks,
                StudyRunner::defaultWorkers(), gStudyTicks);
  }
  const double strip = reporter.Seconds("BM_PaintStripChartQImage");
  const double heat = reporter.Seconds("BM_PaintHeatMapQImage");
  if (strip > 0 && heat > 0) {
    std::printf("paint on a %dx%d QImage: 50x50 heat map %.1f us, full strip chart %.1f us\n", kChartBoxWidth,
                kChartBoxHeight, heat * 1e6, strip * 1e6);
  }
  if (gIdleTicks > 0 && gStudyTicks >= 0) std::printf("ratio ticks study/idle = %.3f\n", gStudyTicks / gIdleTicks);
  if (strip > 0 && heat > 0) std::printf("ratio paint heatmap/stripchart = %.3f\n", heat / strip);
  return 0;
}
