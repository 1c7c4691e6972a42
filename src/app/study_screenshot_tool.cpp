// vanesim-study-screenshot OUT.png: the Parameter study window after a run of its first study
// (the ship speed against the turn-change constant, 5 x 5 runs of two minutes with waves on), a
// run picked in the table and two runs' traces in the overlay, grabbed from the offscreen
// platform so that every run gives the same picture (but the time the base was taken at).

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

#include "main_window.h"
#include "study_window.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  if (argc != 2) {
    std::fprintf(stderr, "usage: vanesim-study-screenshot OUT.png\n");
    return 2;
  }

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
  study->findChild<QLineEdit*>(QStringLiteral("RunSeconds"))->setText(QStringLiteral("120"));
  study->findChild<QLineEdit*>(QStringLiteral("MeasureFrom"))->setText(QStringLiteral("20"));
  QEventLoop loop;
  QObject::connect(study, &StudyWindow::studyFinished, &loop, &QEventLoop::quit);
  if (!study->startRun()) {
    std::fprintf(stderr, "vanesim-study-screenshot: the study did not start\n");
    return 1;
  }
  loop.exec();
  // Two runs' traces beside the base run's, as two clicks in the plot add them.
  QEventLoop traced;
  QObject::connect(study, &StudyWindow::tracesReady, &traced, &QEventLoop::quit);
  study->addTrace(2);
  study->addTrace(9);
  traced.exec();
  study->selectRun(9);
  QApplication::processEvents();
  const QPixmap shot = study->grab();
  if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "vanesim-study-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
