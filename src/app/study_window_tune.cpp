// The study window's Tune mode: the tune file its settings make (tune_builder) runs on the tune
// runner as `vanesim-cli tune` runs it; the evaluations fill the table as the tune CSV's rows
// (their front cells settled when the tune ends), the plot shows the convergence (one objective)
// or the front (two), a click on a point selects its row and adds its course trace to the
// overlay (its run on the first sea state, samples kept), "Apply to panel" types the selected
// point's values, "Save as tune file…" writes the tune file.

#include <QComboBox>

#include "axis_target.h"
#include "canvas.h"
#include "metric_table.h"
#include "number_text.h"
#include "pareto.h"
#include "study_plot.h"
#include "study_plot_view.h"
#include "study_results_model.h"
#include "study_results_pane.h"
#include "study_run_control.h"
#include "study_runner.h"
#include "study_settings_form.h"
#include "study_texts.h"
#include "study_window.h"
#include "result_provenance.h"
#include "tune_csv.h"
#include "tune_plot.h"
#include "tune_report.h"
#include "tune_runner.h"
#include "tune_settings_form.h"

bool StudyWindow::tuning() const { return FMode != nullptr && FMode->currentIndex() == 1; }

void StudyWindow::setTuning(bool tune) { FMode->setCurrentIndex(tune ? 1 : 0); }

TTuneSettings StudyWindow::tuneSettings() const { return FTune->settings(FSettings->settings()); }

std::string StudyWindow::tuneText() const {
  std::string text, error;
  return BuildTuneText(tuneSettings(), text, error) ? text : std::string();
}

void StudyWindow::followMode() {
  const bool tune = tuning();
  FSettings->setTuning(tune);
  FTune->setVisible(tune);
  FPane->setSaveFileText(tune ? tr("Save as tune file\u2026") : tr("Save as study file\u2026"));
  refreshPlan();
  plotView()->update();
  overlayView()->update();
}

void StudyWindow::refreshTunePlan() {
  FPlanned.reset();
  std::string text, error;
  if (!BuildTuneText(tuneSettings(), text, error)) {
    FControl->showProblem(QString::fromStdString(error.substr(0, 1)).toUpper() +
                          QString::fromStdString(error.substr(1)));
    updateButtons();
    return;
  }
  TTuneFile tune;
  TStudyError parsed;
  ParseTuneFile(text, tune, parsed);
  const uint64_t points = tune.Shape.Evaluations();
  FPlanned = points;
  FControl->showPlannedText(tr("At most %1: %2 of %3, %4")
                                .arg(Counted(points, "point", "points"))
                                .arg(Counted(tune.Shape.Generations, "generation", "generations"))
                                .arg(tune.Shape.Population)
                                .arg(Counted(points * tune.Seeds.Count(), "run", "runs")));
  updateButtons();
}

bool StudyWindow::startTune() {
  if (isRunning()) return false;
  std::string text, error;
  if (!BuildTuneText(tuneSettings(), text, error)) {
    refreshPlan();
    return false;
  }
  QString why;
  if (!FTuneRunner->start(text, FControl->workers(), &why)) {
    FControl->showProblem(why);
    return false;
  }
  TStudyError parsed;
  ParseTuneFile(text, FTuneShown, parsed);
  FTuneText = text;
  FShownProvenance = TProvenance::Of("tune", text);
  FPane->setProvenance(ProvenanceLine(FShownProvenance), ProvenanceTooltip(FShownProvenance));
  FTraceRunner->cancel();
  FTracingTune.reset();
  FTunePoints.clear();
  FTuneFront.clear();
  FTuneTraces.clear();
  FTuneTracePending.clear();
  ++FStudyId;
  FMode->setEnabled(false);
  results().reset(QByteArray::fromStdString(TuneCsvHeader(FTuneShown)), static_cast<int>(FTuneShown.Parameters.size()),
                  2);
  FControl->showStarted(FTuneShown.Shape.Evaluations(), "point", "points");
  plotView()->update();
  overlayView()->update();
  updateButtons();
  return true;
}

void StudyWindow::onTunePoint(const TTunePoint& point) {
  bool front = false;
  if (FTuneShown.Objectives.size() == 2 && point.Feasible) {
    std::vector<double> objectives = MinimisedObjectives(FTuneShown, point);
    front = std::none_of(FTuneFront.begin(), FTuneFront.end(),
                         [&](const std::vector<double>& other) { return Dominates(other, objectives); });
    FTuneFront.push_back(std::move(objectives));
  }
  FTunePoints.push_back(point);
  results().addRow(point.Eval, QByteArray::fromStdString(TuneCsvRow(FTuneShown, point, front)));
  FPane->rowAdded();
  plotView()->update();
}

void StudyWindow::onTuneProgress(quint64 done, quint64 budgeted) {
  FControl->showProgress(done, budgeted, FTuneRunner->isRunning());
}

void StudyWindow::onTuneFinished(bool cancelled, const QString& error) {
  // The front cells as the CLI's file ends: a point that a later one dominated is not on it.
  if (FTuneShown.Objectives.size() == 2) {
    std::vector<bool> on(FTunePoints.size(), false);
    for (size_t i : TuneFront(FTuneShown, FTunePoints)) on[i] = true;
    results().reset(QByteArray::fromStdString(TuneCsvHeader(FTuneShown)),
                    static_cast<int>(FTuneShown.Parameters.size()), 2);
    for (size_t i = 0; i < FTunePoints.size(); ++i) {
      results().addRow(FTunePoints[i].Eval, QByteArray::fromStdString(TuneCsvRow(FTuneShown, FTunePoints[i], on[i])));
    }
  }
  // A tune that was not stopped is whole also when it evaluated fewer points than its budget (a
  // point asked for again costs nothing).
  const uint64_t done = FTunePoints.size();
  const uint64_t total = cancelled || !error.isEmpty() ? FTuneShown.Shape.Evaluations() : done;
  FControl->showProgress(done, total, false);
  FControl->showFinished(done, total, cancelled, error);
  FMode->setEnabled(true);
  FPane->studyEnded();
  // The best point (or the knee) selected, its values in the table's hint.
  if (const std::optional<size_t> best = BestPoint(FTuneShown, FTunePoints)) selectRun(FTunePoints[*best].Eval);
  plotView()->update();
  updateButtons();
  emit studyFinished();
}

std::vector<TPlotHit> StudyWindow::paintTune(Canvas& canvas) {
  if (FTunePoints.empty()) {
    PaintNote(canvas, FTuneRunner->isRunning()
                          ? "The plot follows the first evaluated point."
                          : "Set up a tune and press Run: its convergence (one objective) or its front (two) shows "
                            "here.");
    return {};
  }
  return PaintTunePlot(canvas, FTuneShown, FTunePoints, "");
}

const TTunePoint* StudyWindow::tunePoint(quint64 eval) const {
  return eval < FTunePoints.size() ? &FTunePoints[static_cast<size_t>(eval)] : nullptr;
}

QString StudyWindow::describeTunePoint(quint64 eval) const {
  const TTunePoint* point = tunePoint(eval);
  if (point == nullptr) return QString();
  QStringList lines{tr("Evaluation %1 (generation %2)").arg(point->Eval).arg(point->Generation)};
  for (size_t i = 0; i < FTuneShown.Parameters.size(); ++i) {
    lines << QStringLiteral("%1 = %2").arg(QString::fromStdString(FTuneShown.Parameters[i].Name),
                                           QString::fromStdString(point->Values[i]));
  }
  for (size_t k = 0; k < FTuneShown.Objectives.size(); ++k) {
    const std::optional<double>& value = point->Objectives[k];
    lines << QStringLiteral("%1 = %2").arg(QString::fromStdString(FTuneShown.Objectives[k].Text()),
                                           value ? QString::fromStdString(ReportNumber(*value)) : tr("(none)"));
  }
  lines << (point->Feasible ? tr("feasible") : tr("infeasible (%1)").arg(QString::fromStdString(point->Status)));
  return lines.join(QLatin1Char('\n'));
}

void StudyWindow::applyTunePoint() {
  const std::optional<quint64> eval = selectedRun();
  const TTunePoint* point = eval ? tunePoint(*eval) : nullptr;
  if (point == nullptr) return;
  for (size_t i = 0; i < FTuneShown.Parameters.size(); ++i) {
    ApplyAxisValue(FPanel, FTuneShown.Parameters[i].Target, point->Values[i], nullptr);
  }
}

// The point's run as a study of one run: its values as list axes of one value each, on the
// first sea state, with the tune's script.
std::optional<TStudy> StudyWindow::tuneTraceStudy(const TTunePoint& point) const {
  std::string text;
  for (size_t i = 0; i < FTuneShown.Parameters.size(); ++i) {
    text += "vary " + FTuneShown.Parameters[i].Name + " " + point.Values[i] + "\n";
  }
  if (FTuneShown.Seeds.Line != 0) text += "vary Seed " + std::to_string(FTuneShown.Seeds.First) + "\n";
  for (const TScriptLine& line : FTuneShown.Script) text += line.Text + "\n";
  TStudy study;
  TStudyError error;
  if (!ParseStudy(text, study, error)) return std::nullopt;
  return study;
}

void StudyWindow::addTuneTrace(quint64 eval) {
  if (tunePoint(eval) == nullptr) return;
  for (const TStudyResult& kept : FTuneTraces) {
    if (kept.Index == eval) return;
  }
  if (std::find(FTuneTracePending.begin(), FTuneTracePending.end(), eval) != FTuneTracePending.end()) return;
  FTuneTracePending.push_back(eval);
  runTuneTraces();
}

void StudyWindow::runTuneTraces() {
  if (FTraceRunner->isRunning() || FTuneTracePending.empty()) return;
  const quint64 eval = FTuneTracePending.front();
  FTuneTracePending.erase(FTuneTracePending.begin());
  const std::optional<TStudy> study = tuneTraceStudy(*tunePoint(eval));
  if (!study || !FTraceRunner->start(*study, 1, nullptr, {0}, {0})) return;
  FTuneTraceStudy = *study;
  FTracingTune = eval;
  FTraceStudyId = FStudyId;
}

void StudyWindow::onTuneTrace(const TStudyResult& result) {
  if (!FTracingTune || FTraceStudyId != FStudyId) return;
  TStudyResult kept = result;
  kept.Index = *FTracingTune;
  FTuneTraces.push_back(std::move(kept));
  overlayView()->update();
}

std::vector<TPlotHit> StudyWindow::paintTuneOverlay(Canvas& canvas) {
  if (FTuneTraces.empty()) {
    PaintNote(canvas, "Click a point in the plot: its course error against time shows here, on the first sea state.");
    return {};
  }
  TStudyTraceOptions options;
  options.Column = FindTraceColumn("e");
  return PaintStudyTraces(canvas, FTuneTraceStudy, FTuneTraces, options, "");
}
