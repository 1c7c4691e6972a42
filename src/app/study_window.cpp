#include "study_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "axis_target.h"
#include "base_panel.h"
#include "canvas.h"
#include "form1.h"
#include "metric_table.h"
#include "overlay_plot.h"
#include "panel_table.h"
#include "study_csv.h"
#include "study_inputs.h"
#include "study_plot_view.h"
#include "study_plot.h"
#include "study_results_model.h"
#include "study_runner.h"
#include "widget_picture.h"
#include "svg_canvas.h"
#include "text_file.h"

namespace {

constexpr const char* kTitle = "Parameter study";
constexpr int kMaxSeaStates = 10000;
// The most runs the window keeps in its table; a larger study is one for vanesim-cli, which
// streams its rows to a file.
constexpr uint64_t kMaxWindowRuns = 100000;

QString Duration(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return QStringLiteral("?");
  if (seconds < 0.05) return QStringLiteral("under 0.1 s");
  if (seconds < 9.95) return QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
  const auto whole = static_cast<qint64>(std::llround(seconds));
  if (whole < 60) return QStringLiteral("%1 s").arg(whole);
  if (whole < 3600) return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

// "1 run", "6 runs": the window's texts are English, with no translator to pick plural forms.
QString Counted(uint64_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QLineEdit* Edit(const QString& name, const QString& text, const QString& placeholder, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  return edit;
}

// A little text in the middle of a plot that has nothing to show yet.
void PaintNote(Canvas& canvas, std::string_view text) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  canvas.SetFontColor(TColor{96, 96, 96});
  canvas.SetFontSize(9);
  canvas.TextOut(12, canvas.Height() / 2 - canvas.TextHeight(text) / 2, text);
}

}  // namespace

StudyWindow::StudyWindow(TForm1& panel, QWidget* parent) : QWidget(parent, Qt::Window), FPanel(panel) {
  setObjectName(QStringLiteral("StudyWindow"));
  setWindowTitle(tr(kTitle));
  FRunner = new StudyRunner(this);
  FResults = new StudyResultsModel(this);
  FSorted = new StudySortProxy(this);
  FSorted->setSourceModel(FResults);

  FAsk = [this](const QString& caption, const QString& filter, const QString& suffix) {
    return AskSaveFile(this, caption, filter, suffix);
  };
  FShowFailure = [this](const QString& title, const QString& message) { QMessageBox::warning(this, title, message); };

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(buildSettings());
  splitter->addWidget(buildResults());
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({440, 740});
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  connect(FRunner, &StudyRunner::resultReady, this, &StudyWindow::onResult);
  FTraceRunner = new StudyRunner(this);
  connect(FTraceRunner, &StudyRunner::resultReady, this, &StudyWindow::onTrace);
  connect(FTraceRunner, &StudyRunner::finished, this, [this] { runTraces(); });
  connect(FRunner, &StudyRunner::progressed, this, &StudyWindow::onProgress);
  connect(FRunner, &StudyRunner::finished, this, &StudyWindow::onFinished);

  takePanel();
  resize(1180, 760);
}

StudyWindow::~StudyWindow() = default;

QWidget* StudyWindow::buildSettings() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);

  auto* base = new QGroupBox(tr("Base"), side);
  auto* baseLayout = new QVBoxLayout(base);
  FBaseLabel = new QLabel(base);
  FBaseLabel->setObjectName(QStringLiteral("BaseLabel"));
  FBaseLabel->setWordWrap(true);
  auto* take = new QPushButton(tr("Take panel again"), base);
  take->setObjectName(QStringLiteral("TakePanel"));
  take->setToolTip(tr("Copies every field's text and every switch of the main window's panel as the base of the runs"));
  connect(take, &QPushButton::clicked, this, &StudyWindow::takePanel);
  baseLayout->addWidget(FBaseLabel);
  baseLayout->addWidget(take, 0, Qt::AlignLeft);
  column->addWidget(base);

  auto* vary = new QGroupBox(tr("Vary"), side);
  auto* grid = new QGridLayout(vary);
  const QStringList heads{tr("Field"), tr("Spacing"), tr("From"), tr("To"), tr("Count")};
  for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads[c], vary), 0, c);
  for (size_t a = 0; a < FAxes.size(); ++a) {
    TAxisEditors& axis = FAxes[a];
    const int row = 1 + 2 * static_cast<int>(a);
    const QString n = QString::number(a + 1);
    axis.Field = new QComboBox(vary);
    axis.Field->setObjectName(QStringLiteral("AxisField") + n);
    axis.Field->addItem(tr("(none)"), QString());
    for (const TStudyInput& input : StudyInputs()) {
      axis.Field->addItem(QString::fromStdString(input.Caption), QString::fromUtf8(input.Field->Name));
      axis.Field->setItemData(axis.Field->count() - 1, QString::fromUtf8(input.Field->Name), Qt::ToolTipRole);
    }
    axis.Spacing = new QComboBox(vary);
    axis.Spacing->setObjectName(QStringLiteral("AxisSpacing") + n);
    axis.Spacing->addItem(tr("Linear"), static_cast<int>(TSpacing::Linear));
    axis.Spacing->addItem(tr("Logarithmic"), static_cast<int>(TSpacing::Log));
    axis.Spacing->addItem(tr("List"), static_cast<int>(TSpacing::List));
    axis.From = Edit(QStringLiteral("AxisFrom") + n, QString(), QString(), vary);
    axis.To = Edit(QStringLiteral("AxisTo") + n, QString(), QString(), vary);
    axis.Count = Edit(QStringLiteral("AxisCount") + n, QString(), QString(), vary);
    axis.List = Edit(QStringLiteral("AxisList") + n, QString(), tr("values, e.g. 0,26 1 2"), vary);
    const int fieldWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000000"));
    for (QLineEdit* edit : {axis.From, axis.To, axis.Count}) edit->setMaximumWidth(fieldWidth);
    grid->addWidget(axis.Field, row, 0);
    grid->addWidget(axis.Spacing, row, 1);
    grid->addWidget(axis.From, row, 2);
    grid->addWidget(axis.To, row, 3);
    grid->addWidget(axis.Count, row, 4);
    grid->addWidget(axis.List, row + 1, 1, 1, 4);
    auto follow = [this, &axis] {
      const bool on = !axis.Field->currentData().toString().isEmpty();
      const bool list = axis.Spacing->currentData().toInt() == static_cast<int>(TSpacing::List);
      axis.Spacing->setEnabled(on);
      for (QLineEdit* edit : {axis.From, axis.To, axis.Count}) edit->setEnabled(on && !list);
      axis.List->setEnabled(on && list);
      axis.List->setVisible(list);
      refreshPlan();
    };
    connect(axis.Field, &QComboBox::currentIndexChanged, this, follow);
    connect(axis.Spacing, &QComboBox::currentIndexChanged, this, follow);
    for (QLineEdit* edit : {axis.From, axis.To, axis.Count, axis.List}) {
      connect(edit, &QLineEdit::textChanged, this, &StudyWindow::refreshPlan);
    }
    axis.List->setVisible(false);
  }
  // A first study that shows something: the turn-change constant against the ship speed.
  FAxes[0].Field->setCurrentIndex(FAxes[0].Field->findData(QStringLiteral("EdSpeed")));
  FAxes[0].From->setText(QStringLiteral("1"));
  FAxes[0].To->setText(QStringLiteral("5"));
  FAxes[0].Count->setText(QStringLiteral("5"));
  FAxes[1].Field->setCurrentIndex(FAxes[1].Field->findData(QStringLiteral("EdTcTrnChange")));
  FAxes[1].Spacing->setCurrentIndex(FAxes[1].Spacing->findData(static_cast<int>(TSpacing::Log)));
  FAxes[1].From->setText(QStringLiteral("0,1"));
  FAxes[1].To->setText(QStringLiteral("2"));
  FAxes[1].Count->setText(QStringLiteral("5"));
  column->addWidget(vary);

  auto* run = new QGroupBox(tr("Runs"), side);
  auto* form = new QFormLayout(run);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  FSeaStates = new QSpinBox(run);
  FSeaStates->setObjectName(QStringLiteral("SeaStates"));
  FSeaStates->setRange(1, kMaxSeaStates);
  FSeaStates->setToolTip(tr("Each combination runs with this many sea states (random seeds 0, 1, ...); one is seed 0"));
  connect(FSeaStates, &QSpinBox::valueChanged, this, &StudyWindow::refreshPlan);
  form->addRow(tr("Sea states"), FSeaStates);
  FRunSeconds = Edit(QStringLiteral("RunSeconds"), QStringLiteral("60"), QString(), run);
  const int numberWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000000"));
  FRunSeconds->setFixedWidth(numberWidth);
  FSeaStates->setFixedWidth(numberWidth);
  connect(FRunSeconds, &QLineEdit::textChanged, this, &StudyWindow::refreshPlan);
  form->addRow(tr("Run length [s]"), FRunSeconds);

  auto* window = new QWidget(run);
  auto* windowRow = new QHBoxLayout(window);
  windowRow->setContentsMargins(0, 0, 0, 0);
  FMeasureFrom = Edit(QStringLiteral("MeasureFrom"), QString(), QStringLiteral("0"), window);
  FMeasureTo = Edit(QStringLiteral("MeasureTo"), QString(), tr("end"), window);
  FBand = Edit(QStringLiteral("Band"), QString(), QStringLiteral("2"), window);
  windowRow->addWidget(new QLabel(tr("from"), window));
  windowRow->addWidget(FMeasureFrom);
  windowRow->addWidget(new QLabel(tr("to"), window));
  windowRow->addWidget(FMeasureTo);
  windowRow->addWidget(new QLabel(tr("s, band \u00B1"), window));
  windowRow->addWidget(FBand);
  windowRow->addWidget(new QLabel(QStringLiteral("\u00B0"), window));
  for (QLineEdit* edit : {FMeasureFrom, FMeasureTo, FBand}) {
    edit->setFixedWidth(numberWidth * 2 / 3);
    connect(edit, &QLineEdit::textChanged, this, &StudyWindow::refreshPlan);
  }
  windowRow->addStretch(1);
  window->setToolTip(tr("The metrics are measured from..to seconds of each run; the band counts as on course"));
  form->addRow(tr("Metric window"), window);

  auto* step = new QWidget(run);
  auto* stepRow = new QHBoxLayout(step);
  stepRow->setContentsMargins(0, 0, 0, 0);
  FStepOn = new QCheckBox(tr("at"), step);
  FStepOn->setObjectName(QStringLiteral("StepOn"));
  FStepAt = Edit(QStringLiteral("StepAt"), QStringLiteral("30"), QString(), step);
  FStepTo = Edit(QStringLiteral("StepTo"), QStringLiteral("100"), QString(), step);
  stepRow->addWidget(FStepOn);
  stepRow->addWidget(FStepAt);
  stepRow->addWidget(new QLabel(tr("s to"), step));
  stepRow->addWidget(FStepTo);
  stepRow->addWidget(new QLabel(QStringLiteral("\u00B0"), step));
  connect(FStepOn, &QCheckBox::toggled, this, &StudyWindow::refreshPlan);
  for (QLineEdit* edit : {FStepAt, FStepTo}) {
    edit->setFixedWidth(numberWidth * 2 / 3);
    connect(edit, &QLineEdit::textChanged, this, &StudyWindow::refreshPlan);
  }
  stepRow->addStretch(1);
  step->setToolTip(tr("Types a new set course at that time of each run, for the step response metrics"));
  form->addRow(tr("Set-course step"), step);
  column->addWidget(run);

  FRunCount = new QLabel(side);
  FRunCount->setObjectName(QStringLiteral("RunCount"));
  FRunCount->setWordWrap(true);
  column->addWidget(FRunCount);

  auto* buttons = new QHBoxLayout;
  FRun = new QPushButton(tr("Run"), side);
  FRun->setObjectName(QStringLiteral("Run"));
  FRun->setDefault(true);
  FCancel = new QPushButton(tr("Cancel"), side);
  FCancel->setObjectName(QStringLiteral("Cancel"));
  FCancel->setToolTip(tr("Lets the runs under way finish and keeps every finished run"));
  connect(FRun, &QPushButton::clicked, this, &StudyWindow::startRun);
  connect(FCancel, &QPushButton::clicked, this, &StudyWindow::cancelRun);
  buttons->addWidget(FRun);
  buttons->addWidget(FCancel);
  buttons->addStretch(1);
  column->addLayout(buttons);
  FProgress = new QProgressBar(side);
  FProgress->setObjectName(QStringLiteral("Progress"));
  FProgress->setRange(0, 1);
  FProgress->setValue(0);
  FProgressText = new QLabel(side);
  FProgressText->setObjectName(QStringLiteral("ProgressText"));
  column->addWidget(FProgress);
  column->addWidget(FProgressText);
  column->addStretch(1);
  return side;
}

QWidget* StudyWindow::buildResults() {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(tr("Metric"), side));
  FMetric = new QComboBox(side);
  FMetric->setObjectName(QStringLiteral("Metric"));
  for (const TMetricSpec& metric : MetricTable()) FMetric->addItem(QString::fromUtf8(metric.Name));
  FMetric->setCurrentText(QStringLiteral("rms_error"));
  connect(FMetric, &QComboBox::currentIndexChanged, this, [this] { FPlot->update(); });
  top->addWidget(FMetric);
  top->addStretch(1);
  FTraceNote = new QLabel(side);
  FTraceNote->setObjectName(QStringLiteral("TraceNote"));
  top->addWidget(FTraceNote);
  FDifference = new QCheckBox(tr("Traces as the difference to it"), side);
  FDifference->setObjectName(QStringLiteral("Difference"));
  connect(FDifference, &QCheckBox::toggled, this, [this] { FOverlay->update(); });
  top->addWidget(FDifference);
  column->addLayout(top);

  auto* plots = new QSplitter(Qt::Horizontal, side);
  FPlot = new StudyPlotView(plots);
  FPlot->setObjectName(QStringLiteral("Plot"));
  FPlot->setPainter([this](Canvas& canvas) { return paintPlot(canvas); });
  FPlot->setDescribe([this](quint64 run) { return describeRun(run); });
  connect(FPlot, &StudyPlotView::runClicked, this, [this](quint64 run) {
    selectRun(run);
    addTrace(run);
  });
  FOverlay = new StudyPlotView(plots);
  FOverlay->setObjectName(QStringLiteral("Overlay"));
  FOverlay->setPainter([this](Canvas& canvas) { return paintOverlay(canvas); });
  FOverlay->setDescribe([this](quint64 run) {
    if (FBaseTrace && run == FBaseTrace->Index) return tr("Run %1: the base panel, no value varied").arg(run);
    return describeRun(run);
  });
  plots->addWidget(FPlot);
  plots->addWidget(FOverlay);
  plots->setStretchFactor(0, 3);
  plots->setStretchFactor(1, 2);

  FTable = new QTableView(side);
  FTable->setObjectName(QStringLiteral("Table"));
  FTable->setModel(FSorted);
  FTable->setSortingEnabled(true);
  FTable->sortByColumn(-1, Qt::AscendingOrder);  // run order until a header is clicked
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->verticalHeader()->hide();
  FTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  FTable->horizontalHeader()->setDefaultSectionSize(
      QFontMetrics(font()).horizontalAdvance(QStringLiteral("0.00000000")));
  FTable->setWordWrap(false);
  connect(FTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });

  auto* vertical = new QSplitter(Qt::Vertical, side);
  vertical->addWidget(plots);
  vertical->addWidget(FTable);
  vertical->setStretchFactor(0, 3);
  vertical->setStretchFactor(1, 2);
  vertical->setSizes({420, 260});
  column->addWidget(vertical, 1);

  auto* buttons = new QHBoxLayout;
  FApply = new QPushButton(tr("Apply to panel"), side);
  FApply->setObjectName(QStringLiteral("Apply"));
  FApply->setToolTip(tr("Types the selected run's values into the main window's fields"));
  connect(FApply, &QPushButton::clicked, this, &StudyWindow::applyToPanel);
  FSaveCsv = new QPushButton(tr("Save results as CSV\u2026"), side);
  FSaveSvg = new QPushButton(tr("Save plot as SVG\u2026"), side);
  FSavePng = new QPushButton(tr("Save plot as PNG\u2026"), side);
  FSaveStudy = new QPushButton(tr("Save as study file\u2026"), side);
  FSaveCsv->setObjectName(QStringLiteral("SaveCsv"));
  FSaveSvg->setObjectName(QStringLiteral("SaveSvg"));
  FSavePng->setObjectName(QStringLiteral("SavePng"));
  FSaveStudy->setObjectName(QStringLiteral("SaveStudy"));
  FSaveStudy->setToolTip(tr("Writes the study of these settings, which vanesim-cli study runs to the same rows"));
  connect(FSaveCsv, &QPushButton::clicked, this, [this] {
    askAndRun(tr("Save results as CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"), &StudyWindow::saveCsv);
  });
  connect(FSaveSvg, &QPushButton::clicked, this, [this] {
    askAndRun(tr("Save plot as SVG"), tr("SVG images (*.svg)"), QStringLiteral("svg"), &StudyWindow::savePlotSvg);
  });
  connect(FSavePng, &QPushButton::clicked, this, [this] {
    askAndRun(tr("Save plot as PNG"), tr("PNG images (*.png)"), QStringLiteral("png"), &StudyWindow::savePlotPng);
  });
  connect(FSaveStudy, &QPushButton::clicked, this, [this] {
    askAndRun(tr("Save as study file"), tr("Study files (*.vsc);;All files (*)"), QStringLiteral("vsc"),
              &StudyWindow::saveStudyFile);
  });
  buttons->addWidget(FApply);
  buttons->addStretch(1);
  for (QPushButton* b : {FSaveCsv, FSaveSvg, FSavePng, FSaveStudy}) buttons->addWidget(b);
  column->addLayout(buttons);
  return side;
}

void StudyWindow::takePanel() {
  try {
    FBaseLines = BasePanelLines(FPanel);
  } catch (const std::exception& error) {
    // The base stays as it was.
    FBaseLabel->setText(tr("The panel could not be taken: %1").arg(QString::fromUtf8(error.what())));
    return;
  }
  FStepsPerSecond = BaseStepsPerSecond(FPanel);
  int fields = 0, switches = 0;
  for (const std::string& line : FBaseLines) {
    if (line.starts_with("type ")) ++fields;
    if (line.starts_with("set ")) ++switches;
  }
  FBaseLabel->setText(tr("The panel as it stood at %1: %2 and %3, %4 steps a second.")
                          .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                               Counted(static_cast<uint64_t>(fields), "field", "fields"),
                               Counted(static_cast<uint64_t>(switches), "switch", "switches"))
                          .arg(FStepsPerSecond));
  refreshPlan();
}

TStudySettings StudyWindow::settings() const {
  TStudySettings s;
  for (const TAxisEditors& axis : FAxes) {
    const QString field = axis.Field->currentData().toString();
    if (field.isEmpty()) continue;
    TStudyAxisSetting setting;
    setting.Field = field.toStdString();
    setting.Spacing = static_cast<TSpacing>(axis.Spacing->currentData().toInt());
    setting.From = axis.From->text().toStdString();
    setting.To = axis.To->text().toStdString();
    setting.Count = axis.Count->text().toStdString();
    setting.List = axis.List->text().toStdString();
    s.Axes.push_back(std::move(setting));
  }
  s.SeaStates = static_cast<uint64_t>(FSeaStates->value());
  s.BaseLines = FBaseLines;
  s.StepsPerSecond = FStepsPerSecond;
  s.RunSeconds = FRunSeconds->text().toStdString();
  s.MeasureFrom = FMeasureFrom->text().toStdString();
  s.MeasureTo = FMeasureTo->text().toStdString();
  s.Band = FBand->text().toStdString();
  if (FStepOn->isChecked()) s.CourseStep = TSetCourseStep{FStepAt->text().toStdString(), FStepTo->text().toStdString()};
  return s;
}

std::string StudyWindow::studyText() const {
  TBuiltStudy built;
  TBuildError error;
  return BuildStudyText(settings(), built, error) ? built.Text : std::string();
}

void StudyWindow::refreshPlan() {
  if (FRunCount == nullptr || FSeaStates == nullptr || FBaseLabel == nullptr || FStepTo == nullptr) return;
  TBuiltStudy built;
  TBuildError error;
  TStudy study;
  FPlanned.reset();
  const bool made = BuildStudyText(settings(), built, error) && ParseBuiltStudy(built, study, error);
  if (made && study.RunCount > kMaxWindowRuns) {
    FRunCount->setStyleSheet(QStringLiteral("color: #b00000"));
    FRunCount->setText(tr("%1: the window runs at most %2. Save the study file and run it with vanesim-cli study.")
                           .arg(Counted(study.RunCount, "run", "runs"))
                           .arg(kMaxWindowRuns));
  } else if (made) {
    FPlanned = study.RunCount;
    FRunCount->setStyleSheet(QString());
    FRunCount->setText(Counted(study.RunCount, "run", "runs"));
  } else {
    FRunCount->setStyleSheet(QStringLiteral("color: #b00000"));
    const std::string part(StudyPartName(error.Part));
    FRunCount->setText(QString::fromStdString(part).replace(0, 1, QString::fromStdString(part).left(1).toUpper()) +
                       QStringLiteral(": ") + QString::fromStdString(error.What));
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
  if (!FRunner->start(started, StudyRunner::defaultWorkers(), &why)) {
    FRunCount->setStyleSheet(QStringLiteral("color: #b00000"));
    FRunCount->setText(why);
    return false;
  }
  FShown = std::move(study);
  FShownText = built.Text;
  FShownBase = FBaseLines;
  ++FStudyId;
  FTraceRunner->cancel();
  FTraceRuns.clear();
  FTracePending.clear();
  FTraced.clear();
  FBaseTrace.reset();
  FTraceNote->clear();
  FResults->reset(QByteArray::fromStdString(StudyCsvHeader(FShown.Axes)), static_cast<int>(FShown.Axes.size()));
  FProgress->setRange(0, static_cast<int>(std::min<uint64_t>(FShown.RunCount, INT32_MAX)));
  FProgress->setValue(0);
  FProgressText->setText(tr("Starting %1\u2026").arg(Counted(FShown.RunCount, "run", "runs")));
  FClock.start();
  FPlot->update();
  FOverlay->update();
  updateButtons();
  return true;
}

void StudyWindow::cancelRun() {
  FRunner->cancel();
  if (FRunner->isRunning()) FProgressText->setText(tr("Cancelling: the runs under way finish\u2026"));
}

bool StudyWindow::isRunning() const { return FRunner->isRunning(); }

void StudyWindow::onResult(const TStudyResult& result) {
  FResults->addResult(result);
  if (FResults->rowCount() == 1) FTable->resizeColumnsToContents();
  FPlot->update();
}

void StudyWindow::onProgress(quint64 done, quint64 total) {
  FProgress->setValue(static_cast<int>(std::min<quint64>(done, INT32_MAX)));
  if (!FRunner->isRunning()) return;
  const double elapsed = static_cast<double>(FClock.elapsed()) / 1000.0;
  const QString left = done > 0 ? Duration(elapsed / static_cast<double>(done) * static_cast<double>(total - done))
                                : QStringLiteral("?");
  FProgressText->setText(
      tr("%1 of %2 runs, %3 so far, about %4 left").arg(done).arg(total).arg(Duration(elapsed), left));
}

void StudyWindow::onFinished(quint64 delivered, bool cancelled, const QString& error) {
  const QString took = Duration(static_cast<double>(FClock.elapsed()) / 1000.0);
  if (!error.isEmpty()) {
    FProgressText->setText(tr("Stopped after %1 of %2 runs: %3").arg(delivered).arg(FShown.RunCount).arg(error));
  } else if (cancelled) {
    FProgressText->setText(tr("Cancelled: %1 of %2 runs kept (%3)").arg(delivered).arg(FShown.RunCount).arg(took));
  } else {
    FProgressText->setText(tr("%1 in %2").arg(Counted(delivered, "run", "runs"), took));
  }
  FPlot->update();
  FTable->resizeColumnsToContents();
  updateButtons();
  emit studyFinished();
}

std::optional<quint64> StudyWindow::selectedRun() const {
  const QModelIndexList rows = FTable->selectionModel()->selectedRows();
  if (rows.isEmpty()) return std::nullopt;
  return FResults->runOfRow(FSorted->mapToSource(rows.first()).row());
}

void StudyWindow::selectRun(quint64 run) {
  const std::optional<int> row = FResults->rowOfRun(run);
  if (!row) return;
  const QModelIndex at = FSorted->mapFromSource(FResults->index(*row, 0));
  FTable->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FTable->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  FTable->scrollTo(at);
}

void StudyWindow::applyToPanel() {
  const std::optional<quint64> run = selectedRun();
  if (!run) return;
  const std::optional<int> row = FResults->rowOfRun(*run);
  if (!row) return;
  const QStringList values = FResults->axisValues(*row);
  for (size_t a = 0; a < FShown.Axes.size() && static_cast<qsizetype>(a) < values.size(); ++a) {
    const TAxisTarget& target = FShown.Axes[a].Target;
    // A sea state is no field of the panel.
    if (target.Kind != TAxisKind::Field) continue;
    ApplyAxisValue(FPanel, target, values[static_cast<qsizetype>(a)].toStdString(), nullptr);
  }
}

void StudyWindow::addTrace(quint64 run) {
  if (run >= FShown.RunCount || std::find(FTraceRuns.begin(), FTraceRuns.end(), run) != FTraceRuns.end()) return;
  if (FTraceRuns.size() + 1 >= kMaxOverlayRuns) return;  // the base run takes one colour
  FTraceRuns.push_back(run);
  FTracePending.push_back(run);
  runTraces();
  FOverlay->update();
}

void StudyWindow::runTraces() {
  if (FTraceRunner->isRunning()) return;
  if (FTracePending.empty()) {
    if (!FTraceRuns.empty() && FBaseTrace) emit tracesReady();
    return;
  }
  FTraceStudyId = FStudyId;
  const int workers = StudyRunner::defaultWorkers();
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
  if (FTraceStudyId != FStudyId) return;  // a trace of a study no longer shown
  if (FTracingBase) {
    // Numbered one past the study's last run, so that it is told from every run of the study,
    // and showing the base panel's texts of the varied fields.
    TStudyResult base = result;
    base.Index = FShown.RunCount;
    base.Values.clear();
    for (const TAxis& axis : FShown.Axes) {
      std::string text = axis.Target.Kind == TAxisKind::Seed ? "0" : "";
      const std::string typed = "type " + axis.Name + " ";
      for (const std::string& line : FShownBase) {
        if (line.starts_with(typed)) text = line.substr(typed.size());
      }
      base.Values.push_back(text);
    }
    FBaseTrace = std::move(base);
    FTraceNote->setText(tr("Traces: run %1 is the base panel, nothing varied.").arg(FBaseTrace->Index));
  } else {
    FTraced.push_back(result);
  }
  FOverlay->update();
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

std::vector<TPlotHit> StudyWindow::paintPlot(Canvas& canvas) {
  if (FResults->rowCount() == 0) {
    PaintNote(canvas, FRunner->isRunning() ? "The plot follows the first finished run."
                                           : "Set up a study and press Run: the plot of the chosen metric shows here.");
    return {};
  }
  if (ChooseStudyPlot(FShown) == TStudyPlotKind::None) {
    PaintNote(canvas, "The study varies nothing: its one run is in the table.");
    return {};
  }
  const TMetricSpec* metric = FindMetric(FMetric->currentText().toStdString());
  if (metric == nullptr) metric = &MetricTable()[0];
  return PaintStudyPlot(canvas, FShown, FResults->studyResults(), *metric, "");
}

std::vector<TPlotHit> StudyWindow::paintOverlay(Canvas& canvas) {
  const std::vector<TStudyResult> runs = traces();
  if (runs.empty()) {
    PaintNote(canvas, FTraceRuns.empty() ? "Click a run in the plot to compare its course with the base run."
                                         : "Running the traces\u2026");
    return {};
  }
  TStudyTraceOptions options;
  if (FBaseTrace) options.Baseline = FBaseTrace->Index;
  options.Difference = FDifference->isChecked();
  return PaintStudyTraces(canvas, FShown, runs, options, "");
}

QString StudyWindow::describeRun(quint64 run) const {
  const std::optional<int> row = FResults->rowOfRun(run);
  if (!row) return QString();
  return FResults->runSummary(*row, FResults->columnOf(FMetric->currentText()));
}

void StudyWindow::updateButtons() {
  if (FRun == nullptr || FApply == nullptr) return;
  const bool running = FRunner->isRunning();
  FRun->setEnabled(!running && FPlanned.has_value());
  FCancel->setEnabled(running);
  const bool rows = FResults->rowCount() > 0;
  FApply->setEnabled(selectedRun().has_value());
  FSaveCsv->setEnabled(rows);
  FSaveSvg->setEnabled(rows);
  FSavePng->setEnabled(rows);
  FSaveStudy->setEnabled(!FShownText.empty() || !studyText().empty());
}

bool StudyWindow::saveCsv(const QString& path) { return writeBytes(path, FResults->csv().toStdString()); }

bool StudyWindow::saveStudyFile(const QString& path) {
  // The study the settings make (also one too large for the window), as Run would run it; when
  // they make none, the one whose rows are shown.
  const std::string text = studyText();
  return writeBytes(path, text.empty() ? FShownText : text);
}

bool StudyWindow::savePlotSvg(const QString& path) {
  SvgCanvas canvas(FPlot->width(), FPlot->height(), ToTColor(FPlot->brushColor()));
  // Text measured as the view and the PNG measure it.
  MeasureTextLike(canvas, *FPlot);
  FPlot->paintOn(canvas);
  if (const std::optional<TIoError> error = canvas.WriteFile(QFile::encodeName(path).toStdString())) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

QImage StudyWindow::renderPlot() const {
  return RenderLikeScreen(*FPlot, FPlot->brushColor(), [this](Canvas& canvas) { FPlot->paintOn(canvas); });
}

bool StudyWindow::savePlotPng(const QString& path) {
  if (const std::optional<QString> reason = WritePng(path, renderPlot())) {
    failed(path, *reason);
    return false;
  }
  return true;
}

bool StudyWindow::writeBytes(const QString& path, std::string_view bytes) {
  if (const std::optional<TIoError> error = WriteTextFile(QFile::encodeName(path).toStdString(), bytes)) {
    failed(path, QString::fromStdString(error->Reason));
    return false;
  }
  return true;
}

void StudyWindow::askAndRun(const QString& caption, const QString& filter, const QString& suffix,
                            bool (StudyWindow::*save)(const QString&)) {
  AskAndSave(
      FAsk, caption, filter, suffix, [&](const QString& path) { return (this->*save)(path); },
      [this](const QString& path, const QString& reason) { failed(path, reason); });
}

void StudyWindow::failed(const QString& path, const QString& reason) {
  if (FShowFailure) {
    FShowFailure(tr(kTitle), WriteFailureText(path, reason));
  }
}
