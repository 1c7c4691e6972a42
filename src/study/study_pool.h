#pragma once
// A study's runs on the worker pool: each worker runs whole runs (a fresh form each), and the
// runs' results reach the caller in run order as they complete; the CSV rows are written from
// those results. The stability search runs the probes of each round side by side on the
// workers; how many a round is the search's, so the workers change only the speed.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ordered_pool.h"
#include "run_list.h"
#include "run_plan.h"
#include "stability_search.h"
#include "study_file.h"
#include "study_result.h"
#include "study_run.h"

// Runs the plan's runs `indices` (increasing) and hands each one's result to `result`, on the
// caller's thread, in that order; the result may be moved from. The runs whose numbers are in
// `traced` (increasing) keep their samples in the result's Trace; the others keep none.
// Returns how many results were handed over: all, or a prefix when cancelled. Throws what a
// run throws (TFileError), after the results before it. With `stopRunsUnderWay` the pool's
// Cancel also stops the runs under way before their next step, and TScriptStopped comes after
// the results of the runs that had finished before the first one stopped (a complete prefix).
uint64_t RunStudyResults(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                         const TPoolOptions& options, const std::function<void(TStudyResult& result)>& result,
                         std::span<const uint64_t> traced = {}, bool stopRunsUnderWay = false);

// The same for the runs of a run list (a shard's, less those a resumed study has), in memory
// that does not grow with their number.
uint64_t RunStudyResults(const TRunPlan& plan, const TStudyScript& script, const TRunList& runs,
                         const TPoolOptions& options, const std::function<void(TStudyResult& result)>& result,
                         std::span<const uint64_t> traced = {});

// The same runs, each one's CSV row (with its "\n", written from its result) handed to `row`.
uint64_t RunStudyRows(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                      const TPoolOptions& options, const std::function<void(uint64_t index, std::string& row)>& row);

// The search was cancelled before its end.
class TSearchCancelled : public std::runtime_error {
 public:
  TSearchCancelled() : std::runtime_error("the search was cancelled") {}
};

// The stability search of a search study, its probes per round on the pool's workers (more
// workers than probes wait). Throws TSearchCancelled when cancelled, and what a run throws.
// With `stopRunsUnderWay` the pool's Cancel also stops the probes under way before their next
// step (a caller that writes nothing of a cancelled search need not wait for them).
TSearchResult SearchOnPool(const TSearch& search, const TStudyScript& script, const TPoolOptions& options,
                           bool stopRunsUnderWay = false);
