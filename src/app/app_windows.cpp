/*
 * Creates both windows and connects the main window's request to the About window.
 */
#include "app_windows.h"

#include "about_window.h"
#include "main_window.h"

TAppWindows::TAppWindows() : FMainWindow(std::make_unique<MainWindow>()), FAbout(new TaFAbout(FMainWindow.get())) {
  QObject::connect(FMainWindow.get(), &MainWindow::aboutRequested, FAbout, &TaFAbout::showAndRaise);
}

// Defaulted here because unique_ptr's deleter needs the complete MainWindow.
TAppWindows::~TAppWindows() = default;
