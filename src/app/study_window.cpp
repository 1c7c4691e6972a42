/*
 * Joins the settings forms, the runners and the results pane into one window with two modes, study
 * and tune. A change in a form rebuilds the plan, which decides whether Run is enabled; a start
 * builds the study afresh, hands it to the runner and keeps a snapshot of it as the shown study.
 * Results then come back by signals into the pane's table, which the plot, the descriptions and
 * applying a run to the panel read. Those readers go by the snapshot, not by the form, which may
 * have been edited since the start. Most entry points branch on the mode first.
 */
#include "study_window.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "axis_target.h"
#include "canvas.h"
#include "form1.h"
#include "metric_table.h"
#include "study_csv.h"
#include "study_plot.h"
#include "study_plot_view.h"
#include "study_results_model.h"
#include "study_results_pane.h"
#include "study_run_control.h"
#include "study_runner.h"
#include "study_settings_form.h"
#include "study_texts.h"
#include "tune_runner.h"
#include "tune_settings_form.h"

namespace {

// The most runs the window keeps in its table; a larger study is one for vanesim-cli, which
// streams its rows to a file.
constexpr uint64_t kMaxWindowRuns = 100000;

}  // namespace

StudyWindow::StudyWindow(TForm1& panel, QWidget* parent) : QWidget(parent, Qt::Window), FPanel(panel) {
  setObjectName(QStringLiteral("StudyWindow"));
  setWindowTitle(tr("Parameter study"));
  FRunner = new StudyRunner(this);
  FTuneRunner = new TuneRunner(this);
  FTraceRunner = new StudyRunner(this);

  FAsk = [this](const QString& caption, const QString& filter, const QString& suffix) {
    return AskSaveFile(this, caption, filter, suffix);
  };
  FShowFailure = [this](const QString& title, const QString& message) { QMessageBox::warning(this, title, message); };

  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  auto* modeRow = new QHBoxLayout;
  FMode = new QComboBox(side);
  FMode->setObjectName(QStringLiteral("Mode"));
  FMode->addItem(tr("Study: what the settings do"));
  FMode->addItem(tr("Tune: the settings that steer best"));
  FMode->setToolTip(
      tr("A study runs every combination of its axes' values; a tune searches the fields' ranges for "
         "the best point of an objective, or the front of two"));
  auto* modeLabel = new QLabel(tr("Mode"), side);
  modeLabel->setBuddy(FMode);
  modeRow->addWidget(modeLabel);
  modeRow->addWidget(FMode, 1);
  column->addLayout(modeRow);
  FSettings = new StudySettingsForm(side);
  FTune = new TuneSettingsForm(side);
  // Matches the mode box, whose first entry, the study, is current from the start.
  FTune->setVisible(false);
  FControl = new StudyRunControl(side);
  column->addWidget(FSettings);
  column->addWidget(FTune);
  column->addWidget(FControl);
  column->addStretch(1);
  FPane = new StudyResultsPane(this);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(side);
  splitter->addWidget(FPane);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({440, 740});
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  // Connected only now that the forms, the run control and the pane all exist, because the slots
  // reach them through members. Adding the first entry to FMode has already changed its index,
  // which would have called followMode too early.
  connect(FSettings, &StudySettingsForm::changed, this, &StudyWindow::refreshPlan);
  connect(FTune, &TuneSettingsForm::changed, this, &StudyWindow::refreshPlan);
  connect(FMode, &QComboBox::currentIndexChanged, this, &StudyWindow::followMode);
  connect(FSettings, &StudySettingsForm::takePanelRequested, this, &StudyWindow::takePanel);
  connect(FControl, &StudyRunControl::runRequested, this, &StudyWindow::startRun);
  connect(FControl, &StudyRunControl::cancelRequested, this, &StudyWindow::cancelRun);

  StudyPlotView* plot = FPane->plotView();
  // The view gets its content through callbacks into this window, so switching between study and
  // tune needs no other view: paintPlot and describeRun choose by the mode at each call.
  plot->setPainter([this](Canvas& canvas) { return paintPlot(canvas); });
  plot->setDescribe([this](quint64 run) { return describeRun(run); });
  connect(plot, &StudyPlotView::runClicked, this, [this](quint64 run) {
    selectRun(run);
    if (tuning()) {
      addTuneTrace(run);
    } else {
      addTrace(run);
    }
  });
  StudyPlotView* overlay = FPane->overlayView();
  overlay->setPainter([this](Canvas& canvas) { return paintOverlay(canvas); });
  overlay->setDescribe([this](quint64 run) {
    if (tuning()) return describeTunePoint(run);
    // The base's trace is answered before the table is asked, since its text is not made from a
    // row of the study.
    if (FBaseTrace && run == FBaseTrace->Index) return tr("Run %1: the base panel, no value varied").arg(run);
    return describeRun(run);
  });
  connect(FPane, &StudyResultsPane::selectionChanged, this, &StudyWindow::updateButtons);
  connect(FPane, &StudyResultsPane::metricChanged, this, &StudyWindow::showAnalysis);
  connect(FPane, &StudyResultsPane::applyRequested, this, &StudyWindow::applyToPanel);
  connect(FPane, &StudyResultsPane::saveCsvRequested, this, [this] {
    askAndRun(tr("Save results as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"), &StudyWindow::saveCsv);
  });
  connect(FPane, &StudyResultsPane::saveSvgRequested, this, [this] {
    askAndRun(tr("Save plot as SVG"), tr("SVG images (*.svg)"), QStringLiteral("svg"), &StudyWindow::savePlotSvg);
  });
  connect(FPane, &StudyResultsPane::savePngRequested, this, [this] {
    askAndRun(tr("Save plot as PNG"), tr("PNG images (*.png)"), QStringLiteral("png"), &StudyWindow::savePlotPng);
  });
  connect(FPane, &StudyResultsPane::saveStudyRequested, this, [this] {
    askAndRun(tr("Save as study file"), tr("Study files (*.vsc);;All files (*)"), QStringLiteral("vsc"),
              &StudyWindow::saveStudyFile);
  });

  connect(FRunner, &StudyRunner::resultReady, this, &StudyWindow::onResult);
  connect(FTraceRunner, &StudyRunner::resultReady, this, &StudyWindow::onTrace);
  // Each end of the trace runner leads back to runTraces(); the lambda drops the signal's
  // arguments.
  connect(FTraceRunner, &StudyRunner::finished, this, [this] { runTraces(); });
  connect(FRunner, &StudyRunner::progressed, this, &StudyWindow::onProgress);
  connect(FRunner, &StudyRunner::finished, this, &StudyWindow::onFinished);
  connect(FTuneRunner, &TuneRunner::pointReady, this, &StudyWindow::onTunePoint);
  connect(FTuneRunner, &TuneRunner::progressed, this,
          [this](quint64 done, quint64 budgeted, quint64) { onTuneProgress(done, budgeted); });
  connect(FTuneRunner, &TuneRunner::finished, this, &StudyWindow::onTuneFinished);

  // Tab goes through the controls as they are seen, not as they happened to be made.
  const QList<QWidget*> order =
      QList<QWidget*>{FMode} + FSettings->tabOrder() + FTune->tabOrder() + FControl->tabOrder() + FPane->tabOrder();
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  // Comes after the connections, so that a changed() from the form reaches refreshPlan and the
  // plan and the buttons start out in step with the base.
  takePanel();
  resize(1180, 760);
}

StudyWindow::~StudyWindow() = default;

StudyResultsModel& StudyWindow::results() { return FPane->results(); }
QTableView* StudyWindow::table() const { return FPane->table(); }
StudyPlotView* StudyWindow::plotView() const { return FPane->plotView(); }
StudyPlotView* StudyWindow::overlayView() const { return FPane->overlayView(); }

void StudyWindow::takePanel() { FSettings->takePanel(FPanel); }

TStudySettings StudyWindow::settings() const { return FSettings->settings(); }

// An empty string means the settings do not build, which updateButtons relies on. The text is
// neither parsed nor held to the run limit here, so a study too large for the window still yields
// its text for saving.
std::string StudyWindow::studyText() const {
  TBuiltStudy built;
  TBuildError error;
  return BuildStudyText(settings(), built, error) ? built.Text : std::string();
}

void StudyWindow::refreshPlan() {
  if (tuning()) return refreshTunePlan();
  TBuiltStudy built;
  TBuildError error;
  TStudy study;
  // Cleared before anything is checked, so every path but the successful one leaves no plan, and
  // updateButtons then passes that on to the run control.
  FPlanned.reset();
  const bool made = BuildStudyText(settings(), built, error) && ParseBuiltStudy(built, study, error);
  // The limit itself is allowed: 100000 runs are planned, 100001 are refused with the hint to use
  // the command line.
  if (made && study.RunCount > kMaxWindowRuns) {
    FControl->showProblem(tr("%1: the window runs at most %2. Save the study file and run it with vanesim-cli study.")
                              .arg(Counted(study.RunCount, "run", "runs"))
                              .arg(kMaxWindowRuns));
  } else if (made) {
    FPlanned = study.RunCount;
    FControl->showPlanned(study.RunCount);
  } else {
    // Only the first letter is raised, so a part named "base" would head its message as "Base: ".
    const QString part = QString::fromStdString(std::string(StudyPartName(error.Part)));
    FControl->showProblem(part.left(1).toUpper() + part.mid(1) + QStringLiteral(": ") +
                          QString::fromStdString(error.What));
  }
  updateButtons();
}

// Builds and parses the settings again instead of relying on FPlanned. Returns true only once the
// runner has started; on every false return the shown study, its rows and its traces stay as they
// were.
bool StudyWindow::startRun() {
  if (tuning()) return startTune();
  if (isRunning()) return false;
  TBuiltStudy built;
  TBuildError error;
  TStudy study;
  if (!BuildStudyText(settings(), built, error) || !ParseBuiltStudy(built, study, error) ||
      study.RunCount > kMaxWindowRuns) {
    // Goes through the same checks again to show the reason, and drops a plan that no longer
    // holds.
    refreshPlan();
    return false;
  }
  QString why;
  // The runner is given a copy because `study` itself is moved into FShown, and that must wait
  // until the start has succeeded, or a refused start would lose the study on show.
  const TStudy started = study;
  if (!FRunner->start(started, FControl->workers(), &why)) {
    FControl->showProblem(why);
    return false;
  }
  // From here the snapshot replaces the previous study. Study, text, provenance and base lines
  // must change together, as they all describe the same rows.
  FShown = std::move(study);
  FShownText = built.Text;
  FShownProvenance = StudyCsvProvenance(FShownText);
  FPane->setProvenance(ProvenanceLine(FShownProvenance), ProvenanceTooltip(FShownProvenance));
  FShownBase = FSettings->baseLines();
  ++FStudyId;
  FStudyStarted = true;
  // Traces and analysis belong to the previous study, whose run numbers would now point at other
  // runs.
  forgetTraces();
  forgetAnalysis();
  // The columns follow the new study's axes, so the model must be reset before onResult adds the
  // first row.
  results().reset(QByteArray::fromStdString(StudyCsvHeader(FShown.Axes)), static_cast<int>(FShown.Axes.size()));
  FControl->showStarted(FShown.RunCount);
  plotView()->update();
  overlayView()->update();
  updateButtons();
  return true;
}

// Both runners are told, whichever mode is on show. Cancelling need not be over when this returns:
// while a runner still reports running, the control shows that it is stopping, and onFinished
// settles a study's final state.
void StudyWindow::cancelRun() {
  FRunner->cancel();
  FTuneRunner->cancel();
  if (isRunning()) FControl->showCancelling();
}

// The trace runner is left out on purpose of meaning: computing traces neither blocks a new start
// nor counts as a run for the buttons.
bool StudyWindow::isRunning() const { return FRunner->isRunning() || FTuneRunner->isRunning(); }

// The row goes into the model first, so that the pane finds it there when told.
void StudyWindow::onResult(const TStudyResult& result) {
  results().addResult(result);
  FPane->rowAdded();
}

void StudyWindow::onProgress(quint64 done, quint64 total) { FControl->showProgress(done, total, FRunner->isRunning()); }

// The total comes from the shown study, not from FPlanned, which follows later edits of the form.
// The signal goes last, so its listeners meet the table, analysis and buttons in their final
// state.
void StudyWindow::onFinished(quint64 delivered, bool cancelled, const QString& error) {
  FControl->showFinished(delivered, FShown.RunCount, cancelled, error);
  FPane->studyEnded();
  showAnalysis();
  updateButtons();
  emit studyFinished();
}

std::optional<quint64> StudyWindow::selectedRun() const { return FPane->selectedRun(); }

void StudyWindow::selectRun(quint64 run) { FPane->selectRun(run); }

void StudyWindow::applyToPanel() {
  if (tuning()) return applyTunePoint();
  const std::optional<quint64> run = selectedRun();
  if (!run) return;
  // Runs are looked up by number, since a run's number is not its row in the table.
  const std::optional<int> row = results().rowOfRun(*run);
  if (!row) return;
  const QStringList values = results().axisValues(*row);
  // Axis a pairs with value a, and the shorter of the two lists ends the loop. A skipped sea state
  // still uses up its place: with axes field, sea state, field, the third value goes to the third
  // axis.
  for (size_t a = 0; a < FShown.Axes.size() && static_cast<qsizetype>(a) < values.size(); ++a) {
    const TAxisTarget& target = FShown.Axes[a].Target;
    // A sea state is nothing of the panel's; a field is typed, a check box or the vane set.
    if (target.Kind == TAxisKind::Seed) continue;
    ApplyAxisValue(FPanel, target, values[static_cast<qsizetype>(a)].toStdString(), nullptr);
  }
}

// Returns the hits of what was painted; a note has none, so it returns an empty list. The order of
// the tests matters: the row check must come before the plot kind, as FShown holds no started
// study until the first run begins.
std::vector<TPlotHit> StudyWindow::paintPlot(Canvas& canvas) {
  if (tuning()) return paintTune(canvas);
  if (showsAnalysis()) return paintAnalysis(canvas);
  if (results().rowCount() == 0) {
    // A study that ended without a row (cancelled before its first run finished, or stopped by
    // an error) says so, rather than inviting a first study.
    PaintNote(canvas, FRunner->isRunning() ? "The plot follows the first finished run."
                      : FStudyStarted      ? "No run of the study finished before it stopped: nothing to plot."
                                           : "Set up a study and press Run: the plot of the chosen metric shows here.");
    return {};
  }
  if (ChooseStudyPlot(FShown) == TStudyPlotKind::None) {
    PaintNote(canvas, "The study varies nothing: its one run is in the table.");
    return {};
  }
  const TMetricSpec* metric = FindMetric(FPane->metricName().toStdString());
  // A metric name that the table does not know falls back to the first metric, so the pointer is
  // valid when dereferenced below.
  if (metric == nullptr) metric = &MetricTable()[0];
  return PaintStudyPlot(canvas, FShown, results().studyResults(), *metric, "");
}

// Gives an empty text for a run that has no row, such as one not finished yet. Otherwise the
// summary is made for the metric now chosen in the pane.
QString StudyWindow::describeRun(quint64 run) const {
  if (tuning()) return describeTunePoint(run);
  const StudyResultsModel& rows = FPane->results();
  const std::optional<int> row = rows.rowOfRun(run);
  if (!row) return QString();
  return rows.runSummary(*row, rows.columnOf(FPane->metricName()));
}

void StudyWindow::updateButtons() {
  const bool running = isRunning();
  FControl->setButtons(running, FPlanned.has_value());
  // A study file can be saved when a study has been started or when the form builds one now. The
  // shown text is tested first, which spares building the form's text once there is one.
  const bool file = tuning() ? !FTuneText.empty() || !tuneText().empty() : !FShownText.empty() || !studyText().empty();
  FPane->setButtons(results().rowCount() > 0, file);
}
