#pragma once
// One script run in the window as vanesim-cli runs it: checked whole before its first line runs
// (CheckScriptLine on every line), then the same runner on the window's model
// (typing, clicks, keys, steps, ticks, in the script's order), the idle paint after each event
// at the chart's size as the window paints, and everything printed collected in a string.
//
// The lines run on the user-interface thread in slices of about a tenth of a second of work,
// with the event loop between them, so that a long `step 1000000` neither freezes the window
// nor has to run to its end: after the first slice an application-modal progress dialog offers
// Cancel. A step or tick count is cut into pieces for that, which runs exactly what the whole
// count runs. For the model to see the CLI's events and nothing else, the run holds the
// window's timer (no tick of its own comes in between), stops the chart's repaints (a paint
// applies the wrap rule; the runner's idle paint does that at the chart's size already), mutes
// the fault boxes (the faults are printed with the output), and the modal dialog keeps clicks
// and keys away. A script that ends within the first slice never meets the event loop and
// shows no dialog. The chart is repainted once at the end.
//
// Relative file names of `record` and `paint` are taken from the script's folder, as if
// vanesim-cli ran in that folder, not in whichever the window was started from.

#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

class MainWindow;
class QProgressDialog;

struct WindowScriptOutcome {
  // Ran to its end; refused by the check of the whole script before its first line (a line that
  // does not parse or names no control of its kind: nothing ran); stopped by a file that could
  // not be written (nothing after that line ran); cancelled with work left.
  enum class TEnd { Done, Refused, Stopped, Cancelled };
  TEnd End = TEnd::Done;
  uint64_t Line = 0;     // the line the run was refused or stopped at; 0 when it ran to its end
  std::string Message;   // why
  std::string Printed;   // what the script printed up to there
  std::string Warnings;  // the check's warnings, one "line N: ..." line each, as vanesim-cli prints them
};

class WindowScriptRun {
 public:
  // The work between two passes of the event loop.
  static constexpr std::chrono::milliseconds kSlice{100};

  explicit WindowScriptRun(MainWindow& window, std::chrono::milliseconds slice = kSlice);
  ~WindowScriptRun();
  WindowScriptRun(const WindowScriptRun&) = delete;
  WindowScriptRun& operator=(const WindowScriptRun&) = delete;

  // Runs the script's bytes; `folder` is the script's, `title` names it in the progress dialog.
  // Returns when the run has ended.
  WindowScriptOutcome run(std::string_view script, const QString& folder, const QString& title);
  // Stops the run before its next slice; what ran stays.
  void cancel() { FCancelled = true; }

 private:
  // Between two pieces of work: once a slice's time is used up, a pass of the event loop with
  // the progress dialog up. False when the run is to stop.
  bool breathe(uint64_t line, uint64_t lines, const QString& title);

  MainWindow& FWindow;
  std::chrono::milliseconds FSlice;
  std::chrono::steady_clock::time_point FSliceStart;
  QPointer<QProgressDialog> FProgress;
  bool FCancelled = false;
};
