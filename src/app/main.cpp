// Start-up: the application, the main window first, then the About window (hidden), then the
// event loop until the main window closes.
#include <QApplication>

#include "app_windows.h"
#include "main_window.h"
#include "vanesim_version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  QApplication::setApplicationVersion(QStringLiteral(VANESIM_VERSION));

  TAppWindows windows;
  windows.mainWindow().show();
  return app.exec();
}
