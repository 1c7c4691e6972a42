// The study window's overlay: the course traces of the runs clicked in the plot beside the
// base panel's run, run again on a runner of their own with their samples kept.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "overlay_plot.h"
#include "study_plot.h"
#include "study_plot_view.h"
#include "study_results_pane.h"
#include "study_run_control.h"
#include "study_runner.h"
#include "study_texts.h"
#include "study_window.h"

namespace {

// What the base panel has for an axis: a field's text, a check box's 0 or 1, the vane chosen, a
// seed of 0.
std::string BaseValueText(const TAxis& axis, const std::vector<std::string>& base) {
  const auto after = [&base](const std::string& head) -> std::optional<std::string> {
    std::optional<std::string> found;
    for (const std::string& line : base) {
      if (line.starts_with(head)) found = line.substr(head.size());
    }
    return found;
  };
  switch (axis.Target.Kind) {
    case TAxisKind::Seed: return "0";
    case TAxisKind::Field: return after("type " + axis.Name + " ").value_or("");
    case TAxisKind::CheckBox: return after("set " + axis.Name + " ").value_or("0");
    case TAxisKind::Vane: return after("set RbUSD ") == "1" ? "USD" : "USU";
  }
  return "";
}

}  // namespace

void StudyWindow::forgetTraces() {
  FTraceRunner->cancel();
  FTraceRuns.clear();
  FTracePending.clear();
  FTraced.clear();
  FBaseTrace.reset();
  FPane->setTraceNote(QString());
}

void StudyWindow::addTrace(quint64 run) {
  if (run >= FShown.RunCount || std::find(FTraceRuns.begin(), FTraceRuns.end(), run) != FTraceRuns.end()) return;
  if (FTraceRuns.size() + 1 >= kMaxOverlayRuns) return;  // the base run takes one colour
  FTraceRuns.push_back(run);
  FTracePending.push_back(run);
  runTraces();
  overlayView()->update();
}

void StudyWindow::runTraces() {
  if (FTraceRunner->isRunning()) return;
  if (FTracingTune) {
    // A tune's point was traced: the next one, or the end.
    FTracingTune.reset();
    if (FTuneTracePending.empty()) {
      emit tracesReady();
    } else {
      runTuneTraces();
    }
    return;
  }
  if (FTracePending.empty()) {
    if (!FTraceRuns.empty() && FBaseTrace) emit tracesReady();
    return;
  }
  FTraceStudyId = FStudyId;
  const int workers = FControl->workers();
  if (!FBaseTrace) {
    // The base run: the shown study's script on the base panel, nothing varied.
    TStudy base = FShown;
    base.Axes.clear();
    base.Combine = {};
    base.RunCount = 1;
    FTracingBase = true;
    FTraceRunner->start(base, 1, nullptr, {0}, {0});
    return;
  }
  std::vector<uint64_t> runs(FTracePending.begin(), FTracePending.end());
  std::sort(runs.begin(), runs.end());
  FTracePending.clear();
  FTracingBase = false;
  FTraceRunner->start(FShown, std::min(workers, static_cast<int>(runs.size())), nullptr, runs, runs);
}

void StudyWindow::onTrace(const TStudyResult& result) {
  if (FTracingTune) return onTuneTrace(result);
  if (FTraceStudyId != FStudyId) return;  // a trace of a study no longer shown
  if (FTracingBase) {
    // Numbered one past the study's last run, so that it is told from every run of the study,
    // and showing the base panel's texts of the varied fields.
    TStudyResult base = result;
    base.Index = FShown.RunCount;
    base.Values.clear();
    for (const TAxis& axis : FShown.Axes) base.Values.push_back(BaseValueText(axis, FShownBase));
    FBaseTrace = std::move(base);
    FPane->setTraceNote(tr("Traces: run %1 is the base panel, nothing varied.").arg(FBaseTrace->Index));
  } else {
    FTraced.push_back(result);
  }
  overlayView()->update();
}

std::vector<TStudyResult> StudyWindow::traces() const {
  std::vector<TStudyResult> runs;
  if (FBaseTrace) runs.push_back(*FBaseTrace);
  // In the order clicked.
  for (quint64 run : FTraceRuns) {
    for (const TStudyResult& traced : FTraced) {
      if (traced.Index == run) runs.push_back(traced);
    }
  }
  return runs;
}

std::vector<TPlotHit> StudyWindow::paintOverlay(Canvas& canvas) {
  if (tuning()) return paintTuneOverlay(canvas);
  const std::vector<TStudyResult> runs = traces();
  if (runs.empty()) {
    if (FTraceRuns.empty() && showsAnalysis()) {
      PaintNote(canvas, "The analysis's bars and points stand for fields, not runs: there is no run to trace.");
      return {};
    }
    PaintNote(canvas, FTraceRuns.empty() ? "Click a run in the plot to compare its course with the base run."
                                         : "Running the traces\u2026");
    return {};
  }
  TStudyTraceOptions options;
  if (FBaseTrace) options.Baseline = FBaseTrace->Index;
  options.Difference = FPane->tracesAsDifference();
  return PaintStudyTraces(canvas, FShown, runs, options, "");
}
