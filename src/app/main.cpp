// Start-up: the application, the main window first, then the About window (hidden), then the
// event loop until the main window closes.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  return 0;
}
