// libFuzzer target: any text read as a study file either fails with a line inside the file and
// a message, leaving the study empty, or gives a study of at most kMaxStudyRuns runs whose
// runs hold values their axes accept, whose CSV rows read back unchanged and whose search, if
// any, ends with a bracket between its bounds; its script lines parse and name controls of the
// right kind, or the first that does not is named. Only some runs of a large plan are looked at,
// and a Latin hypercube is built only when it is small, so that one input stays quick.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "axis_target.h"
#include "metric_table.h"
#include "plan_listing.h"
#include "run_plan.h"
#include "stability_search.h"
#include "study_csv.h"
#include "study_file.h"
#include "study_run.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSearch(const TSearch& search) {
  const double limit = search.Lo + (search.Hi - search.Lo) / 3;
  const TSearchResult r = SearchStabilityBoundary(search, [&](const std::vector<double>& values) {
    Check(values.size() <= static_cast<size_t>(std::max(search.ProbesPerRound, 2)));
    std::vector<bool> answers;
    for (double v : values) answers.push_back(v < limit);
    return answers;
  });
  Check(r.Probes.size() >= 2);
  if (r.SameAtBothEnds) return;
  // A threshold is monotone: one change, the final bracket.
  Check(r.Monotone() && r.Changes.size() == 1);
  const double low = std::min(r.StableSide, r.UnstableSide), high = std::max(r.StableSide, r.UnstableSide);
  Check(search.Lo <= low && low < high && high <= search.Hi);
  Check(low <= r.Boundary && r.Boundary <= high);
  Check(r.Changes[0].Below == low && r.Changes[0].Above == high);
}

void CheckRun(const TStudy& study, const TRunPlan& plan, uint64_t index, std::vector<std::string>& values) {
  plan.ValuesInto(index, values);
  Check(values.size() == study.Axes.size());
  for (size_t a = 0; a < values.size(); ++a) Check(IsAxisValue(study.Axes[a].Target, values[a]));
  Check(!PlanLine(plan, index).empty());
  // The run's row, alone in a CSV, reads back to the same bytes.
  const std::string row = StudyCsvRow(index, values, RunStatus(std::nullopt, false), TMetricValues{});
  TStudyCsvRows rows;
  std::string error;
  Check(ReadStudyCsv(StudyCsvHeader(plan.Axes()) + row, plan, rows, error));
  Check(rows.Rows.size() == 1 && rows.Rows[0].Text == row && rows.Rows[0].Index == index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TStudy study;
  TStudyError error;
  if (!ParseStudy(text, study, error)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    Check(error.Line >= 1 && error.Line <= lines && !error.What.empty());
    Check(study.Axes.empty() && study.Script.empty() && !study.Search);
    return 0;
  }
  Check(!study.Script.empty());
  Check(!PlanSummary(study).empty());
  // Its script is checked line by line before any run: an error names one of its lines.
  TStudyScript script;
  TStudyError scriptError;
  if (!PrepareStudyScript(study, script, scriptError)) {
    Check(!scriptError.What.empty());
    Check(std::any_of(study.Script.begin(), study.Script.end(),
                      [&](const TScriptLine& line) { return line.Line == scriptError.Line; }));
  } else {
    Check(script.Commands.size() <= study.Script.size());
  }
  if (study.Search) {
    Check(study.Axes.empty() && study.RunCount == 0);
    CheckSearch(*study.Search);
    return 0;
  }
  Check(study.RunCount >= 1 && study.RunCount <= kMaxStudyRuns);
  if (study.Combine.Kind == TCombineKind::Lhs && study.RunCount * (study.Axes.size() + 1) > 100000) return 0;
  const TRunPlan plan(study);
  Check(plan.Count() == study.RunCount);
  std::vector<std::string> values;
  // The first and last runs and a few spread between them.
  const uint64_t n = plan.Count();
  const uint64_t stride = std::max<uint64_t>(1, n / 16);
  for (uint64_t k = 0; k < n; k += stride) CheckRun(study, plan, k, values);
  CheckRun(study, plan, n - 1, values);
  return 0;
}
