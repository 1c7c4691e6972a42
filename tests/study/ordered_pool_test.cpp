// The worker pool: results in job order whatever order the jobs finish in, a cancel that keeps
// the finished prefix and starts nothing new, the progress counts, a job's exception after the
// results before it, and several workers really at work at once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ordered_pool.h"

namespace {

using namespace std::chrono_literals;

struct TDelivered {
  std::vector<uint64_t> Jobs;
  std::vector<uint64_t> Values;
};

TEST(OrderedPool, DeliversInJobOrderWhateverTheCompletionOrder) {
  for (int workers : {1, 2, 3}) {
    SCOPED_TRACE(workers);
    TDelivered got;
    TPoolOptions options;
    options.Workers = workers;
    // Early jobs take longest, so later ones finish first and wait in the reorder buffer.
    const std::function<uint64_t(int, uint64_t)> work = [](int, uint64_t job) {
      std::this_thread::sleep_for(std::chrono::microseconds((40 - job % 40) * 100));
      return job * job;
    };
    const std::function<void(uint64_t, uint64_t&)> deliver = [&](uint64_t job, uint64_t& value) {
      got.Jobs.push_back(job);
      got.Values.push_back(value);
    };
    EXPECT_EQ(RunInOrder<uint64_t>(100, options, work, deliver), 100u);
    ASSERT_EQ(got.Jobs.size(), 100u);
    for (uint64_t k = 0; k < 100; ++k) {
      EXPECT_EQ(got.Jobs[k], k);
      EXPECT_EQ(got.Values[k], k * k);
    }
  }
}

// Run 0 is slow, so the other worker fills the reorder window behind it and must wait for room;
// when run 0 is delivered, the waiting worker must be woken, or the study hangs for ever. A
// watchdog ends the test program if the pool has not finished well within a minute.
TEST(OrderedPool, AWorkerWaitingForRoomBehindASlowRunIsWoken) {
  TPoolOptions options;
  options.Workers = 2;
  std::atomic<bool> slowDone{false};
  std::atomic<uint64_t> startedAhead{0};  // jobs started while job 0 was still running
  const std::function<uint64_t(int, uint64_t)> work = [&](int, uint64_t job) {
    if (job == 0) {
      // Long enough for the other worker to run into the end of the window.
      for (int i = 0; i < 200 && startedAhead.load() < 100; ++i) std::this_thread::sleep_for(1ms);
      slowDone = true;
    } else if (!slowDone) {
      ++startedAhead;
    }
    return job + 1;
  };
  std::vector<uint64_t> got;
  const std::function<void(uint64_t, uint64_t&)> deliver = [&](uint64_t job, uint64_t& value) {
    EXPECT_EQ(value, job + 1);
    got.push_back(job);
  };
  std::atomic<bool> finished{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 600 && !finished; ++i) std::this_thread::sleep_for(100ms);
    if (!finished) {
      std::fprintf(stderr, "the pool hangs: a worker waiting for room in the reorder window was never woken\n");
      std::_Exit(1);
    }
  });
  const uint64_t delivered = RunInOrder<uint64_t>(200, options, work, deliver);
  finished = true;
  watchdog.join();
  EXPECT_EQ(delivered, 200u);
  ASSERT_EQ(got.size(), 200u);
  for (uint64_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], k);
  // The window filled (the other worker ran ahead and then had to wait), and it is bounded.
  EXPECT_GE(startedAhead.load(), 8u);
  EXPECT_LT(startedAhead.load(), 100u);
}

TEST(OrderedPool, NoJobsNoThreadsNoCalls) {
  int calls = 0;
  const std::function<int(int, uint64_t)> work = [&](int, uint64_t) { return ++calls; };
  const std::function<void(uint64_t, int&)> deliver = [&](uint64_t, int&) { ++calls; };
  EXPECT_EQ(RunInOrder<int>(0, TPoolOptions{}, work, deliver), 0u);
  EXPECT_EQ(calls, 0);
}

TEST(OrderedPool, WorkersRunSideBySide) {
  std::atomic<int> running{0}, most{0};
  TPoolOptions options;
  options.Workers = 3;
  const std::function<int(int, uint64_t)> work = [&](int, uint64_t) {
    const int now = ++running;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    std::this_thread::sleep_for(20ms);
    --running;
    return 0;
  };
  const std::function<void(uint64_t, int&)> deliver = [](uint64_t, int&) {};
  RunInOrder<int>(9, options, work, deliver);
  EXPECT_EQ(most.load(), 3);
}

TEST(OrderedPool, CancelLetsRunningJobsFinishAndStartsNoNewOnes) {
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> started{0};
  TPoolOptions options;
  options.Workers = 3;
  options.Cancel = &cancel;
  const std::function<uint64_t(int, uint64_t)> work = [&](int, uint64_t job) {
    ++started;
    if (job == 4) cancel = true;  // as a signal would, in the middle of the study
    std::this_thread::sleep_for(job == 4 ? 30ms : 2ms);
    return job;
  };
  std::vector<uint64_t> got;
  const std::function<void(uint64_t, uint64_t&)> deliver = [&](uint64_t job, uint64_t&) { got.push_back(job); };
  const uint64_t delivered = RunInOrder<uint64_t>(1000, options, work, deliver);
  // Every job that started was finished and delivered, in order, with no gap: a prefix.
  EXPECT_EQ(delivered, started.load());
  EXPECT_GE(delivered, 5u);
  EXPECT_LT(delivered, 20u);
  ASSERT_EQ(got.size(), delivered);
  for (uint64_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], k);
}

TEST(OrderedPool, ProgressCountsEveryDeliveryUpToTheTotal) {
  TPoolOptions options;
  options.Workers = 2;
  std::vector<uint64_t> counts;
  options.Progress = [&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, 25u);
    if (counts.empty() || counts.back() != done) counts.push_back(done);
  };
  const std::function<int(int, uint64_t)> work = [](int, uint64_t) { return 1; };
  const std::function<void(uint64_t, int&)> deliver = [](uint64_t, int&) {};
  RunInOrder<int>(25, options, work, deliver);
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.back(), 25u);
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[i - 1] + 1);
}

TEST(OrderedPool, AJobsExceptionComesAfterTheResultsBeforeIt) {
  TPoolOptions options;
  options.Workers = 3;
  const std::function<int(int, uint64_t)> work = [](int, uint64_t job) {
    if (job == 7) throw std::runtime_error("job 7 failed");
    return static_cast<int>(job);
  };
  std::vector<uint64_t> got;
  const std::function<void(uint64_t, int&)> deliver = [&](uint64_t job, int&) { got.push_back(job); };
  EXPECT_THROW(
      {
        try {
          RunInOrder<int>(50, options, work, deliver);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "job 7 failed");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(got, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(OrderedPool, AFailingDeliveryStopsThePool) {
  TPoolOptions options;
  options.Workers = 2;
  std::atomic<uint64_t> started{0};
  const std::function<int(int, uint64_t)> work = [&](int, uint64_t) {
    ++started;
    return 0;
  };
  const std::function<void(uint64_t, int&)> deliver = [](uint64_t job, int&) {
    if (job == 3) throw std::runtime_error("disk full");
  };
  EXPECT_THROW(RunInOrder<int>(100000, options, work, deliver), std::runtime_error);
  // The reorder buffer bounds how far the workers ran ahead of the writer.
  EXPECT_LT(started.load(), 100u);
}

}  // namespace
