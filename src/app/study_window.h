#pragma once
// The Parameter study window: a study of the panel as it stood when the window opened (or when
// "Take panel again" was pressed), up to four axes varied (input fields, check boxes, the vane),
// optionally several sea states, a design, the run length, the metric window and an optional
// set-course step. The settings are written as a study file (study_builder), which is what runs
// and what "Save as study file…" saves, so vanesim-cli gives the same rows. The runs go to the
// worker pool on a thread of their own; the rows arrive in run order in a sortable table and in
// the plot of the chosen metric. Hovering a
// run in the plot or the table shows its values; clicking it in the plot adds its course trace
// to the overlay; "Apply to panel" types the selected run's values into the main window. A
// Sobol or Morris design's study shows, once its runs are done, its analysis of the chosen
// metric instead: the sensitivity plot and a table of the indices above the runs' table.
// The Tune mode (the mode list at the top) searches instead: the tune file its settings make
// runs as `vanesim-cli tune` runs it, its evaluations fill the table as the tune CSV's rows, the
// plot shows the convergence or the front, and a click on a point shows its values and its trace.
//
// The window is made of parts, each a file: the settings form (study_settings_form), the run
// control (study_run_control) and the results pane (study_results_pane); the window's own code
// is split by what it does: the study's plan and run here, the traces' overlay in
// study_window_traces.cpp, the exports in study_window_exports.cpp, the sensitivity analysis in
// study_window_sensitivity.cpp, the Tune mode in study_window_tune.cpp.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_dialogs.h"
#include "plot_hit.h"
#include "result_provenance.h"
#include "study_analysis.h"
#include "study_builder.h"
#include "study_file.h"
#include "study_result.h"
#include "tune_builder.h"
#include "tune_file.h"
#include "tune_point.h"

class QComboBox;
class QTableView;
class StudyPlotView;
class StudyResultsModel;
class StudyResultsPane;
class StudyRunControl;
class StudyRunner;
class StudySettingsForm;
class TForm1;
class TuneRunner;
class TuneSettingsForm;

class StudyWindow : public QWidget {
  Q_OBJECT
 public:
  using AskFileName = TAskSaveFile;
  using ShowFailure = TShowFailure;

  // `panel` is the main window's model: the base is taken from it and "Apply to panel" types
  // into it. It must outlive the window.
  explicit StudyWindow(TForm1& panel, QWidget* parent = nullptr);
  ~StudyWindow() override;

  void setAskFileName(AskFileName ask) { FAsk = std::move(ask); }
  void setShowFailure(ShowFailure show) { FShowFailure = std::move(show); }

  // The base: every field's text and every switch of the panel now, as script lines.
  void takePanel();
  // The settings as they stand, and the study file they make (empty with the error shown when
  // they make none).
  TStudySettings settings() const;
  std::string studyText() const;
  // The runs the settings make; nullopt when they make no study.
  std::optional<uint64_t> plannedRuns() const { return FPlanned; }

  // Starts the study of the settings; false when they make none or a study is running.
  bool startRun();
  void cancelRun();
  bool isRunning() const;
  StudyRunner& runner() { return *FRunner; }

  StudyResultsModel& results();
  QTableView* table() const;
  StudyPlotView* plotView() const;
  StudyPlotView* overlayView() const;

  // The run selected in the table (and by a click in the plot).
  std::optional<quint64> selectedRun() const;
  void selectRun(quint64 run);
  // The runs whose traces the overlay shows, in the order they were clicked.
  const std::vector<quint64>& traceRuns() const { return FTraceRuns; }
  // The traces run so far: the base panel's run first (numbered one past the study's last run),
  // then the clicked runs'.
  std::vector<TStudyResult> traces() const;
  // Adds the run's course trace to the overlay (run again with its samples kept, and the base
  // panel's run once), as a click on the run in the plot does.
  void addTrace(quint64 run);
  StudyRunner& traceRunner() { return *FTraceRunner; }
  // Types the selected run's values into the panel's fields, as typing would (EdHeel with Enter).
  void applyToPanel();

  // What made the rows shown: the provenance a study of the shown study file writes beside its
  // CSV, which "Save results as CSV…" writes beside the rows (so that vanesim-cli can resume a
  // cancelled study's rows, or merge them).
  const TProvenance& shownProvenance() const { return FShownProvenance; }

  // The exports; each returns true when something was written. A failure names the file and the
  // reason, and the results stay.
  bool saveCsv(const QString& path);
  bool savePlotSvg(const QString& path);
  bool savePlotPng(const QString& path);
  bool saveStudyFile(const QString& path);
  // The plot as the view shows it, at the view's size, or at `size` (a width or height of 0
  // taking the view's).
  QImage renderPlot(QSize size = QSize()) const;
  // The size "Save plot as PNG…" draws at: the one chosen beside the button, a width or height
  // of 0 ("as shown") taking the view's.
  QSize pngSize() const;

  // A Sobol or Morris study's analysis of the chosen metric, once its runs are done (a
  // cancelled study's of the base samples or trajectories that finished); nullptr before, for
  // another study, or when it cannot be made (analysisProblem() says why).
  const TStudyAnalysis* shownAnalysis();

  // The Tune mode: whether the window shows it, the settings and the tune file they make (empty
  // when they make none), the points of the tune shown, a point's hint, and the traces of the
  // points clicked (their Index the point's evaluation).
  bool tuning() const;
  void setTuning(bool tune);
  TTuneSettings tuneSettings() const;
  std::string tuneText() const;
  const std::vector<TTunePoint>& tunePoints() const { return FTunePoints; }
  QString describeTunePoint(quint64 eval) const;
  const std::vector<TStudyResult>& tuneTraces() const { return FTuneTraces; }
  TuneRunner& tuneRunner() { return *FTuneRunner; }
  // Adds the point's course trace to the overlay (its run on the first sea state, samples
  // kept), as a click on the point in the plot does.
  void addTuneTrace(quint64 eval);
  QString analysisProblem() const { return FAnalysisProblem; }

 signals:
  // A study ended (completed, cancelled or failed); the rows are in the table.
  void studyFinished();
  // Every trace asked for so far is in the overlay.
  void tracesReady();

 private:
  // study_window.cpp: the study mode, its plan and its run.
  void refreshPlan();
  void onResult(const TStudyResult& result);
  void onProgress(quint64 done, quint64 total);
  void onFinished(quint64 delivered, bool cancelled, const QString& error);
  std::vector<TPlotHit> paintPlot(class Canvas& canvas);
  QString describeRun(quint64 run) const;
  void updateButtons();
  // study_window_traces.cpp: the overlay of the clicked runs' traces.
  // Starts the trace runs waiting, the base run first, when the trace runner is free.
  void runTraces();
  void onTrace(const TStudyResult& result);
  void forgetTraces();
  std::vector<TPlotHit> paintOverlay(class Canvas& canvas);
  // study_window_sensitivity.cpp: the analysis of a Sobol or Morris study, in the plot and the
  // pane's table of indices.
  bool showsAnalysis() const;
  std::vector<TPlotHit> paintAnalysis(class Canvas& canvas);
  void showAnalysis();
  void forgetAnalysis();
  // study_window_tune.cpp: the Tune mode.
  void followMode();
  void refreshTunePlan();
  bool startTune();
  void onTunePoint(const TTunePoint& point);
  void onTuneProgress(quint64 done, quint64 budgeted);
  void onTuneFinished(bool cancelled, const QString& error);
  std::vector<TPlotHit> paintTune(class Canvas& canvas);
  const TTunePoint* tunePoint(quint64 eval) const;
  void applyTunePoint();
  std::optional<TStudy> tuneTraceStudy(const TTunePoint& point) const;
  void runTuneTraces();
  void onTuneTrace(const TStudyResult& result);
  std::vector<TPlotHit> paintTuneOverlay(class Canvas& canvas);
  // study_window_exports.cpp: the files saved.
  void askAndRun(const QString& caption, const QString& filter, const QString& suffix,
                 bool (StudyWindow::*save)(const QString&));
  bool writeBytes(const QString& path, std::string_view bytes);
  void failed(const QString& path, const QString& reason);

  TForm1& FPanel;
  AskFileName FAsk;
  ShowFailure FShowFailure;

  // The window's parts, each a file of its own.
  StudySettingsForm* FSettings = nullptr;
  StudyRunControl* FControl = nullptr;
  StudyResultsPane* FPane = nullptr;
  QComboBox* FMode = nullptr;
  TuneSettingsForm* FTune = nullptr;

  StudyRunner* FRunner = nullptr;
  std::optional<uint64_t> FPlanned;
  // The study whose rows the table shows, and its file's text.
  TStudy FShown;
  std::string FShownText;
  std::vector<std::string> FShownBase;  // the base lines of the shown study
  TProvenance FShownProvenance;
  std::vector<quint64> FTraceRuns;
  // The overlay's runs: their results come from a runner of their own, the base run first.
  StudyRunner* FTraceRunner = nullptr;
  std::optional<TStudyResult> FBaseTrace;
  std::vector<TStudyResult> FTraced;
  std::vector<quint64> FTracePending;  // clicked, not yet started
  bool FTracingBase = false;           // the trace runner runs the base run
  uint64_t FStudyId = 0;               // counts the studies started
  bool FStudyStarted = false;          // a study (not a tune) has been started in this window
  uint64_t FTraceStudyId = 0;          // the study the trace runner runs for
  // The shown study's analysis of one metric, made when first asked for.
  std::optional<TStudyAnalysis> FAnalysis;
  std::string FAnalysedMetric;
  QString FAnalysisProblem;
  // The Tune mode: its runner, the tune shown (its file's text and its points), the feasible
  // points' objectives so far (for the rows' front cells), the traces of the points clicked.
  TuneRunner* FTuneRunner = nullptr;
  std::string FTuneText;
  TTuneFile FTuneShown;
  std::vector<TTunePoint> FTunePoints;
  std::vector<std::vector<double>> FTuneFront;
  std::vector<TStudyResult> FTuneTraces;
  std::vector<quint64> FTuneTracePending;
  std::optional<quint64> FTracingTune;  // the point the trace runner runs
  TStudy FTuneTraceStudy;
};
