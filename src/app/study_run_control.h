#pragma once
// The run control under the settings of the Parameter study window: the number of runs the
// settings make (or what is wrong with them, in red), Run, Cancel and the number of workers, and
// the progress bar with
// its line ("12 of 25 runs, 3.1 s so far, about 3.4 s left"). It shows what it is told and
// announces the buttons' clicks; the window runs the study. A Tune mode shows its evaluations
// here too.

#include <QElapsedTimer>
#include <QList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class StudyRunControl : public QWidget {
  Q_OBJECT
 public:
  explicit StudyRunControl(QWidget* parent = nullptr);

  // "25 runs" in the label's own colour, or what the settings lack in red.
  void showPlanned(uint64_t runs);
  void showPlannedText(const QString& text);
  void showProblem(const QString& text);
  // Run is enabled when nothing runs and there is something to run; Cancel while running.
  void setButtons(bool running, bool runnable);
  // The workers the user chose: from 1 to the machine's hardware threads, at first one less
  // than those (one core is left to the window).
  int workers() const;
  // Run, Cancel and the workers, as they are seen.
  QList<QWidget*> tabOrder() const;

  // A study of `total` runs has started: the bar starts at 0 and the clock at now.
  // `one` and `many` name what is counted ("run", "runs"; a tune's "point", "points").
  void showStarted(uint64_t total, const char* one = "run", const char* many = "runs");
  // Runs done of all; with `running` the time so far and the estimate of what is left.
  void showProgress(uint64_t done, uint64_t total, bool running);
  void showCancelling();
  // The end: an error, a cancel or the whole study, with the time it took.
  void showFinished(uint64_t delivered, uint64_t total, bool cancelled, const QString& error);

 signals:
  void runRequested();
  void cancelRequested();

 private:
  QLabel* FRunCount = nullptr;
  QPushButton* FRun = nullptr;
  QPushButton* FCancel = nullptr;
  QSpinBox* FWorkers = nullptr;
  QProgressBar* FProgress = nullptr;
  QLabel* FProgressText = nullptr;
  QElapsedTimer FClock;
  const char* FOne = "run";
  const char* FMany = "runs";
};
