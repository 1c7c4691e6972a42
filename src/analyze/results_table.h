#pragma once
// The results of a study's runs as an analysis reads them: a CSV with the study's `run` column
// and metric columns, the study's own CSV or any other with those columns (the same plan
// computed by another program, a test function). Columns named as the study's axes must hold
// the plan's texts, a `status` column the study's statuses; every other column is a metric,
// its fields numbers or empty. Every run of the plan must have exactly one row.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run_plan.h"
#include "study_result.h"

struct TResultsTable {
  std::vector<std::string> Metrics;  // the metric columns, in file order
  // Per metric, whether any of its fields holds a number.
  std::vector<bool> HasNumbers;
  // Per run in plan order: whether its status says it failed (a fault or a divergence).
  std::vector<bool> Failed;
  // Run-major: Values[run * Metrics.size() + m], NaN where the field is empty.
  std::vector<double> Values;

  double Value(uint64_t run, size_t metric) const { return Values[run * Metrics.size() + metric]; }
};

// The results of a study run in this process (a window's), in any order and any subset of the
// plan's runs: the metrics of the metric table, a run without a result counted as failed.
TResultsTable ResultsTableOf(const TRunPlan& plan, std::span<const TStudyResult> results);

// Reads `text` against the plan. On an error returns false with "line N: WHAT" (or a whole
// sentence for what no line holds: a run missing).
bool ReadResultsTable(std::string_view text, const TRunPlan& plan, TResultsTable& table, std::string& error);
