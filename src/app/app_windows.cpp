#include "app_windows.h"

#include "about_window.h"
#include "main_window.h"

TAppWindows::TAppWindows() : FForm1(std::make_unique<Form1>()), FAbout(new TaFAbout(FForm1.get())) {
  QObject::connect(FForm1.get(), &Form1::aboutRequested, FAbout, &TaFAbout::showAndRaise);
}

TAppWindows::~TAppWindows() = default;
