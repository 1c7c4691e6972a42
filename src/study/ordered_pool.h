#pragma once
// RunInOrder: jobs 0..N-1 done by W worker threads, their results handed to the caller's thread
// in job order as soon as every earlier one is there. A small reorder buffer holds the results
// that finished early; a worker that would run too far ahead of the oldest unfinished job waits,
// so memory does not grow with N. Workers share nothing while a job runs: they meet only under
// one lock to take the next job number and to leave a result.
//
// Cancelling (the flag, set from anywhere, a signal handler too) lets the jobs under way finish
// and starts no new ones: the caller still receives every result up to the first job that was
// never started, so what it has written is a complete prefix. A job that throws stops the pool
// the same way; its exception reaches the caller after the results before it were delivered.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TPoolOptions {
  int Workers = 1;                            // less than 1 counts as 1
  const std::atomic<bool>* Cancel = nullptr;  // may be null
  // Called on the caller's thread after each delivery, and now and then while waiting (so that
  // a progress line can show the time going on): jobs delivered, all jobs.
  std::function<void(uint64_t done, uint64_t total)> Progress;
};

// Result must be default-constructible and movable. Returns the number of results delivered: `jobs`, or fewer when
// cancelled. `work(worker, job)` runs on a worker thread (worker from 0 to W-1, for state a worker keeps);
// `deliver(job, result)` runs on the caller's thread, in job order.
template <class Result>
uint64_t RunInOrder(uint64_t jobs, const TPoolOptions& options,
                    const std::function<Result(int worker, uint64_t job)>& work,
                    const std::function<void(uint64_t job, Result& result)>& deliver) {
  const uint64_t workers =
      std::min<uint64_t>(static_cast<uint64_t>(std::max(options.Workers, 1)), std::max<uint64_t>(jobs, 1));
  // Room for each worker to finish a few jobs ahead of a slow one.
  const uint64_t window = std::max<uint64_t>(4 * workers, 16);
  auto cancelled = [&] { return options.Cancel && options.Cancel->load(std::memory_order_relaxed); };

  struct TSlot {
    bool Done = false;
    Result Value{};
    std::exception_ptr Error;
  };
  // Not "slots": the pool is included beside Qt, whose keyword macro that is.
  std::vector<TSlot> ring(window);
  std::mutex lock;
  std::condition_variable finished;  // a result was left
  std::condition_variable room;      // a result was taken, or the pool stops
  uint64_t next = 0;                 // the next job to start
  uint64_t delivered = 0;
  bool stopping = false;

  auto worker = [&](int id) {
    std::unique_lock<std::mutex> guard(lock);
    while (true) {
      room.wait(guard, [&] { return stopping || next >= jobs || next < delivered + window; });
      if (stopping || next >= jobs || cancelled()) return;
      const uint64_t job = next++;
      guard.unlock();
      Result value{};
      std::exception_ptr error;
      try {
        value = work(id, job);
      } catch (...) {
        error = std::current_exception();
      }
      guard.lock();
      TSlot& slot = ring[job % window];
      slot.Value = std::move(value);
      slot.Error = error;
      slot.Done = true;
      finished.notify_all();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(workers);
  auto stop = [&] {
    {
      std::lock_guard<std::mutex> guard(lock);
      stopping = true;
    }
    room.notify_all();
    for (std::thread& t : threads) t.join();
    threads.clear();
  };
  try {
    for (uint64_t w = 0; w < workers && jobs > 0; ++w) threads.emplace_back(worker, static_cast<int>(w));
    while (delivered < jobs) {
      Result value{};
      std::exception_ptr error;
      {
        std::unique_lock<std::mutex> guard(lock);
        TSlot& slot = ring[delivered % window];
        bool over = false;
        while (!slot.Done) {
          // Nothing is under way and nothing more will start: the prefix is complete.
          if (next == delivered && (cancelled() || stopping)) {
            over = true;
            break;
          }
          // The flag may be set by a signal handler, which cannot notify: look again now and then.
          finished.wait_for(guard, std::chrono::milliseconds(100));
          if (!slot.Done && options.Progress) {
            guard.unlock();
            options.Progress(delivered, jobs);
            guard.lock();
          }
        }
        if (over) break;
        value = std::move(slot.Value);
        error = slot.Error;
        slot.Done = false;
        slot.Error = nullptr;
        ++delivered;
      }
      room.notify_all();
      if (error) std::rethrow_exception(error);
      deliver(delivered - 1, value);
      if (options.Progress) options.Progress(delivered, jobs);
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
  return delivered;
}
