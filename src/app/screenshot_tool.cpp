// vanesim-screenshot OUT.png: the main window after 60 s of simulated time with waves on, as the
// user would get it by ticking "Wave" and pressing "OneStep 1/10 s" 600 times, grabbed from the
// offscreen platform so that every run gives the same picture.

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>

#include "main_window.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  if (argc != 2) {
    std::fprintf(stderr, "usage: vanesim-screenshot OUT.png\n");
    return 2;
  }

  MainWindow window;
  window.show();
  QApplication::processEvents();
  auto* wave = window.findChild<QCheckBox*>(QStringLiteral("CbWave"));
  auto* step = window.findChild<QPushButton*>(QStringLiteral("Button1"));
  if (!wave || !step) {
    std::fprintf(stderr, "vanesim-screenshot: the window has no CbWave or Button1\n");
    return 1;
  }
  wave->click();
  // The default time step is a tenth of a second: 600 steps are a minute.
  for (int i = 0; i < 600; ++i) {
    step->click();
    QApplication::processEvents();
  }
  const QPixmap shot = window.grab();
  if (!shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "vanesim-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
