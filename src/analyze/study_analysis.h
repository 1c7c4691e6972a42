#pragma once
// The sensitivity analysis of a study's results: for a `combine sobol` study the Sobol indices
// of each metric, for `combine morris` Morris' measures, for `combine oat` the elementary
// effects at -P and +P with their ranking. The results (results_table.h) are gathered per base
// sample, trajectory or axis into the plain arrays of src/sensitivity; a base sample (or
// trajectory) any of whose runs failed or has no value of the metric is left out of that
// metric's analysis, and counted.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bootstrap.h"
#include "morris_effects.h"
#include "oat_effects.h"
#include "results_table.h"
#include "run_plan.h"
#include "sobol_indices.h"
#include "study_file.h"

enum class TAnalysisKind { Sobol, Morris, Oat };

struct TAnalysisOptions {
  std::vector<std::string> Metrics;  // the metric columns to analyse; empty: every one with numbers
  TBootstrapOptions Bootstrap;
};

struct TMetricAnalysis {
  std::string Metric;
  uint64_t Used = 0;      // base samples or trajectories analysed (oat: axes with an effect)
  uint64_t LeftOut = 0;   // left out for a failed run or an empty value
  bool Constant = false;  // the metric does not vary over the runs used: no indices
  TSobolIndices Sobol;
  TMorrisEffects Morris;
  std::vector<TOatEffect> Oat;
};

struct TStudyAnalysis {
  TAnalysisKind Kind = TAnalysisKind::Sobol;
  std::vector<std::string> Axes;  // the axes' names, in file order
  bool SecondOrder = false;
  uint64_t Units = 0;   // the study's base samples or trajectories (oat: 1)
  double Percent = 0;   // oat P
  TBootstrapOptions Bootstrap;
  std::vector<TMetricAnalysis> Metrics;  // in the order asked, else in the file's order
};

// "a grid study" and the like when the study is not one analyze takes; "" when it is.
std::string AnalysisRefusal(const TStudy& study);

// Analyses the results of the study's plan. False with what is wrong (a metric asked for that
// the table has not, a trajectory whose typed values do not move one axis at a time).
bool AnalyseStudy(const TStudy& study, const TRunPlan& plan, const TResultsTable& table,
                  const TAnalysisOptions& options, TStudyAnalysis& analysis, std::string& error);
