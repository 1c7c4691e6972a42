// A tune on the model, through the study engine's runs and worker pool: it beats the best point
// of a 15 x 15 grid study of the same two fields with at most half the runs; its evaluations
// are the same bytes at 1 and 8 workers; a stopped tune resumed ends as an uninterrupted one;
// constraints keep the best feasible; a front is non-dominated and dominates the rest; each
// choice combination is tuned on its own.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "pareto.h"
#include "run_plan.h"
#include "study_pool.h"
#include "tune_csv.h"
#include "tune_report.h"
#include "tune_search.h"

namespace {

// The vane's time constant and the trim in waves, on rms_error + 0.3 * rudder_rate_rms.
const std::string kScript = "click CbWave\nstep 600\nmeasure from 10\nstep 1200\n";
const std::string kFields = "tune EdTcVRot log 0.1 30\ntune EdVSturnTrm 0.05 3\n";

struct TTuneCase {
  TTuneFile Tune;
  TStudyScript Script;
};

TTuneCase Prepare(const std::string& text) {
  TTuneCase c;
  TStudyError error;
  EXPECT_TRUE(ParseTuneFile(text, c.Tune, error)) << error.Line << ": " << error.What;
  TStudy study;
  study.Script = c.Tune.Script;
  EXPECT_TRUE(PrepareStudyScript(study, c.Script, error)) << error.What;
  return c;
}

struct TTuned {
  TTuneOutcome Outcome;
  std::string Csv;                         // the rows as written, each with its front so far
  std::vector<uint64_t> ShownGenerations;  // the generation of each progress report
};

TTuned Tune(const TTuneCase& c, int workers, std::span<const TTunePoint> resumed = {},
            const std::atomic<bool>* cancel = nullptr, const std::function<void()>& afterEach = nullptr) {
  TTuned tuned;
  TPoolOptions pool;
  pool.Workers = workers;
  pool.Cancel = cancel;
  TTuneHooks hooks;
  hooks.Evaluated = [&](const TTunePoint& point, bool) {
    tuned.Csv += TuneCsvRow(c.Tune, point, false);
    if (afterEach) afterEach();
  };
  hooks.Progress = [&](const TTuneProgress& progress) { tuned.ShownGenerations.push_back(progress.Generation); };
  tuned.Outcome = RunTune(c.Tune, c.Script, pool, resumed, hooks);
  return tuned;
}

TEST(TuneSearch, BeatsTheBestOfAGridWithHalfItsRuns) {
  const TTuneCase c = Prepare(kFields + "minimize rms_error + 0.3*rudder_rate_rms\nbudget 112\n" + kScript);
  // The grid of the same fields, each point judged as the tune judges it.
  TStudy grid;
  TStudyError error;
  ASSERT_TRUE(ParseStudy("vary EdTcVRot log 0.1 30 15\nvary EdVSturnTrm range 0.05 3 15\n" + kScript, grid, error));
  TStudyScript gridScript;
  ASSERT_TRUE(PrepareStudyScript(grid, gridScript, error));
  const TRunPlan plan(grid);
  std::vector<uint64_t> all(plan.Count());
  for (uint64_t k = 0; k < all.size(); ++k) all[k] = k;
  TPoolOptions pool;
  pool.Workers = 4;
  double gridBest = INFINITY;
  RunStudyResults(plan, gridScript, all, pool, [&](TStudyResult& result) {
    TTunePoint point;
    FoldSeeds(c.Tune, std::vector<std::string>{result.Status}, std::vector<TMetricValues>{result.Metrics}, point);
    JudgePoint(c.Tune, point);
    if (point.Feasible) gridBest = std::min(gridBest, *point.Objectives[0]);
  });
  ASSERT_EQ(plan.Count(), 225u);

  const TTuned tuned = Tune(c, 4);
  EXPECT_EQ(tuned.Outcome.Runs, 112u);
  EXPECT_LE(tuned.Outcome.Runs * 2, plan.Count());
  const std::optional<size_t> best = BestPoint(c.Tune, tuned.Outcome.Points);
  ASSERT_TRUE(best);
  EXPECT_LE(*tuned.Outcome.Points[*best].Objectives[0], gridBest);
}

// Two objectives over two seeds with a choice: NSGA-II, the seeds' fold and the combinations.
const std::string kTradeOff = kFields +
                              "tune CbWCA 0 1\nminimize rms_error\nminimize rudder_rate_rms\nsubject rudder_max <= 8\n"
                              "seeds 1 2\nbudget 64\n" +
                              kScript;

TEST(TuneSearch, TheSameBytesAtEveryNumberOfWorkers) {
  const TTuneCase c = Prepare(kTradeOff);
  const TTuned one = Tune(c, 1), eight = Tune(c, 8);
  EXPECT_EQ(one.Outcome.Points.size(), 64u);
  EXPECT_EQ(one.Outcome.Runs, 128u);
  EXPECT_EQ(one.Csv, eight.Csv);
}

TEST(TuneSearch, TheProgressShowsTheGenerationsRunAndNoMore) {
  // Two generations of 8 spend the budget; the batch the searches ask for next runs nothing.
  const TTuneCase c = Prepare(kFields + "minimize rms_error\nbudget 16\n" + kScript);
  const TTuned tuned = Tune(c, 4);
  ASSERT_EQ(tuned.Outcome.Points.size(), 16u);
  EXPECT_EQ(tuned.Outcome.Points.back().Generation, 1u);
  ASSERT_FALSE(tuned.ShownGenerations.empty());
  EXPECT_EQ(*std::max_element(tuned.ShownGenerations.begin(), tuned.ShownGenerations.end()), 1u);
}

TEST(TuneSearch, AStoppedTuneResumedEndsAsAnUninterruptedOne) {
  const TTuneCase c = Prepare(kTradeOff);
  const TTuned whole = Tune(c, 3);
  // Stopped in the middle of its third generation.
  std::atomic<bool> cancel{false};
  size_t seen = 0;
  const TTuned stopped = Tune(c, 3, {}, &cancel, [&] {
    if (++seen == 37) cancel = true;
  });
  EXPECT_TRUE(stopped.Outcome.Interrupted);
  ASSERT_GE(stopped.Outcome.Points.size(), 37u);
  ASSERT_LT(stopped.Outcome.Points.size(), 64u);
  EXPECT_TRUE(whole.Csv.starts_with(stopped.Csv));

  const TTuned resumed = Tune(c, 2, stopped.Outcome.Points);
  EXPECT_FALSE(resumed.Outcome.Interrupted);
  EXPECT_EQ(resumed.Csv, whole.Csv);
  // Only the points not read back ran (two seeds each).
  EXPECT_EQ(resumed.Outcome.Runs, whole.Outcome.Runs - 2 * stopped.Outcome.Points.size());

  // Evaluations of another tune are refused, at the first that differs.
  const TTuneCase other = Prepare(kTradeOff.substr(0, kTradeOff.find("budget")) + "budget 64 1\n" + kScript);
  EXPECT_THROW(Tune(other, 2, stopped.Outcome.Points), TTuneMismatch);
}

TEST(TuneSearch, AFrontIsNonDominatedAndDominatesTheRest) {
  const TTuneCase c = Prepare(kTradeOff);
  const TTuned tuned = Tune(c, 4);
  const std::vector<TTunePoint>& points = tuned.Outcome.Points;
  const std::vector<size_t> front = TuneFront(c.Tune, points);
  ASSERT_GE(front.size(), 3u);
  for (size_t i = 0; i < points.size(); ++i) {
    if (!points[i].Feasible) {
      EXPECT_FALSE(std::binary_search(front.begin(), front.end(), i)) << i;
      continue;
    }
    const std::vector<double> fi = MinimisedObjectives(c.Tune, points[i]);
    const bool on = std::binary_search(front.begin(), front.end(), i);
    bool dominated = false;
    for (size_t f : front) dominated = dominated || Dominates(MinimisedObjectives(c.Tune, points[f]), fi);
    EXPECT_NE(on, dominated) << "point " << i;
    EXPECT_LE(*points[i].Metrics[static_cast<size_t>(FindMetric("rudder_max") - MetricTable().data())], 8) << i;
  }
  // Every combination of the choice is searched, each with its own population.
  for (uint64_t k = 0; k < 2; ++k) {
    EXPECT_EQ(std::count_if(points.begin(), points.end(), [&](const TTunePoint& p) { return p.Combination == k; }), 32);
    EXPECT_TRUE(BestPoint(c.Tune, points, k));
  }
}

TEST(TuneSearch, AConstraintKeepsTheBestWithinIt) {
  // Without the constraint the best point turns the rudder faster than 1 degree a second.
  const std::string objective = "minimize rms_error\nbudget 48\n";
  const TTuneCase free = Prepare(kFields + objective + kScript);
  const TTuneCase bound = Prepare(kFields + objective + "subject rudder_rate_rms <= 1\n" + kScript);
  const size_t rate = static_cast<size_t>(FindMetric("rudder_rate_rms") - MetricTable().data());
  const TTuned a = Tune(free, 4), b = Tune(bound, 4);
  const TTunePoint& freeBest = a.Outcome.Points[*BestPoint(free.Tune, a.Outcome.Points)];
  ASSERT_GT(*freeBest.Metrics[rate], 1);
  const std::optional<size_t> best = BestPoint(bound.Tune, b.Outcome.Points);
  ASSERT_TRUE(best);
  const TTunePoint& boundBest = b.Outcome.Points[*best];
  EXPECT_LE(*boundBest.Metrics[rate], 1);
  EXPECT_GE(*boundBest.Objectives[0], *freeBest.Objectives[0]);
  // Some points broke it, and none of them ranks before the best.
  size_t broken = 0;
  for (const TTunePoint& p : b.Outcome.Points) {
    if (p.Feasible) continue;
    ++broken;
    EXPECT_TRUE(RanksBefore(bound.Tune, boundBest, p));
  }
  EXPECT_GT(broken, 0u);
}

TEST(TuneSearch, TheRecheckRunsOtherSeeds) {
  const TTuneCase c = Prepare(kFields + "minimize rms_error\nseeds 4 6\nbudget 8\n" + kScript);
  EXPECT_EQ(RecheckSeeds(c.Tune), (std::vector<uint32_t>{7, 8, 9, 10, 11, 12, 13, 14}));
  const TTuneCase last = Prepare(kFields + "minimize rms_error\nseeds 4294967290 4294967295\nbudget 8\n" + kScript);
  EXPECT_EQ(RecheckSeeds(last.Tune).front(), 4294967282u);
  EXPECT_EQ(RecheckSeeds(last.Tune).back(), 4294967289u);

  // On the tuned seeds the check gives the tuned point again; on others another value.
  const TTuned tuned = Tune(c, 4);
  const TTunePoint& best = tuned.Outcome.Points[*BestPoint(c.Tune, tuned.Outcome.Points)];
  TPoolOptions pool;
  pool.Workers = 3;
  TTunePoint again, other;
  const std::vector<uint32_t> tunedSeeds{4, 5, 6};
  ASSERT_TRUE(EvaluateOnSeeds(c.Tune, c.Script, pool, best.Values, tunedSeeds, 0, again));
  EXPECT_EQ(again.Metrics, best.Metrics);
  ASSERT_TRUE(EvaluateOnSeeds(c.Tune, c.Script, pool, best.Values, RecheckSeeds(c.Tune), 0, other));
  EXPECT_NE(other.Objectives, best.Objectives);
}

}  // namespace
