/*
 * Runs a tune's search on a thread of its own and hands the results back to the object's thread.
 * start() parses the text and prepares the script before a thread exists, so a refused text leaves
 * nothing to undo. The thread then calls RunTune, whose hooks post points and progress as queued
 * calls; the last call posted clears FRunning, joins the thread and emits finished(). The shared
 * flag FCancel carries a cancel into the search.
 */
#include "tune_runner.h"

#include <QMetaObject>

#include <chrono>
#include <exception>

#include "study_run.h"
#include "study_runner.h"
#include "tune_file.h"

namespace {

// The progress posted while the points come: no more often than this.
constexpr auto kProgressSpacing = std::chrono::milliseconds(100);

}  // namespace

TuneRunner::TuneRunner(QObject* parent) : QObject(parent) {}

TuneRunner::~TuneRunner() {
  cancel();
  join();
}

bool TuneRunner::start(const std::string& text, int workers, QString* error) {
  if (FRunning) return false;
  // Assigning to a std::thread that is still joinable ends the program, so none may be left here.
  join();
  auto tune = std::make_shared<TTuneFile>();
  auto script = std::make_shared<TStudyScript>();
  TStudyError parsed;
  bool ready = ParseTuneFile(text, *tune, parsed);
  if (ready) {
    TStudy study;
    study.Script = tune->Script;
    study.RunCount = TuneRunCount(*tune);
    ready = PrepareStudyScript(study, *script, parsed);
  }
  if (!ready) {
    if (error) *error = QString::fromStdString("line " + std::to_string(parsed.Line) + ": " + parsed.What);
    return false;
  }
  FCancel = std::make_shared<std::atomic<bool>>(false);
  FRunning = true;
  // The thread holds what it reads; it reaches this object only through queued calls, which Qt
  // drops once the object is gone.
  FThread = std::thread([this, tune, script, cancel = FCancel, workers] {
    StudyRunner::lowerThisThreadsPriority();
    TPoolOptions pool;
    pool.Workers = std::max(workers, 1);
    pool.Cancel = cancel.get();
    // Set back by one spacing so that the first report passes the check below; later ones that
    // come too soon are dropped, not delayed.
    auto last = std::chrono::steady_clock::now() - kProgressSpacing;
    TTuneHooks hooks;
    hooks.Evaluated = [&](const TTunePoint& point, bool) {
      auto shared = std::make_shared<const TTunePoint>(point);
      QMetaObject::invokeMethod(
          this, [this, shared] { emit pointReady(*shared); }, Qt::QueuedConnection);
    };
    hooks.Progress = [&](const TTuneProgress& p) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < kProgressSpacing) return;
      last = now;
      QMetaObject::invokeMethod(
          this, [this, p] { emit progressed(p.Evaluations, p.Budgeted, p.Generation); }, Qt::QueuedConnection);
    };
    TTuneRunOptions options;
    options.StopRunsUnderWay = true;
    bool cancelled = false;
    QString failure;
    try {
      cancelled = RunTune(*tune, *script, pool, {}, hooks, options).Interrupted;
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, cancelled, failure] {
          // Cleared and joined before finished() goes out, so that a slot may start the next tune
          // at once. The join is short, as posting this call is the thread's last work.
          FRunning = false;
          join();
          emit finished(cancelled, failure);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void TuneRunner::cancel() {
  if (FCancel) FCancel->store(true);
}

void TuneRunner::waitForThread() { join(); }

void TuneRunner::join() {
  if (FThread.joinable()) FThread.join();
}
