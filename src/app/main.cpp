// Start-up: the command line (--help, --help-all and --version are answered, anything else is
// refused), then the application, the main window first, then the About window (hidden), then
// the event loop until the main window closes.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstring>

#include "app_windows.h"
#include "main_window.h"
#include "vanesim_version.h"

namespace {

// A command line that is a usage error ends with this status, as vanesim-cli's does.
constexpr int kUsageError = 2;

// True when the command line asks for text only. Those runs open no window, so they must not
// need a display either (a terminal over ssh, a build that checks the manual): unless a window
// system was chosen they use Qt's offscreen one.
bool OnlyPrints(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"}) {
      if (std::strcmp(argv[i], option) == 0) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (OnlyPrints(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt takes its own options (-platform, -style ...) out of the arguments here.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vanesim"));
  // The settings (the recent scripts) live where the platform keeps them, under these names.
  QApplication::setOrganizationName(QStringLiteral("vanesim"));
  QApplication::setOrganizationDomain(QStringLiteral("vanesim.github.io"));
  QApplication::setApplicationVersion(QStringLiteral(VANESIM_VERSION));
  // The desktop entry's name, so that the desktop shows the windows under its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(VANESIM_APP_ID));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Simulates a servo-pendulum wind vane self-steering gear step by step."));
  parser.addHelpOption();
  parser.addVersionOption();
  if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
    const QString error =
        parser.errorText().isEmpty()
            ? QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
            : parser.errorText();
    std::fprintf(stderr, "vanesim: %s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
    return kUsageError;
  }
  // Answers --help, --help-all and --version and exits; otherwise returns.
  parser.process(app);

  TAppWindows windows;
  windows.mainWindow().show();
  return app.exec();
}
