#include "interruptible.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace {
// Well inside the tenth of a second in which Ctrl-C must stop a call.
constexpr std::chrono::milliseconds kSignalPoll{5};
}  // namespace

void PollSignals() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

namespace {
// Events between two looks: a look costs a clock read, an event a few microseconds.
constexpr unsigned kEventsBetweenLooks = 64;
// The interpreter's own switch interval.
constexpr std::chrono::milliseconds kYieldEvery{5};
}  // namespace

void TSignalPoller::Between() {
  if (++FEvents < kEventsBetweenLooks) return;
  FEvents = 0;
  PollSignals();
  const auto now = std::chrono::steady_clock::now();
  if (now - FLastYield < kYieldEvery) return;
  { py::gil_scoped_release yield; }
  FLastYield = std::chrono::steady_clock::now();
}

namespace {

// What the waiting thread and the work's thread share; the work's thread keeps it alive too.
struct TWork {
  std::mutex Lock;
  std::condition_variable Ended;
  bool Done = false;
  std::exception_ptr Failure;
};

std::thread Start(const std::shared_ptr<TWork>& shared, std::function<void()> work) {
  return std::thread([shared, work = std::move(work)] {
    try {
      work();
    } catch (...) {
      shared->Failure = std::current_exception();
    }
    std::lock_guard<std::mutex> guard(shared->Lock);
    shared->Done = true;
    shared->Ended.notify_all();
  });
}

// Waits without the GIL for the work to end; true as soon as a signal handler raises, when
// `abandon`, else once the work has ended all the same (after `stop` was set). What the handler
// raised is in type, value, traceback.
bool Wait(TWork& shared, std::atomic<bool>* stop, bool abandon, PyObject*& type, PyObject*& value,
          PyObject*& traceback) {
  py::gil_scoped_release release;
  std::unique_lock<std::mutex> guard(shared.Lock);
  while (!shared.Ended.wait_for(guard, kSignalPoll, [&] { return shared.Done; })) {
    if (type) continue;  // stopping: only waiting now
    guard.unlock();
    {
      py::gil_scoped_acquire acquire;
      if (PyErr_CheckSignals() != 0) {
        PyErr_Fetch(&type, &value, &traceback);
        if (stop) stop->store(true);
      }
    }
    if (type && abandon) return true;
    guard.lock();
  }
  return type != nullptr;
}

}  // namespace

void RunInterruptibly(std::atomic<bool>& stop, const std::function<void()>& work) {
  const auto shared = std::make_shared<TWork>();
  std::thread worker = Start(shared, work);
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  const bool signalled = Wait(*shared, &stop, false, type, value, traceback);
  worker.join();
  if (signalled) {
    PyErr_Restore(type, value, traceback);
    throw py::error_already_set();
  }
  if (shared->Failure) std::rethrow_exception(shared->Failure);
}

void RunAbandonable(std::function<void()> work) {
  const auto shared = std::make_shared<TWork>();
  std::thread worker = Start(shared, std::move(work));
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  if (Wait(*shared, nullptr, true, type, value, traceback)) {
    worker.detach();
    PyErr_Restore(type, value, traceback);
    throw py::error_already_set();
  }
  worker.join();
  if (shared->Failure) std::rethrow_exception(shared->Failure);
}
