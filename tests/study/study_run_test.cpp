// One run of a study against the same run written as a plain script: the row's metrics are what
// `metrics` prints at the end of the script that types the same values, with the same seed. And
// the checks made before anything runs, the status of a faulting run, "{run}" in file names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form1.h"
#include "metric_table.h"
#include "run_plan.h"
#include "script_output.h"
#include "script_runner.h"
#include "study_file.h"
#include "study_run.h"
#include "study_runs_test_util.h"

namespace {

// What a plain script prints, run as vanesim-cli runs it (the chart painted after each event).
std::string PlainScript(const std::string& text) {
  TForm1 form;
  TStringOutput out;
  TScriptRunner runner(form, TScriptOptions{}, out);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    runner.RunLine(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  runner.Finish();
  return out.Text();
}

constexpr const char* kScript =
    "click CbWave\n"
    "step 80\n"
    "type EdSetCourse 100\n"
    "step 250\n";

TEST(StudyRun, RowsEqualTheMetricsAPlainScriptPrints) {
  const TStudy study = Parse(
      "vary Seed 0 7\n"
      "vary EdHeel 5 15\n"
      "vary EdTcTrnChange 1 2,5\n"
      "vary Vane USU USD\n" +
      std::string(kScript));
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  ASSERT_EQ(plan.Count(), 16u);
  std::vector<std::string> seen;
  for (uint64_t k = 0; k < plan.Count(); ++k) {
    const std::vector<std::string> values = plan.Values(k);
    SCOPED_TRACE("run " + std::to_string(k));
    const TRunOutcome outcome = RunStudyRun(plan.Axes(), values, script, k);
    const std::string plain =
        PlainScript("seed " + values[0] + "\n" + "type EdHeel " + values[1] + "\n" + "key EdHeel 13\n" +
                    "type EdTcTrnChange " + values[2] + "\n" + "click Rb" + values[3] + "\n" + kScript + "metrics\n");
    EXPECT_EQ(MetricsPrintout(outcome.Metrics), plain);
    EXPECT_EQ(outcome.Status, outcome.Metrics.Diverged ? "diverged" : "ok");
    seen.push_back(MetricsPrintout(outcome.Metrics));
  }
  // Every axis changes the outcome: no two runs alike.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST(StudyRun, TheHeelAxisTakesEffectThroughEnter) {
  const TStudy study = Parse("vary EdHeel 15 0\nstep 30\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  const TMetricValues heeled = RunStudyRun(plan.Axes(), plan.Values(0), script, 0).Metrics;
  const TMetricValues upright = RunStudyRun(plan.Axes(), plan.Values(1), script, 1).Metrics;
  ASSERT_TRUE(heeled.HeelMax && upright.HeelMax);
  EXPECT_EQ(*heeled.HeelMax, 15);
  EXPECT_EQ(*upright.HeelMax, 0);  // typed alone, the heel would have stayed at 15
}

TEST(StudyRun, AFaultMarksTheRunWithItsFirstMessage) {
  // A transmission of 20 faults in the servo stage at every step.
  const TStudy study = Parse("vary EdVSturnTrm 0,5 20\nstep 20\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  const TRunOutcome sound = RunStudyRun(plan.Axes(), plan.Values(0), script, 0);
  const TRunOutcome broken = RunStudyRun(plan.Axes(), plan.Values(1), script, 1);
  EXPECT_EQ(sound.Status, "ok");
  EXPECT_EQ(sound.Metrics.Faults, 0u);
  EXPECT_EQ(broken.Status, "fault: Ungültige Gleitkommaoperation.");
  EXPECT_EQ(broken.Metrics.Faults, 20u);
  EXPECT_FALSE(broken.Stable);
}

TEST(StudyRun, RunIndexGoesIntoFileNames) {
  const std::string name = ::testing::TempDir() + "study_run_test_{run}.csv";
  const TStudy study = Parse("vary EdSpeed 2 3\nrecord " + name + "\nstep 5\nrecord off\n");
  const TRunPlan plan(study);
  const TStudyScript script = Prepared(study);
  for (uint64_t k : {0u, 1u}) {
    const std::string file = ::testing::TempDir() + "study_run_test_" + std::to_string(k) + ".csv";
    std::remove(file.c_str());
    RunStudyRun(plan.Axes(), plan.Values(k), script, k);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("Time,VaneRot,")) << file;
    std::remove(file.c_str());
  }
}

TEST(StudyRun, FileNamesThatNoTwoRunsShare) {
  for (const char* text : {
           "record rec.csv\nstep\npaint chart.svg\n",                          // one run: its files are its own
           "vary EdSpeed 2 3\nrecord rec{run}.csv\npaint rec{run}.svg\n",      // one run writes both
           "vary EdSpeed 2 3\nrecord r{run}.csv\nrecord ./r{run}.csv\n",       // one file, one run's
           "vary Seed range 0 9 10\nrecord r{run}.csv\nrecord r1{run}.csv\n",  // r1{run} reaches r10 only
       }) {
    SCOPED_TRACE(text);
    TStudyScript script;
    TStudyError error;
    EXPECT_TRUE(PrepareStudyScript(Parse(text), script, error)) << error.Line << ": " << error.What;
  }
  EXPECT_EQ(RunOfFileName("r{run}-{run}.csv", "r12-12.csv"), 12u);
  EXPECT_EQ(RunOfFileName("r{run}-{run}.csv", "r12-13.csv"), std::nullopt);
  EXPECT_EQ(RunOfFileName("r{run}.csv", "r012.csv"), std::nullopt);
  EXPECT_EQ(RunOfFileName("r{run}.csv", "r.csv"), std::nullopt);
  EXPECT_EQ(RunOfFileName("r{run}.csv", "r18446744073709551616.csv"), std::nullopt);
}

TEST(StudyRun, EveryScriptLineIsCheckedBeforeAnything) {
  struct TRow {
    const char* Text;
    int Line;
    const char* What;
  };
  const TRow rows[] = {
      {"vary EdSpeed 2 3\nstep\nstep 0\n", 3, "bad number of repetitions \"0\" (a whole number from 1 to 1000000000)"},
      {"vary EdSpeed 2 3\n\nclick EdNothing\n", 3, "unknown name \"EdNothing\""},
      {"step\ntype Button1 5\n", 2, "\"Button1\" is not a numeric field"},
      {"print EdTime Tm\n", 1, "\"Tm\" is not a field, check box, radio button, Tm.Enabled or Tm.Interval"},
      {"measure from 5 to 1\n", 1, "the window must not end before it starts"},
      // No two runs may write one file: every run would write a name without {run}; two names
      // can give two runs one name.
      {"vary EdSpeed 2 3\nstep\nrecord rec.csv\n", 3,
       "every run would write \"rec.csv\": put {run} in the name (rec{run}.csv), which each run replaces by its number"},
      {"vary EdSpeed 2 3\nrecord r{run}.csv\npaint out/chart.svg\n", 3,
       "every run would write \"out/chart.svg\": put {run} in the name (out/chart{run}.svg), which each run replaces by "
       "its number"},
      {"search EdTcVRot 1 10\nrecord probe.csv\nstep 10\n", 2,
       "every run would write \"probe.csv\": put {run} in the name (probe{run}.csv), which each run replaces by its "
       "number"},
      {"vary Seed range 0 20 21\nrecord r{run}.csv\nstep\npaint r1{run}.csv\n", 2,
       "runs 10 and 0 would both write \"r10.csv\" (by this line and line 4): no two runs may write one file"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Text);
    const TStudy study = Parse(row.Text);
    TStudyScript script;
    TStudyError error;
    EXPECT_FALSE(PrepareStudyScript(study, script, error));
    EXPECT_EQ(error.Line, row.Line);
    EXPECT_EQ(error.What, row.What);
  }
}

}  // namespace
