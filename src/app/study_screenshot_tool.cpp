// vanesim-study-screenshot [--tune] OUT.png: the Parameter study window after a run of its first
// study (the ship speed against the turn-change constant, 5 x 5 runs of two minutes with waves
// on), a run picked in the table and two runs' traces in the overlay; with --tune, after its first
// tune (the vane's time constant and the linkage in waves, 96 points), its best point picked and
// traced. Grabbed from the offscreen platform so that every run gives the same picture (but the
// time the base was taken at).

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <string_view>

#include "main_window.h"
#include "study_window.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  const bool tune = argc == 3 && std::string_view(argv[1]) == "--tune";
  if (argc != 2 && !tune) {
    std::fprintf(stderr, "usage: vanesim-study-screenshot [--tune] OUT.png\n");
    return 2;
  }
  const char* out = argv[argc - 1];

  MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* wave = window.findChild<QCheckBox*>(QStringLiteral("CbWave"));
  if (!wave) {
    std::fprintf(stderr, "vanesim-study-screenshot: the window has no CbWave\n");
    return 1;
  }
  wave->click();
  window.showStudyWindow();
  StudyWindow* study = window.studyWindow();
  study->takePanel();
  study->setTuning(tune);
  study->findChild<QLineEdit*>(QStringLiteral("RunSeconds"))->setText(QStringLiteral("120"));
  study->findChild<QLineEdit*>(QStringLiteral("MeasureFrom"))->setText(QStringLiteral("20"));
  QEventLoop loop;
  QObject::connect(study, &StudyWindow::studyFinished, &loop, &QEventLoop::quit);
  if (!study->startRun()) {
    std::fprintf(stderr, "vanesim-study-screenshot: the study did not start\n");
    return 1;
  }
  loop.exec();
  QEventLoop traced;
  QObject::connect(study, &StudyWindow::tracesReady, &traced, &QEventLoop::quit);
  if (tune) {
    // The best point, which the end of the tune selected, traced as a click in the plot adds it.
    const std::optional<quint64> best = study->selectedRun();
    if (!best) {
      std::fprintf(stderr, "vanesim-study-screenshot: the tune has no best point\n");
      return 1;
    }
    study->addTuneTrace(*best);
    traced.exec();
  } else {
    // Two runs' traces beside the base run's, as two clicks in the plot add them.
    study->addTrace(2);
    study->addTrace(9);
    traced.exec();
    study->selectRun(9);
  }
  QApplication::processEvents();
  const QPixmap shot = study->grab();
  if (!shot.save(QString::fromLocal8Bit(out), "PNG")) {
    std::fprintf(stderr, "vanesim-study-screenshot: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
