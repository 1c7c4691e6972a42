#pragma once
// TuneRunner: a tune's search on the worker pool, driven from a thread of its own as StudyRunner
// drives a study, so that the window's thread never runs a run nor waits for one. Each evaluated
// point, the progress and the end are posted to the runner's thread (queued), in evaluation
// order. Cancel starts no new runs and stops those under way before their next step, keeping
// every point delivered: a complete prefix of the evaluations.

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "tune_point.h"
#include "tune_search.h"

class TuneRunner : public QObject {
  Q_OBJECT
 public:
  explicit TuneRunner(QObject* parent = nullptr);
  ~TuneRunner() override;  // cancels, and waits for the runs under way

  // Starts the tune of a tune file's text. False (and nothing started) while a tune is running,
  // or when the text is no tune file or its script does not prepare (`error` says why).
  bool start(const std::string& text, int workers, QString* error = nullptr);
  void cancel();
  bool isRunning() const { return FRunning; }
  void waitForThread();

 signals:
  // One evaluated point; the receiver may keep a copy.
  void pointReady(const TTunePoint& point);
  // The evaluations done, the most there will be, the generation under way.
  void progressed(quint64 done, quint64 budgeted, quint64 generation);
  // The end: whether it was cancelled, what went wrong ("" when nothing did).
  void finished(bool cancelled, const QString& error);

 private:
  void join();

  std::thread FThread;
  std::shared_ptr<std::atomic<bool>> FCancel;
  bool FRunning = false;
};
