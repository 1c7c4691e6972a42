// libFuzzer target: the results CSV that `vanesim-cli analyze` reads, on any text against a few
// studies (a Sobol design, one with second-order indices, a Morris design, a one-at-a-time
// study), then the analysis of what it accepts, its report, its CSV and its picture. The input's
// first byte chooses the study, the rest is the CSV.
//
// What must hold: a refused text says why at a line of it ("line N: ...", N within the text) or
// names a run that no line holds; an accepted one has every run of the plan, each metric value
// a finite number or none; its analysis succeeds with every metric that holds a number, each
// index a number or NaN, each interval's low at most its high, and the report, the warnings, the
// CSV (one line per estimate) and the picture are made without a fault.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "analysis_plot.h"
#include "analysis_report.h"
#include "null_canvas.h"
#include "results_table.h"
#include "run_plan.h"
#include "study_analysis.h"
#include "study_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct TFixture {
  TStudy Study;
  TRunPlan Plan;
};

const TFixture& Fixture(uint8_t which) {
  static const std::vector<TFixture> fixtures = [] {
    const char* const texts[] = {
        "vary EdSpeed range 1 3 2\nvary EdTcVRot log 1 10 2\ncombine sobol 2 1\nstep\n",
        "vary EdSpeed range 1 3 2\nvary EdHeel range 0 20 2\ncombine sobol 1 4 second\nstep\n",
        "vary EdSpeed range 1 3 2\nvary EdTcVRot log 1 10 2\ncombine morris 2 3\nstep\n",
        "vary EdSpeed\nvary EdTcVRot\ncombine oat 10\nstep\n",
    };
    std::vector<TFixture> made;
    for (const char* text : texts) {
      TStudy study;
      TStudyError error;
      Check(ParseStudy(text, study, error));
      const TRunPlan plan(study);
      made.push_back({study, plan});
    }
    return made;
  }();
  return fixtures[which % fixtures.size()];
}

int LinesOf(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

bool Ordered(const TEstimate& e) { return std::isnan(e.Low) || std::isnan(e.High) || e.Low <= e.High; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const TFixture& f = Fixture(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  TResultsTable table;
  std::string error;
  if (!ReadResultsTable(text, f.Plan, table, error)) {
    Check(!error.empty());
    if (error.starts_with("line ")) {
      const int line = std::atoi(error.c_str() + 5);
      Check(line >= 1 && line <= LinesOf(text));
    } else {
      Check(error.starts_with("run ") || error.starts_with("the file is empty"));
    }
    return 0;
  }
  Check(table.Failed.size() == f.Plan.Count());
  Check(table.Values.size() == f.Plan.Count() * table.Metrics.size());
  for (double v : table.Values) Check(std::isnan(v) || std::isfinite(v));

  TAnalysisOptions options;
  options.Bootstrap.Resamples = 7;
  TStudyAnalysis analysis;
  if (!AnalyseStudy(f.Study, f.Plan, table, options, analysis, error)) {
    Check(error == "no metric column of the results holds a number");
    return 0;
  }
  size_t withNumbers = 0;
  for (bool has : table.HasNumbers) withNumbers += has;
  Check(analysis.Metrics.size() == withNumbers);
  size_t estimates = 0;
  for (const TMetricAnalysis& m : analysis.Metrics) {
    for (const auto* list : {&m.Sobol.First, &m.Sobol.Total, &m.Sobol.Second, &m.Morris.MuStar}) {
      for (const TEstimate& e : *list) Check(Ordered(e));
    }
    estimates += m.Sobol.First.size() + m.Sobol.Total.size() + m.Sobol.Second.size();
    estimates += m.Morris.MuStar.size() + m.Morris.Mu.size() + m.Morris.Sigma.size() + 3 * m.Oat.size();
  }
  (void)AnalysisReport(analysis);
  (void)AnalysisWarnings(analysis);
  const std::string csv = AnalysisCsv(analysis);
  Check(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) >= 1 + estimates);
  NullCanvas canvas(1000, 640);
  PaintAnalysisPlot(canvas, analysis, "fuzz.study");
  return 0;
}
