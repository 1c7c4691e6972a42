#pragma once
// StudyRunner: a study's runs on the worker pool, driven from a thread of its own so that the
// window's thread never runs a run nor waits for one. Each finished run's result, the progress
// and the end are posted to the runner's thread (queued), in run order. Cancel starts no new
// runs and stops those under way before their next step (a step takes microseconds, so the
// study ends at once), keeping every result delivered: a complete prefix of the runs asked for.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "study_file.h"
#include "study_result.h"

class StudyRunner : public QObject {
  Q_OBJECT
 public:
  explicit StudyRunner(QObject* parent = nullptr);
  ~StudyRunner() override;  // cancels, and waits for the runs under way

  // The workers a study gets: one core is left to the window (and its timer), at least one.
  static int defaultWorkers();
  // Puts the calling thread below the window's priority, as the study's threads run (the
  // threads it starts inherit it); the tune runner's thread too.
  static void lowerThisThreadsPriority();

  // Starts the runs `indices` (increasing; empty: every run) of a parsed study, those in
  // `traced` (increasing) keeping their samples. False (and nothing started) while a study is
  // running, or when the script does not prepare (`error` says why).
  bool start(const TStudy& study, int workers, QString* error = nullptr, std::vector<uint64_t> indices = {},
             std::vector<uint64_t> traced = {});
  void cancel();
  bool isRunning() const { return FRunning; }
  // The workers of the study started last.
  int workers() const { return FWorkers; }
  // Blocks until the thread has ended; the posted signals still arrive through the event loop.
  void waitForThread();

 signals:
  // One run's result (its CSV row is StudyCsvRow of it); the receiver may keep a copy.
  void resultReady(const TStudyResult& result);
  // Runs delivered of all; posted after each result and now and then while waiting.
  void progressed(quint64 done, quint64 total);
  // The end: how many results were delivered, whether it was cancelled, what went wrong (""
  // when nothing did: a run that throws stops the study after the results before it).
  void finished(quint64 delivered, bool cancelled, const QString& error);

 private:
  void join();

  std::thread FThread;
  std::shared_ptr<std::atomic<bool>> FCancel;
  bool FRunning = false;
  int FWorkers = 0;
};
