// Start-up: the application, the main window first, then the About window (hidden), then the
// event loop until the main window closes.
#include <QApplication>

#include "about_window.h"
#include "main_window.h"
#include "vanesim_version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  QApplication::setApplicationVersion(QStringLiteral(VANESIM_VERSION));

  Form1 form1;  // the first window created is the main window
  // Owned by the main window, so it lives as long as it and never keeps the program running.
  auto* aFAbout = new TaFAbout(&form1);
  QObject::connect(&form1, &Form1::aboutRequested, aFAbout, &TaFAbout::showAndRaise);

  form1.show();
  return app.exec();
}
