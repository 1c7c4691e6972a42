#include "study_pool.h"

#include <span>

#include "number_text.h"
#include "study_csv.h"

uint64_t RunStudyRows(const TRunPlan& plan, const TStudyScript& script, const std::vector<uint64_t>& indices,
                      const TPoolOptions& options, const std::function<void(uint64_t index, std::string& row)>& row) {
  const std::span<const TAxis> axes(plan.Axes());
  // Each worker keeps its own buffer of value texts.
  std::vector<std::vector<std::string>> values(static_cast<size_t>(std::max(options.Workers, 1)));
  const std::function<std::string(int, uint64_t)> work = [&](int worker, uint64_t job) {
    const uint64_t index = indices[job];
    std::vector<std::string>& texts = values[static_cast<size_t>(worker)];
    plan.ValuesInto(index, texts);
    const TRunOutcome outcome = RunStudyRun(axes, texts, script, index);
    return StudyCsvRow(index, texts, outcome.Status, outcome.Metrics);
  };
  const std::function<void(uint64_t, std::string&)> deliver = [&](uint64_t job, std::string& text) {
    row(indices[job], text);
  };
  return RunInOrder<std::string>(indices.size(), options, work, deliver);
}

TSearchResult SearchOnPool(const TSearch& search, const TStudyScript& script, const TPoolOptions& options) {
  const TAxis axis = SearchAxis(search);
  const std::span<const TAxis> axes(&axis, 1);
  uint64_t probes = 0;  // runs so far, numbered for "{run}" in the order they were asked for
  const TStabilityProbe probe = [&](const std::vector<double>& points) {
    std::vector<bool> stable(points.size());
    const uint64_t first = probes;
    const std::function<bool(int, uint64_t)> work = [&](int, uint64_t job) {
      const std::vector<std::string> texts{FieldValueText(points[job])};
      return RunStudyRun(axes, texts, script, first + job).Stable;
    };
    const std::function<void(uint64_t, bool&)> deliver = [&](uint64_t job, bool& answer) { stable[job] = answer; };
    TPoolOptions round = options;
    round.Progress = nullptr;
    if (RunInOrder<bool>(points.size(), round, work, deliver) < points.size()) throw TSearchCancelled();
    probes += points.size();
    if (options.Progress) options.Progress(probes, 0);
    return stable;
  };
  return SearchStabilityBoundary(search, std::max(options.Workers, 1), probe);
}
