// A study's runs on the pool: the same rows in the same order with any number of workers, and
// the pooled stability search equal to the search with its probes run one by one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "number_text.h"
#include "run_plan.h"
#include "study_csv.h"
#include "study_file.h"
#include "metric_table.h"
#include "study_pool.h"
#include "study_result.h"
#include "study_run.h"
#include "script_errors.h"
#include "study_runs_test_util.h"

namespace {

std::string Rows(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& runs, int workers) {
  TPoolOptions options;
  options.Workers = workers;
  std::string out;
  uint64_t last = 0;
  RunStudyRows(plan, script, runs, options, [&](uint64_t index, std::string& row) {
    EXPECT_TRUE(out.empty() || index > last);
    last = index;
    out += row;
  });
  return out;
}

TEST(StudyPool, RowsDoNotDependOnTheNumberOfWorkers) {
  const TStudy study = Parse("vary EdVSturnTrm 0,5 20\nvary EdSpeed range 2 4 3\nclick CbWave\nstep 60\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  std::vector<uint64_t> all;
  for (uint64_t k = 0; k < plan.Count(); ++k) all.push_back(k);
  const std::string one = Rows(plan, script, all, 1);
  EXPECT_EQ(Rows(plan, script, all, 3), one);
  // A row is the run alone, so any subset gives the same rows.
  std::string odd;
  for (uint64_t k = 1; k < plan.Count(); k += 2) {
    const std::vector<std::string> values = plan.Values(k);
    const TRunOutcome outcome = RunStudyRun(plan.Axes(), values, script, k);
    odd += StudyCsvRow(k, values, outcome.Status, outcome.Metrics);
  }
  EXPECT_EQ(Rows(plan, script, {1, 3, 5}, 2), odd);
  // The faulting runs are marked; the others are not.
  EXPECT_NE(one.find("\n3,20,2,fault: "), std::string::npos) << one;
  EXPECT_TRUE(one.starts_with("0,\"0,5\",2,ok,")) << one;
}

// The results the pool hands over are the rows' data: written out they are the CSV's bytes, read
// back from the CSV they are themselves, and only the runs asked for keep their samples, whose
// course errors give the run's own metrics.
TEST(StudyPool, ResultsAreTheRowsAndTheTracedRunsKeepTheirSamples) {
  const TStudy study = Parse(
      "vary EdVSturnTrm 0,5 20\nvary EdSpeed range 2 4 3\nclick CbWave\nstep 40\ntype EdSetCourse 100\nstep 60\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  std::vector<uint64_t> all;
  for (uint64_t k = 0; k < plan.Count(); ++k) all.push_back(k);
  TPoolOptions options;
  options.Workers = 3;
  std::vector<TStudyResult> results;
  const std::vector<uint64_t> traced = {1, 4};  // run 4 faults at its first step
  EXPECT_EQ(RunStudyResults(
                plan, script, all, options, [&](TStudyResult& r) { results.push_back(std::move(r)); }, traced),
            plan.Count());
  std::string csv = StudyCsvHeader(plan.Axes());
  for (const TStudyResult& r : results) csv += StudyCsvRow(r);
  EXPECT_EQ(csv, StudyCsvHeader(plan.Axes()) + Rows(plan, script, all, 2));

  std::vector<TStudyResult> read;
  std::string error;
  ASSERT_TRUE(ReadStudyResults(csv, plan, read, error)) << error;
  ASSERT_EQ(read.size(), results.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].Index, results[i].Index);
    EXPECT_EQ(read[i].Values, results[i].Values);
    EXPECT_EQ(read[i].Status, results[i].Status);
    EXPECT_EQ(MetricsPrintout(read[i].Metrics), MetricsPrintout(results[i].Metrics));
    EXPECT_TRUE(read[i].Trace.empty());
  }
  EXPECT_TRUE(results[3].Status.starts_with("fault: ")) << results[3].Status;

  const TTraceColumn& e = *FindTraceColumn("e");
  for (const TStudyResult& r : results) {
    const bool kept = r.Index == 1 || r.Index == 4;
    EXPECT_EQ(r.Trace.size(), kept ? r.Metrics.Samples : 0) << r.Index;
    if (!kept || !r.Metrics.RmsError) continue;
    ASSERT_GT(r.Trace.size(), 50u);
    long double squares = 0;
    for (const TTraceSample& sample : r.Trace) squares += std::pow(static_cast<long double>(TraceValue(sample, e)), 2);
    EXPECT_NEAR(static_cast<double>(std::sqrt(squares / r.Trace.size())), static_cast<double>(*r.Metrics.RmsError),
                1e-9)
        << r.Index;
    // The set-course step is in the trace: 90 first, 100 at the end.
    EXPECT_EQ(r.Trace.front().SetCourse, 90);
    EXPECT_EQ(r.Trace.back().SetCourse, 100);
    EXPECT_GT(r.Trace.back().Time, r.Trace.front().Time);
  }
}

// A time reset starts the trace anew, as it starts the metrics' window anew.
TEST(StudyPool, ATracedRunKeepsTheSamplesSinceItsLastTimeReset) {
  const TStudy study = Parse("vary EdSpeed 3\nstep 30\nclick Button2\nstep 20\n");
  const TStudyScript script = Prepared(study);
  const TRunPlan plan(study);
  const TRunOutcome outcome = RunStudyRun(plan.Axes(), plan.Values(0), script, 0, true);
  EXPECT_EQ(outcome.Trace.size(), outcome.Metrics.Samples);
  ASSERT_FALSE(outcome.Trace.empty());
  EXPECT_LT(outcome.Trace.size(), 30u);
  EXPECT_LT(outcome.Trace.front().Time, 1);
  EXPECT_TRUE(RunStudyRun(plan.Axes(), plan.Values(0), script, 0).Trace.empty());
}

// The probes a round are the file's: every number of workers, fewer or more than the probes,
// gives the report of the search run one by one, to the byte.
TEST(StudyPool, SearchOnThePoolIsTheSearchRunOneByOneAtEveryWorkerCount) {
  const TStudy study = Parse("search EdVSturnTrm 0,5 20 0,05 probes 3\nstep 40\n");
  ASSERT_TRUE(study.Search);
  const TStudyScript script = Prepared(study);
  const TAxis axis = SearchAxis(*study.Search);
  const TStabilityProbe alone = [&](const std::vector<double>& values) {
    std::vector<bool> stable;
    for (double v : values) {
      stable.push_back(RunStudyRun(std::span<const TAxis>(&axis, 1), {FieldValueText(v)}, script, 0).Stable);
    }
    return stable;
  };
  const TSearchResult serial = SearchStabilityBoundary(*study.Search, alone);
  EXPECT_FALSE(serial.SameAtBothEnds);
  for (int workers : {1, 2, 3, 7}) {
    SCOPED_TRACE(workers);
    TPoolOptions options;
    options.Workers = workers;
    EXPECT_EQ(SearchReport(*study.Search, SearchOnPool(*study.Search, script, options)),
              SearchReport(*study.Search, serial));
  }
}

// The files a search's script writes: "{run}" is the probe's number in the order the probes were
// asked for, 0 for the low end, so that a search of N probes leaves exactly r0 ... r(N-1), each
// the file of its own probe (as that probe run alone writes it), none overwritten.
TEST(StudyPool, ASearchsFilesAreNumberedByItsProbes) {
  // A folder of this process's own: other builds' tests may run at the same time on the machine.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("search_files_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string text = "search EdSpeed 0,5 10 0,05 probes 3\nrecord " + (folder / "r{run}.csv").string() +
                           "\nstep 20\nrecord off\n";
  const TStudy study = Parse(text);
  const TStudyScript script = Prepared(study);
  TPoolOptions options;
  options.Workers = 2;
  const TSearchResult result = SearchOnPool(*study.Search, script, options);
  ASSERT_GT(result.Probes.size(), 4u);
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) written.insert(entry.path().filename());
  std::set<std::string> expected;
  for (size_t k = 0; k < result.Probes.size(); ++k) expected.insert("r" + std::to_string(k) + ".csv");
  EXPECT_EQ(written, expected);

  // Each probe's file is the one its value writes when run alone.
  const TStudy alone = Parse("vary EdSpeed 1\nrecord " + (folder / "alone.csv").string() + "\nstep 20\nrecord off\n");
  const TStudyScript aloneScript = Prepared(alone);
  const TAxis axis = SearchAxis(*study.Search);
  const auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (size_t k = 0; k < result.Probes.size(); ++k) {
    SCOPED_TRACE(k);
    std::filesystem::remove(folder / "alone.csv");
    RunStudyRun(std::span<const TAxis>(&axis, 1), {FieldValueText(result.Probes[k].Value)}, aloneScript, 0);
    EXPECT_EQ(read(folder / ("r" + std::to_string(k) + ".csv")), read(folder / "alone.csv"));
  }
  std::filesystem::remove_all(folder);
}

TEST(StudyPool, ACancelledSearchSaysSo) {
  const TStudy study = Parse("search EdVSturnTrm 0,5 20\nstep 5\n");
  const TStudyScript script = Prepared(study);
  std::atomic<bool> cancel{true};
  TPoolOptions options;
  options.Cancel = &cancel;
  EXPECT_THROW(SearchOnPool(*study.Search, script, options), TSearchCancelled);
}

// A search whose probes would step for hours: with the runs under way stopped, a cancel ends it
// at once, as a cancelled search; without, the probes under way would finish first.
TEST(StudyPool, ACancelledSearchStopsItsProbesUnderWayWhenAsked) {
  const TStudy study = Parse("search EdTcVRot 1 20\nstep 1000000000\n");
  const TStudyScript script = Prepared(study);
  std::atomic<bool> cancel{false};
  TPoolOptions options;
  options.Workers = 2;
  options.Cancel = &cancel;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel.store(true);
  });
  EXPECT_THROW(SearchOnPool(*study.Search, script, options, true), TSearchCancelled);
  stopper.join();
}

TEST(StudyPool, StoppingTheRunsUnderWayKeepsTheFinishedPrefixAndNothingAfter) {
  // Every run would step for hours: stopping the runs under way ends the study at once.
  const TStudy study = Parse("vary EdTcVRot 1 2 3\nstep 1\nstep 1000000000\n");
  const TStudy quick = Parse("vary EdTcVRot 1\nstep 1\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  std::atomic<bool> cancel{false};
  TPoolOptions options;
  options.Workers = 2;
  options.Cancel = &cancel;
  std::vector<uint64_t> delivered;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel.store(true);
  });
  EXPECT_THROW(RunStudyResults(
                   plan, script, {0, 1, 2}, options, [&](TStudyResult& r) { delivered.push_back(r.Index); }, {}, true),
               TScriptStopped);
  stopper.join();
  EXPECT_TRUE(delivered.empty());
  // Without the stop a cancel only keeps new runs from starting: a short study ends whole.
  const TRunPlan short_plan(quick);
  const TStudyScript short_script = Prepared(quick);
  cancel.store(false);
  EXPECT_EQ(RunStudyResults(
                short_plan, short_script, {0}, options, [](TStudyResult&) {}, {}, true),
            1u);
  // And a run alone stops on its flag, before its next step.
  std::atomic<bool> stop{true};
  EXPECT_THROW(RunStudyRun(plan.Axes(), plan.Values(1), script, 1, false, &stop), TScriptStopped);
}

}  // namespace
