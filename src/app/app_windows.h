#pragma once
// The program's two windows in the order start-up creates them: the main window first, then
// the About window, hidden, which "About" shows and brings to the front.

#include <memory>

class Form1;
class TaFAbout;

class TAppWindows {
 public:
  TAppWindows();
  ~TAppWindows();
  TAppWindows(const TAppWindows&) = delete;
  TAppWindows& operator=(const TAppWindows&) = delete;

  Form1& form1() { return *FForm1; }
  TaFAbout& aFAbout() { return *FAbout; }

 private:
  std::unique_ptr<Form1> FForm1;
  TaFAbout* FAbout;  // owned by the main window, so it lives as long as that one
};
