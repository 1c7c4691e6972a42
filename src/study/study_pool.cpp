/*
 * Turns job numbers into study runs on the worker pool. Both forms of RunStudyResults go through
 * RunJobs and differ in how a job finds its run; RunStudyRows builds on one of them and makes CSV
 * text of each result. SearchOnPool instead starts the pool once per round of probes and hands the
 * answers back to the search. Work callbacks run side by side and only read what they share, while
 * deliver callbacks and the code between rounds do the writing.
 */
#include "study_pool.h"

#include <algorithm>
#include <span>

#include "number_text.h"
#include "script_errors.h"
#include "study_csv.h"

namespace {

// `jobs` runs, the run of job j being runOf(j), called on the workers.
uint64_t RunJobs(const TRunPlan& plan, const TStudyScript& script, uint64_t jobs,
                 const std::function<uint64_t(uint64_t job)>& runOf, const TPoolOptions& options,
                 const std::function<void(TStudyResult& result)>& result, std::span<const uint64_t> traced,
                 bool stopRunsUnderWay) {
  const std::span<const TAxis> axes(plan.Axes());
  // Left null, a run that has started goes on to its end, and Cancel acts through the pool's
  // options alone.
  const std::atomic<bool>* stop = stopRunsUnderWay ? options.Cancel : nullptr;
  const std::function<TStudyResult(int, uint64_t)> work = [&](int, uint64_t job) {
    TStudyResult done;
    done.Index = runOf(job);
    plan.ValuesInto(done.Index, done.Values);
    // Looks up the run's number, not the job's, and needs `traced` in increasing order: out of
    // order, a listed run could silently lose its trace.
    const bool keepTrace = std::binary_search(traced.begin(), traced.end(), done.Index);
    TRunOutcome outcome = RunStudyRun(axes, done.Values, script, done.Index, keepTrace, stop);
    done.Status = std::move(outcome.Status);
    done.Metrics = outcome.Metrics;
    done.Trace = std::move(outcome.Trace);
    return done;
  };
  const std::function<void(uint64_t, TStudyResult&)> deliver = [&](uint64_t, TStudyResult& done) { result(done); };
  return RunInOrder<TStudyResult>(jobs, options, work, deliver);
}

}  // namespace

uint64_t RunStudyResults(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                         const TPoolOptions& options, const std::function<void(TStudyResult& result)>& result,
                         std::span<const uint64_t> traced, bool stopRunsUnderWay) {
  // With indices {4, 9}, job 1 is run 9.
  return RunJobs(
      plan, script, indices.size(), [&](uint64_t job) { return indices[job]; }, options, result, traced,
      stopRunsUnderWay);
}

uint64_t RunStudyResults(const TRunPlan& plan, const TStudyScript& script, const TRunList& runs,
                         const TPoolOptions& options, const std::function<void(TStudyResult& result)>& result,
                         std::span<const uint64_t> traced) {
  return RunJobs(
      plan, script, runs.Size(), [&](uint64_t job) { return runs.At(job); }, options, result, traced, false);
}

uint64_t RunStudyRows(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                      const TPoolOptions& options, const std::function<void(uint64_t index, std::string& row)>& row) {
  return RunStudyResults(plan, script, indices, options, [&](TStudyResult& done) {
    std::string text = StudyCsvRow(done);
    row(done.Index, text);
  });
}

TSearchResult SearchOnPool(const TSearch& search, const TStudyScript& script, const TPoolOptions& options,
                           bool stopRunsUnderWay) {
  const TAxis axis = SearchAxis(search);
  const std::span<const TAxis> axes(&axis, 1);
  const std::atomic<bool>* stop = stopRunsUnderWay ? options.Cancel : nullptr;
  uint64_t probes = 0;  // runs so far, numbered for "{run}" in the order they were asked for
  const TStabilityProbe probe = [&](const std::vector<double>& points) {
    std::vector<bool> stable(points.size());
    // Fixed before the workers start: after a first round of 4 probes, the next round's jobs 0, 1,
    // 2 run as 4, 5, 6.
    const uint64_t first = probes;
    const std::function<bool(int, uint64_t)> work = [&](int, uint64_t job) {
      const std::vector<std::string> texts{TypedValueText(*search.Target.Field, points[job])};
      return RunStudyRun(axes, texts, script, first + job, false, stop).Stable;
    };
    // Written here and not in `work`, since vector<bool> packs its elements into shared bits and
    // workers writing neighbours would race.
    const std::function<void(uint64_t, bool&)> deliver = [&](uint64_t job, bool& answer) { stable[job] = answer; };
    TPoolOptions round = options;
    // The pool would count within one round; progress is reported below over all rounds.
    round.Progress = nullptr;
    uint64_t answered = 0;
    try {
      answered = RunInOrder<bool>(points.size(), round, work, deliver);
    } catch (const TScriptStopped&) {
      throw TSearchCancelled();  // a probe stopped under way: the round has no answer
    }
    // Unanswered points are still false and would pass for unstable, so a partial round is dropped
    // whole.
    if (answered < points.size()) throw TSearchCancelled();
    probes += points.size();
    if (options.Progress) options.Progress(probes, 0);
    return stable;
  };
  return SearchStabilityBoundary(search, probe);
}
