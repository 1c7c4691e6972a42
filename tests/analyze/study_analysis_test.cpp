// The analysis of a study's results through the path a user takes: the plan's typed values, a
// results CSV computed from them elsewhere (a test function), read against the plan and
// analysed. Ishigami's indices, Morris' effects of a linear function exact with the steps as
// typed, a one-at-a-time study's effects, the base samples left out, and the report.

#include "study_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis_report.h"
#include "number_text.h"
#include "results_table.h"
#include "run_plan.h"
#include "study_file.h"

namespace {

TStudy Parse(const std::string& text) {
  TStudy study;
  TStudyError error;
  EXPECT_TRUE(ParseStudy(text, study, error)) << error.Line << ": " << error.What;
  return study;
}

double Number(const std::string& text) {
  double value = 0;
  EXPECT_TRUE(ReadFieldNumber(text, value)) << text;
  return value;
}

// "run,y" and one row per run, y = f(the run's typed values as numbers); `status` names the
// runs that failed.
std::string ResultsCsv(const TRunPlan& plan, const std::function<double(const std::vector<double>&)>& f,
                       const std::function<std::string(uint64_t)>& status = {}) {
  std::string csv = status ? "run,status,y\n" : "run,y\n";
  std::vector<std::string> texts;
  std::vector<double> x;
  for (uint64_t run = 0; run < plan.Count(); ++run) {
    plan.ValuesInto(run, texts);
    x.clear();
    for (const std::string& t : texts) x.push_back(Number(t));
    csv += std::to_string(run) + ",";
    if (status) csv += status(run) + ",";
    csv += ShortestText(f(x)) + "\n";
  }
  return csv;
}

TStudyAnalysis Analyse(const TStudy& study, const TRunPlan& plan, const std::string& csv,
                       TBootstrapOptions bootstrap = {0, 0.95, 0}) {
  TResultsTable table;
  std::string error;
  EXPECT_TRUE(ReadResultsTable(csv, plan, table, error)) << error;
  TAnalysisOptions options;
  options.Bootstrap = bootstrap;
  TStudyAnalysis analysis;
  EXPECT_TRUE(AnalyseStudy(study, plan, table, options, analysis, error)) << error;
  return analysis;
}

TEST(StudyAnalysis, IshigamiThroughTheTypedValuesOfAStudy) {
  // Three fields each over a range that maps to [-pi, pi]; the values typed at three decimals
  // barely move the published indices.
  const TStudy study = Parse(
      "vary EdHeel range -30 90 2\nvary EdAddHeelA range -45 45 2\nvary EdOffCA range -45 45 2\n"
      "combine sobol 4096 11 second\nstep\n");
  const TRunPlan plan(study);
  const double pi = std::numbers::pi;
  const std::string csv = ResultsCsv(plan, [&](const std::vector<double>& v) {
    const double x1 = -pi + 2 * pi * (v[0] + 30) / 120, x2 = pi * v[1] / 45, x3 = pi * v[2] / 45;
    return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
  });
  const TStudyAnalysis a = Analyse(study, plan, csv);
  ASSERT_EQ(a.Kind, TAnalysisKind::Sobol);
  ASSERT_EQ(a.Metrics.size(), 1u);
  const TSobolIndices& s = a.Metrics[0].Sobol;
  EXPECT_EQ(a.Metrics[0].Used, 4096u);
  const double first[] = {0.3139, 0.4424, 0}, total[] = {0.5576, 0.4424, 0.2437};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(s.First[i].Value, first[i], 0.015) << i;
    EXPECT_NEAR(s.Total[i].Value, total[i], 0.015) << i;
  }
  EXPECT_NEAR(s.Second[1].Value, 0.2437, 0.02);  // EdHeel x EdOffCA
}

TEST(StudyAnalysis, ABaseSampleWithAFailedOrEmptyRunIsLeftOut) {
  const TStudy study = Parse("vary EdHeel range -30 90 2\nvary EdSpeed range 1 5 2\ncombine sobol 16 1\nstep\n");
  const TRunPlan plan(study);
  // Run 5 is in base sample 1 (4 runs each), run 14 in sample 3: two left out.
  std::string csv = ResultsCsv(
      plan, [](const std::vector<double>& v) { return v[0] + 3 * v[1]; },
      [](uint64_t run) { return run == 5 ? "fault: Gleitkommaüberlauf." : run == 14 ? "diverged" : "ok"; });
  const TStudyAnalysis a = Analyse(study, plan, csv);
  EXPECT_EQ(a.Metrics[0].Used, 14u);
  EXPECT_EQ(a.Metrics[0].LeftOut, 2u);
  // An empty value leaves its base sample out of that metric only.
  csv = "run,y,z\n";
  for (uint64_t run = 0; run < plan.Count(); ++run) {
    csv += std::to_string(run) + "," + (run == 62 ? "" : std::to_string(run % 7)) + "," + std::to_string(run % 3) + "\n";
  }
  const TStudyAnalysis b = Analyse(study, plan, csv);
  ASSERT_EQ(b.Metrics.size(), 2u);
  EXPECT_EQ(b.Metrics[0].LeftOut, 1u);
  EXPECT_EQ(b.Metrics[1].LeftOut, 0u);
  EXPECT_NE(AnalysisReport(b).find("y: Sobol indices from 15 base samples (1 left out: a run failed or has no value)"),
            std::string::npos)
      << AnalysisReport(b);
}

TEST(StudyAnalysis, MorrisEffectsUseTheStepsAsTyped) {
  // f linear in the unit cube of the typed values: every EE is its coefficient exactly, whatever
  // the typing did to the steps, and mu* ranks the axes by |coefficient|.
  const TStudy study = Parse(
      "vary EdSpeed range 1 5 2\nvary EdTcVRot log 0.3 30 2\nvary EdHeel range 0 7 2\ncombine morris 20 4 6\nstep\n");
  const TRunPlan plan(study);
  const std::string csv = ResultsCsv(plan, [](const std::vector<double>& v) {
    const double u1 = (v[0] - 1) / 4, u2 = std::log(v[1] / 0.3) / std::log(100), u3 = v[2] / 7;
    return -2 * u1 + 7 * u2 + 0.5 * u3;
  });
  const TStudyAnalysis a = Analyse(study, plan, csv, {200, 0.9, 1});
  ASSERT_EQ(a.Kind, TAnalysisKind::Morris);
  const TMorrisEffects& m = a.Metrics[0].Morris;
  const double coefficients[] = {-2, 7, 0.5};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(m.Mu[i], coefficients[i], 1e-6) << i;
    EXPECT_NEAR(m.MuStar[i].Value, std::fabs(coefficients[i]), 1e-6) << i;
    EXPECT_NEAR(m.Sigma[i], 0, 1e-6) << i;
  }
  const std::string report = AnalysisReport(a);
  EXPECT_LT(report.find("EdTcVRot"), report.find("EdSpeed")) << report;
  EXPECT_LT(report.find("EdSpeed"), report.find("EdHeel")) << report;
}

TEST(StudyAnalysis, OneAtATimeEffectsAndTheirRanking) {
  // y = 2 EdSpeed + EdTcVRot^2 around 3 and 3: EE = 2 * 3 = 6 both ways for EdSpeed, and
  // (x^2 - 9) / ((x - 3) / 3) = 3 (x + 3) for EdTcVRot: 15.3 at -30 %, 20.7 at +30 %.
  const TStudy study = Parse("vary EdSpeed\nvary EdTcVRot\ncombine oat 30\nstep\n");
  const TRunPlan plan(study);
  const TStudyAnalysis a =
      Analyse(study, plan, ResultsCsv(plan, [](const std::vector<double>& v) { return 2 * v[0] + v[1] * v[1]; }));
  ASSERT_EQ(a.Kind, TAnalysisKind::Oat);
  const std::vector<TOatEffect>& e = a.Metrics[0].Oat;
  EXPECT_NEAR(e[0].Minus, 6, 1e-9);
  EXPECT_NEAR(e[0].Plus, 6, 1e-9);
  EXPECT_NEAR(e[1].Minus, 15.3, 1e-9);
  EXPECT_NEAR(e[1].Plus, 20.7, 1e-9);
  EXPECT_EQ(e[1].Rank, 1u);
  EXPECT_EQ(e[0].Rank, 2u);
}

TEST(StudyAnalysis, RefusesStudiesItCannotAnalyseAndMetricsTheResultsHaveNot) {
  struct TCase {
    const char* Study;
    const char* Refusal;
  } cases[] = {
      {"vary EdSpeed 1 2\nstep\n", "a grid study"},
      {"vary EdSpeed 1 2\nvary EdHeel 1 2\ncombine zip\nstep\n", "a zip study"},
      {"vary EdSpeed range 1 2 2\ncombine lhs 5 1\nstep\n", "a Latin hypercube study"},
      {"search EdSpeed 1 2\nstep\n", "a search study"},
      {"step\n", "a study that varies nothing"},
      {"vary EdSpeed range 1 2 2\ncombine sobol 2 1\nstep\n", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(AnalysisRefusal(Parse(c.Study)), c.Refusal) << c.Study;
  const TStudy study = Parse("vary EdSpeed range 1 2 2\ncombine sobol 2 1\nstep\n");
  const TRunPlan plan(study);
  TResultsTable table;
  std::string error;
  ASSERT_TRUE(ReadResultsTable("run,y,empty\n0,1,\n1,2,\n2,3,\n3,4,\n4,5,\n5,6,\n", plan, table, error)) << error;
  TAnalysisOptions options;
  options.Metrics = {"rms_error"};
  TStudyAnalysis a;
  EXPECT_FALSE(AnalyseStudy(study, plan, table, options, a, error));
  EXPECT_EQ(error, "no metric column \"rms_error\" in the results (they have y, empty)");
  // By default every metric column that holds a number.
  options.Metrics.clear();
  ASSERT_TRUE(AnalyseStudy(study, plan, table, options, a, error)) << error;
  ASSERT_EQ(a.Metrics.size(), 1u);
  EXPECT_EQ(a.Metrics[0].Metric, "y");
}

}  // namespace
