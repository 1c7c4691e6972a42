#include "interruptible.h"

#include <chrono>
#include <condition_variable>
#include <exception>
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

void RunInterruptibly(std::atomic<bool>& stop, const std::function<void()>& work) {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> guard(lock);
    done = true;
    ended.notify_all();
  });

  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;  // what a signal handler raised
  {
    py::gil_scoped_release release;
    std::unique_lock<std::mutex> guard(lock);
    while (!ended.wait_for(guard, kSignalPoll, [&] { return done; })) {
      if (type) continue;  // stopping: only waiting now
      guard.unlock();
      {
        py::gil_scoped_acquire acquire;
        if (PyErr_CheckSignals() != 0) {
          PyErr_Fetch(&type, &value, &traceback);
          stop.store(true);
        }
      }
      guard.lock();
    }
  }
  worker.join();
  if (type) {
    PyErr_Restore(type, value, traceback);
    throw py::error_already_set();
  }
  if (failure) std::rethrow_exception(failure);
}
