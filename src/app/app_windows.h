#pragma once
// The program's two windows in the order start-up creates them: the main window first, then
// the About window, hidden, which "About" shows and brings to the front.

#include <memory>

class MainWindow;
class TaFAbout;

class TAppWindows {
 public:
  TAppWindows();
  ~TAppWindows();
  TAppWindows(const TAppWindows&) = delete;
  TAppWindows& operator=(const TAppWindows&) = delete;

  MainWindow& mainWindow() { return *FMainWindow; }
  TaFAbout& aFAbout() { return *FAbout; }

 private:
  std::unique_ptr<MainWindow> FMainWindow;
  TaFAbout* FAbout;  // owned by the main window, so it lives as long as that one
};
