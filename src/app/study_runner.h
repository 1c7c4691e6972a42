#pragma once
// StudyRunner: a study's runs on the worker pool, driven from a thread of its own so that the
// window's thread never runs a run nor waits for one. Each finished row, the progress and the
// end are posted to the runner's thread (queued), in run order. Cancel lets the runs under way
// finish, starts no new ones and keeps every row delivered, a complete prefix of the study.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "study_file.h"

class StudyRunner : public QObject {
  Q_OBJECT
 public:
  explicit StudyRunner(QObject* parent = nullptr);
  ~StudyRunner() override;  // cancels, and waits for the runs under way

  // The workers a study gets: one core is left to the window (and its timer), at least one.
  static int defaultWorkers();

  // Starts the runs of a parsed study whose script has been checked. False (and nothing
  // started) while a study is running, or when the script does not prepare (`error` says why).
  bool start(const TStudy& study, int workers, QString* error = nullptr);
  void cancel();
  bool isRunning() const { return FRunning; }
  // Blocks until the thread has ended; the posted signals still arrive through the event loop.
  void waitForThread();

 signals:
  // One run's CSV row with its "\n", as the study CSV writes it.
  void rowReady(quint64 index, const QByteArray& row);
  // Runs delivered of all; posted after each row and now and then while waiting.
  void progressed(quint64 done, quint64 total);
  // The end: how many rows were delivered, whether it was cancelled, what went wrong ("" when
  // nothing did: a run that throws stops the study after the rows before it).
  void finished(quint64 delivered, bool cancelled, const QString& error);

 private:
  void join();

  std::thread FThread;
  std::shared_ptr<std::atomic<bool>> FCancel;
  bool FRunning = false;
};
