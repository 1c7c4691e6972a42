// The study window's sensitivity analysis: a Sobol or Morris study's results, once its runs are
// done, analysed for the chosen metric as `vanesim-cli analyze` analyses its CSV (the same
// estimators, 1000 bootstrap resamples from seed 0), drawn as the same picture and shown as the
// same table.

#include "analysis_plot.h"
#include "analysis_report.h"
#include "canvas.h"
#include "results_table.h"
#include "run_plan.h"
#include "study_plot_view.h"
#include "study_results_model.h"
#include "study_results_pane.h"
#include "study_runner.h"
#include "study_texts.h"
#include "study_window.h"

bool StudyWindow::showsAnalysis() const {
  return IsSensitivityDesign(FShown.Combine.Kind) && !FRunner->isRunning() && FPane->results().rowCount() > 0;
}

const TStudyAnalysis* StudyWindow::shownAnalysis() {
  if (!showsAnalysis()) return nullptr;
  const std::string metric = FPane->metricName().toStdString();
  if (FAnalysedMetric == metric) return FAnalysis ? &*FAnalysis : nullptr;
  FAnalysis.reset();
  FAnalysedMetric = metric;
  const TRunPlan plan(FShown);
  const TResultsTable table = ResultsTableOf(plan, results().studyResults());
  TAnalysisOptions options;
  options.Metrics = {metric};
  TStudyAnalysis analysis;
  std::string error;
  if (!AnalyseStudy(FShown, plan, table, options, analysis, error)) {
    FAnalysisProblem = QString::fromStdString(error);
    return nullptr;
  }
  FAnalysisProblem.clear();
  FAnalysis = std::move(analysis);
  return &*FAnalysis;
}

std::vector<TPlotHit> StudyWindow::paintAnalysis(Canvas& canvas) {
  const TStudyAnalysis* analysis = shownAnalysis();
  if (analysis == nullptr) {
    PaintNote(canvas, FAnalysisProblem.toStdString());
    return {};
  }
  // The picture's bars and points stand for axes, not runs: nothing in it is a run to pick.
  PaintAnalysisPlot(canvas, *analysis, "");
  return {};
}

void StudyWindow::showAnalysis() {
  const TStudyAnalysis* analysis = shownAnalysis();
  if (analysis == nullptr) {
    if (showsAnalysis()) {
      FPane->showIndices(FAnalysisProblem, {});
    } else {
      FPane->hideIndices();
    }
    return;
  }
  const TMetricAnalysis& metric = analysis->Metrics.front();
  QString heading = QString::fromStdString(AnalysisHeading(*analysis, metric));
  const std::string gap = AnalysisGap(*analysis, metric);
  if (!gap.empty()) heading += QStringLiteral(": ") + QString::fromStdString(gap);
  const std::vector<TAnalysisCells> tables = AnalysisTables(*analysis, metric);
  FPane->showIndices(heading, tables.empty() ? TAnalysisCells{} : tables.front());
  plotView()->update();
}

void StudyWindow::forgetAnalysis() {
  FAnalysis.reset();
  FAnalysedMetric.clear();
  FAnalysisProblem.clear();
  FPane->hideIndices();
}
