#pragma once
// A study's runs on the worker pool: each worker runs whole runs (a fresh form each), formats
// the run's CSV row itself, and the rows reach the caller in run order as they complete. The
// stability search runs its probes of each round side by side, one per worker.

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ordered_pool.h"
#include "run_plan.h"
#include "stability_search.h"
#include "study_file.h"
#include "study_run.h"

// Runs the plan's runs `indices` (increasing) and hands each one's CSV row (with its "\n") to
// `row` in that order. Returns how many rows were handed over: all, or a prefix when cancelled.
// Throws what a run throws (TFileError), after the rows before it.
uint64_t RunStudyRows(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                      const TPoolOptions& options, const std::function<void(uint64_t index, std::string& row)>& row);

// The search was cancelled before its end.
class TSearchCancelled : public std::runtime_error {
 public:
  TSearchCancelled() : std::runtime_error("the search was cancelled") {}
};

// The stability search of a search study, as many probes a round as there are workers. Throws
// TSearchCancelled when cancelled, and what a run throws.
TSearchResult SearchOnPool(const TSearch& search, const TStudyScript& script, const TPoolOptions& options);
