#include "study_settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QVBoxLayout>

#include "base_panel.h"
#include "study_design_box.h"
#include "panel_table.h"
#include "study_inputs.h"
#include "study_texts.h"

namespace {

constexpr int kMaxSeaStates = 10000;

QLineEdit* Edit(const QString& name, const QString& text, const QString& placeholder, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  return edit;
}

}  // namespace

StudySettingsForm::StudySettingsForm(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(buildBase());
  column->addWidget(buildAxes());
  FDesign = new StudyDesignBox(this);
  column->addWidget(FDesign);
  column->addWidget(buildRuns());
  connect(FDesign, &StudyDesignBox::changed, this, [this] {
    followDesign();
    emit changed();
  });
}

void StudySettingsForm::followDesign() {
  const bool grid = FDesign == nullptr || FDesign->isGrid();
  for (TAxisEditors& axis : FAxes) {
    const bool on = !axis.Field->currentData().toString().isEmpty();
    const bool list = axis.Spacing->currentData().toInt() == static_cast<int>(TSpacing::List);
    axis.Count->setEnabled(grid && on && !list);
  }
  if (FSeaStates) FSeaStates->setEnabled(grid);
}

QWidget* StudySettingsForm::buildBase() {
  auto* base = new QGroupBox(tr("Base"), this);
  auto* baseLayout = new QVBoxLayout(base);
  FBaseLabel = new QLabel(base);
  FBaseLabel->setObjectName(QStringLiteral("BaseLabel"));
  FBaseLabel->setWordWrap(true);
  auto* take = new QPushButton(tr("Take panel again"), base);
  take->setObjectName(QStringLiteral("TakePanel"));
  take->setToolTip(tr("Copies every field's text and every switch of the main window's panel as the base of the runs"));
  connect(take, &QPushButton::clicked, this, &StudySettingsForm::takePanelRequested);
  baseLayout->addWidget(FBaseLabel);
  baseLayout->addWidget(take, 0, Qt::AlignLeft);
  return base;
}

QWidget* StudySettingsForm::buildAxes() {
  auto* vary = new QGroupBox(tr("Vary"), this);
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
      followDesign();
      emit changed();
    };
    connect(axis.Field, &QComboBox::currentIndexChanged, this, follow);
    connect(axis.Spacing, &QComboBox::currentIndexChanged, this, follow);
    for (QLineEdit* edit : {axis.From, axis.To, axis.Count, axis.List}) {
      connect(edit, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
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
  return vary;
}

QWidget* StudySettingsForm::buildRuns() {
  auto* run = new QGroupBox(tr("Runs"), this);
  auto* form = new QFormLayout(run);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  FSeaStates = new QSpinBox(run);
  FSeaStates->setObjectName(QStringLiteral("SeaStates"));
  FSeaStates->setRange(1, kMaxSeaStates);
  FSeaStates->setToolTip(tr("Each combination runs with this many sea states (random seeds 0, 1, ...); one is seed 0"));
  connect(FSeaStates, &QSpinBox::valueChanged, this, &StudySettingsForm::changed);
  form->addRow(tr("Sea states"), FSeaStates);
  FRunSeconds = Edit(QStringLiteral("RunSeconds"), QStringLiteral("60"), QString(), run);
  const int numberWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000000"));
  FRunSeconds->setFixedWidth(numberWidth);
  FSeaStates->setFixedWidth(numberWidth);
  connect(FRunSeconds, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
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
    connect(edit, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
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
  connect(FStepOn, &QCheckBox::toggled, this, &StudySettingsForm::changed);
  for (QLineEdit* edit : {FStepAt, FStepTo}) {
    edit->setFixedWidth(numberWidth * 2 / 3);
    connect(edit, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
  }
  stepRow->addStretch(1);
  step->setToolTip(tr("Types a new set course at that time of each run, for the step response metrics"));
  form->addRow(tr("Set-course step"), step);
  return run;
}

void StudySettingsForm::takePanel(TForm1& panel) {
  try {
    FBaseLines = BasePanelLines(panel);
  } catch (const std::exception& error) {
    // The base stays as it was.
    FBaseLabel->setText(tr("The panel could not be taken: %1").arg(QString::fromUtf8(error.what())));
    return;
  }
  FStepsPerSecond = BaseStepsPerSecond(panel);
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
  emit changed();
}

TStudySettings StudySettingsForm::settings() const {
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
  s.Design = FDesign->setting();
  return s;
}
