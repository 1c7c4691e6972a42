#pragma once
// Long calls without the GIL that Ctrl-C still stops at once. The work runs on a thread of its
// own while the calling Python thread, the GIL released, wakes every few milliseconds to let
// Python run its signal handlers: when one raises (KeyboardInterrupt), `stop` is set, the work
// is waited for (it looks at `stop` between steps, so that is a moment) and the exception is
// raised in the caller. The work touches no Python object.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <functional>

// Called with the GIL held. Rethrows what `work` threw, unless a signal handler raised first.
void RunInterruptibly(std::atomic<bool>& stop, const std::function<void()>& work);

// For work that has no way to stop midway (an analysis's estimators and bootstrap): it runs on a
// thread of its own as above, but on a signal the call raises at once and leaves the work to
// finish there, its result dropped. So `work` must own, or share, everything it touches; it
// writes nothing outside itself.
void RunAbandonable(std::function<void()> work);

// Between two events of work done while holding the GIL: raises what a signal handler raised
// (pybind11::error_already_set).
void PollSignals();

// For a long call that holds the GIL (a Panel's steps, on the panel itself): Between() after each
// event looks for signals now and then, and lets the other Python threads run for a moment
// every few milliseconds, as the interpreter itself would between two bytecodes. The panel is
// whole between two events, so another thread may use it then.
class TSignalPoller {
 public:
  void Between();

 private:
  unsigned FEvents = 0;
  std::chrono::steady_clock::time_point FLastYield = std::chrono::steady_clock::now();
};
