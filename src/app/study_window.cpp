#include "study_window.h"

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

namespace {

// The most runs the window keeps in its table; a larger study is one for vanesim-cli, which
// streams its rows to a file.
constexpr uint64_t kMaxWindowRuns = 100000;

}  // namespace

StudyWindow::StudyWindow(TForm1& panel, QWidget* parent) : QWidget(parent, Qt::Window), FPanel(panel) {
  setObjectName(QStringLiteral("StudyWindow"));
  setWindowTitle(tr("Parameter study"));
  FRunner = new StudyRunner(this);
  FTraceRunner = new StudyRunner(this);

  FAsk = [this](const QString& caption, const QString& filter, const QString& suffix) {
    return AskSaveFile(this, caption, filter, suffix);
  };
  FShowFailure = [this](const QString& title, const QString& message) { QMessageBox::warning(this, title, message); };

  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  FSettings = new StudySettingsForm(side);
  FControl = new StudyRunControl(side);
  column->addWidget(FSettings);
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

  connect(FSettings, &StudySettingsForm::changed, this, &StudyWindow::refreshPlan);
  connect(FSettings, &StudySettingsForm::takePanelRequested, this, &StudyWindow::takePanel);
  connect(FControl, &StudyRunControl::runRequested, this, &StudyWindow::startRun);
  connect(FControl, &StudyRunControl::cancelRequested, this, &StudyWindow::cancelRun);

  StudyPlotView* plot = FPane->plotView();
  plot->setPainter([this](Canvas& canvas) { return paintPlot(canvas); });
  plot->setDescribe([this](quint64 run) { return describeRun(run); });
  connect(plot, &StudyPlotView::runClicked, this, [this](quint64 run) {
    selectRun(run);
    addTrace(run);
  });
  StudyPlotView* overlay = FPane->overlayView();
  overlay->setPainter([this](Canvas& canvas) { return paintOverlay(canvas); });
  overlay->setDescribe([this](quint64 run) {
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
  connect(FTraceRunner, &StudyRunner::finished, this, [this] { runTraces(); });
  connect(FRunner, &StudyRunner::progressed, this, &StudyWindow::onProgress);
  connect(FRunner, &StudyRunner::finished, this, &StudyWindow::onFinished);

  // Tab goes through the controls as they are seen, not as they happened to be made.
  const QList<QWidget*> order = FSettings->tabOrder() + FControl->tabOrder() + FPane->tabOrder();
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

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

std::string StudyWindow::studyText() const {
  TBuiltStudy built;
  TBuildError error;
  return BuildStudyText(settings(), built, error) ? built.Text : std::string();
}

void StudyWindow::refreshPlan() {
  TBuiltStudy built;
  TBuildError error;
  TStudy study;
  FPlanned.reset();
  const bool made = BuildStudyText(settings(), built, error) && ParseBuiltStudy(built, study, error);
  if (made && study.RunCount > kMaxWindowRuns) {
    FControl->showProblem(tr("%1: the window runs at most %2. Save the study file and run it with vanesim-cli study.")
                              .arg(Counted(study.RunCount, "run", "runs"))
                              .arg(kMaxWindowRuns));
  } else if (made) {
    FPlanned = study.RunCount;
    FControl->showPlanned(study.RunCount);
  } else {
    const QString part = QString::fromStdString(std::string(StudyPartName(error.Part)));
    FControl->showProblem(part.left(1).toUpper() + part.mid(1) + QStringLiteral(": ") +
                          QString::fromStdString(error.What));
  }
  updateButtons();
}

bool StudyWindow::startRun() {
  if (FRunner->isRunning()) return false;
  TBuiltStudy built;
  TBuildError error;
  TStudy study;
  if (!BuildStudyText(settings(), built, error) || !ParseBuiltStudy(built, study, error) ||
      study.RunCount > kMaxWindowRuns) {
    refreshPlan();
    return false;
  }
  QString why;
  const TStudy started = study;
  if (!FRunner->start(started, FControl->workers(), &why)) {
    FControl->showProblem(why);
    return false;
  }
  FShown = std::move(study);
  FShownText = built.Text;
  FShownProvenance = StudyCsvProvenance(FShownText);
  FPane->setProvenance(ProvenanceLine(FShownProvenance), ProvenanceTooltip(FShownProvenance));
  FShownBase = FSettings->baseLines();
  ++FStudyId;
  forgetTraces();
  forgetAnalysis();
  results().reset(QByteArray::fromStdString(StudyCsvHeader(FShown.Axes)), static_cast<int>(FShown.Axes.size()));
  FControl->showStarted(FShown.RunCount);
  plotView()->update();
  overlayView()->update();
  updateButtons();
  return true;
}

void StudyWindow::cancelRun() {
  FRunner->cancel();
  if (FRunner->isRunning()) FControl->showCancelling();
}

bool StudyWindow::isRunning() const { return FRunner->isRunning(); }

void StudyWindow::onResult(const TStudyResult& result) {
  results().addResult(result);
  FPane->rowAdded();
}

void StudyWindow::onProgress(quint64 done, quint64 total) { FControl->showProgress(done, total, FRunner->isRunning()); }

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
  const std::optional<quint64> run = selectedRun();
  if (!run) return;
  const std::optional<int> row = results().rowOfRun(*run);
  if (!row) return;
  const QStringList values = results().axisValues(*row);
  for (size_t a = 0; a < FShown.Axes.size() && static_cast<qsizetype>(a) < values.size(); ++a) {
    const TAxisTarget& target = FShown.Axes[a].Target;
    // A sea state is nothing of the panel's; a field is typed, a check box or the vane set.
    if (target.Kind == TAxisKind::Seed) continue;
    ApplyAxisValue(FPanel, target, values[static_cast<qsizetype>(a)].toStdString(), nullptr);
  }
}

std::vector<TPlotHit> StudyWindow::paintPlot(Canvas& canvas) {
  if (showsAnalysis()) return paintAnalysis(canvas);
  if (results().rowCount() == 0) {
    PaintNote(canvas, FRunner->isRunning() ? "The plot follows the first finished run."
                                           : "Set up a study and press Run: the plot of the chosen metric shows here.");
    return {};
  }
  if (ChooseStudyPlot(FShown) == TStudyPlotKind::None) {
    PaintNote(canvas, "The study varies nothing: its one run is in the table.");
    return {};
  }
  const TMetricSpec* metric = FindMetric(FPane->metricName().toStdString());
  if (metric == nullptr) metric = &MetricTable()[0];
  return PaintStudyPlot(canvas, FShown, results().studyResults(), *metric, "");
}

QString StudyWindow::describeRun(quint64 run) const {
  const StudyResultsModel& rows = FPane->results();
  const std::optional<int> row = rows.rowOfRun(run);
  if (!row) return QString();
  return rows.runSummary(*row, rows.columnOf(FPane->metricName()));
}

void StudyWindow::updateButtons() {
  const bool running = FRunner->isRunning();
  FControl->setButtons(running, FPlanned.has_value());
  FPane->setButtons(results().rowCount() > 0, !FShownText.empty() || !studyText().empty());
}
