#include "study_runner.h"

#include <QMetaObject>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <exception>
#include <numeric>
#include <vector>

#include "run_plan.h"
#include "script_errors.h"
#include "study_pool.h"
#include "study_run.h"

namespace {

// The progress posted while the rows come: no more often than this.
constexpr auto kProgressSpacing = std::chrono::milliseconds(100);

// The study's threads run below the window's priority, so that on a machine busy with other
// work too the window's thread (its timer, its paints) is served first. Threads inherit it
// from the thread that starts them, so the pool's workers get it from the runner's thread.
constexpr int kWorkerNice = 10;

void LowerPriority() {
#ifdef __linux__
  // Linux keeps the nice value per thread; failing to change it only costs the window some speed.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
#endif
}

}  // namespace

StudyRunner::StudyRunner(QObject* parent) : QObject(parent) {}

void StudyRunner::lowerThisThreadsPriority() { LowerPriority(); }

StudyRunner::~StudyRunner() {
  cancel();
  join();
}

int StudyRunner::defaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? static_cast<int>(cores) - 1 : 1;
}

bool StudyRunner::start(const TStudy& study, int workers, QString* error, std::vector<uint64_t> indices,
                        std::vector<uint64_t> traced) {
  if (FRunning) return false;
  join();
  auto script = std::make_shared<TStudyScript>();
  TStudyError prepared;
  if (!PrepareStudyScript(study, *script, prepared)) {
    if (error) *error = QString::fromStdString("line " + std::to_string(prepared.Line) + ": " + prepared.What);
    return false;
  }
  auto plan = std::make_shared<const TRunPlan>(study);
  FCancel = std::make_shared<std::atomic<bool>>(false);
  FRunning = true;
  FWorkers = std::max(workers, 1);
  // The thread holds what it reads; it reaches this object only through queued calls, which Qt
  // drops once the object is gone.
  if (indices.empty()) {
    indices.resize(plan->Count());
    std::iota(indices.begin(), indices.end(), uint64_t{0});
  }
  FThread = std::thread(
      [this, plan, script, cancel = FCancel, workers, indices = std::move(indices), traced = std::move(traced)] {
        LowerPriority();
        TPoolOptions options;
        options.Workers = std::max(workers, 1);
        options.Cancel = cancel.get();
        auto last = std::chrono::steady_clock::now() - kProgressSpacing;
        uint64_t posted = UINT64_MAX;
        options.Progress = [&](uint64_t done, uint64_t total) {
          const auto now = std::chrono::steady_clock::now();
          if (done == posted && now - last < kProgressSpacing) return;
          last = now;
          posted = done;
          QMetaObject::invokeMethod(
              this, [this, done, total] { emit progressed(done, total); }, Qt::QueuedConnection);
        };
        uint64_t delivered = 0;
        QString failure;
        try {
          const auto deliver = [&](TStudyResult& result) {
            ++delivered;
            auto shared = std::make_shared<const TStudyResult>(std::move(result));
            QMetaObject::invokeMethod(
                this, [this, shared] { emit resultReady(*shared); }, Qt::QueuedConnection);
          };
          delivered = RunStudyResults(*plan, *script, indices, options, deliver, traced, true);
        } catch (const TScriptStopped&) {
          // Cancelled: the runs under way were stopped, the finished ones before them delivered.
        } catch (const std::exception& e) {
          failure = QString::fromUtf8(e.what());
        }
        const uint64_t total = indices.size();
        const bool cancelled = cancel->load() && delivered < total;
        QMetaObject::invokeMethod(
            this,
            [this, delivered, total, cancelled, failure] {
              FRunning = false;
              join();
              emit progressed(delivered, total);
              emit finished(delivered, cancelled, failure);
            },
            Qt::QueuedConnection);
      });
  return true;
}

void StudyRunner::cancel() {
  if (FCancel) FCancel->store(true);
}

void StudyRunner::waitForThread() { join(); }

void StudyRunner::join() {
  if (FThread.joinable()) FThread.join();
}
