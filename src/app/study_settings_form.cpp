/*
 * Builds the editors of a study's settings and hands their contents on as texts in a
 * TStudySettings, without parsing the numbers typed. Edits and changed choices end in changed(),
 * on which a listener can call settings() for a fresh copy. Two local handlers, one for each axis
 * and one for the design, keep the editors consistent with the choices made; both finish in
 * followDesign(), which settles what depends on axis and design together. The base is not edited
 * here: takePanel() copies it from the panel, and it stays as taken until the next successful
 * call.
 */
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

#include <QRegularExpression>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>

#include "axis_target.h"
#include "base_panel.h"
#include "input_field_box.h"
#include "panel_table.h"
#include "study_inputs.h"
#include "study_texts.h"

namespace {

constexpr int kMaxSeaStates = 10000;

// The text goes in through the constructor, before a caller connects textChanged, so a starting
// value announces no change. The object name is how code outside the form finds the editor with
// findChild().
QLineEdit* Edit(const QString& name, const QString& text, const QString& placeholder, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  return edit;
}

}  // namespace

// The axes are built before the design and the sea states, yet their handlers already call
// followDesign(); that is why it checks those members for null. The three groups stand in the
// order they are built.
StudySettingsForm::StudySettingsForm(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(buildBase());
  FVary = buildAxes();
  column->addWidget(FVary);
  column->addWidget(buildRuns());
}

QWidget* StudySettingsForm::buildBase() {
  auto* base = new QGroupBox(tr("Base"), this);
  auto* baseLayout = new QVBoxLayout(base);
  FBaseLabel = new QLabel(base);
  FBaseLabel->setObjectName(QStringLiteral("BaseLabel"));
  FBaseLabel->setWordWrap(true);
  FTake = new QPushButton(tr("Take panel again"), base);
  FTake->setObjectName(QStringLiteral("TakePanel"));
  FTake->setToolTip(
      tr("Copies every field's text and every switch of the main window's panel as the base of the runs"));
  // The form does not know the panel, so the button only asks; whoever owns both answers by
  // calling takePanel().
  connect(FTake, &QPushButton::clicked, this, &StudySettingsForm::takePanelRequested);
  baseLayout->addWidget(FBaseLabel);
  baseLayout->addWidget(FTake, 0, Qt::AlignLeft);
  return base;
}

// Each axis takes two grid rows under the headings: the first axis has its range on row 1 and its
// list on row 2, the second has rows 3 and 4. The handlers are connected before the starting
// values are set, so those values pass through them like a user's choices.
QWidget* StudySettingsForm::buildAxes() {
  auto* vary = new QGroupBox(tr("Vary"), this);
  auto* grid = new QGridLayout(vary);
  const QStringList heads{tr("Field"), tr("Spacing"), tr("From"), tr("To"), tr("Count")};
  for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads[c], vary), 0, c);
  for (size_t a = 0; a < FAxes.size(); ++a) {
    // The handler below keeps a reference to this element for as long as the form lives, so the
    // elements of FAxes must not move in memory after this loop.
    TAxisEditors& axis = FAxes[a];
    const int row = 1 + 2 * static_cast<int>(a);
    const QString n = QString::number(a + 1);
    axis.Field = InputFieldBox(QStringLiteral("AxisField") + n, vary);
    axis.Spacing = new QComboBox(vary);
    axis.Spacing->setObjectName(QStringLiteral("AxisSpacing") + n);
    axis.Spacing->addItem(tr("Linear"), static_cast<int>(TSpacing::Linear));
    axis.Spacing->addItem(tr("Logarithmic"), static_cast<int>(TSpacing::Log));
    axis.Spacing->addItem(tr("List"), static_cast<int>(TSpacing::List));
    axis.From = Edit(QStringLiteral("AxisFrom") + n, QString(), QString(), vary);
    axis.To = Edit(QStringLiteral("AxisTo") + n, QString(), QString(), vary);
    axis.Count = Edit(QStringLiteral("AxisCount") + n, QString(), QString(), vary);
    axis.List = Edit(QStringLiteral("AxisList") + n, QString(), tr("values, e.g. 0,26 1 2"), vary);
    // Measured in the form's own font, so the three range fields stay narrow but still show about
    // eight digits at another font size.
    const int fieldWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000000"));
    for (QLineEdit* edit : {axis.From, axis.To, axis.Count}) edit->setMaximumWidth(fieldWidth);
    grid->addWidget(axis.Field, row, 0);
    grid->addWidget(axis.Spacing, row, 1);
    grid->addWidget(axis.From, row, 2);
    grid->addWidget(axis.To, row, 3);
    grid->addWidget(axis.Count, row, 4);
    grid->addWidget(axis.List, row + 1, 1, 1, 4);
    // Runs whenever the axis's field or spacing changes and derives the state of all its editors
    // from those two choices. It can be repeated without harm: a list that already fits the field
    // is left alone, and hidden numbers are never cleared.
    auto follow = [this, &axis] {
      const QString name = axis.Field->currentData().toString();
      const bool on = !name.isEmpty();
      // A check box or the vane takes a list of its values: the list, offered whole.
      const QString words = WordsOf(name);
      if (!words.isEmpty()) {
        // Without the blocker, forcing the spacing would call this handler again from inside
        // itself. The signal is not needed, as the lines below read the new spacing anyway.
        const QSignalBlocker quiet(axis.Spacing);
        axis.Spacing->setCurrentIndex(axis.Spacing->findData(static_cast<int>(TSpacing::List)));
        // A shorter list the user typed survives as long as it fits the field; one left over from
        // another field is replaced by the full set of values.
        if (!FitsWords(axis.List->text(), name)) axis.List->setText(words);
      }
      // Read only after the spacing may have been forced to List above; read earlier, it would
      // leave the list hidden for a check box.
      const bool list = axis.Spacing->currentData().toInt() == static_cast<int>(TSpacing::List);
      axis.Spacing->setEnabled(on && words.isEmpty());
      for (QLineEdit* edit : {axis.From, axis.To, axis.Count}) {
        edit->setEnabled(on && !list);
        // A range means nothing to a check box or the vane: its numbers, another field's, are
        // not shown (and come back with a numeric field).
        edit->setVisible(words.isEmpty());
      }
      axis.List->setEnabled(on && list);
      axis.List->setVisible(list);
      // Has to follow the loop above, which enables Count by field and spacing alone;
      // followDesign() disables it again under a sensitivity design.
      followDesign();
      emit changed();
    };
    connect(axis.Field, &QComboBox::currentIndexChanged, this, follow);
    connect(axis.Spacing, &QComboBox::currentIndexChanged, this, follow);
    for (QLineEdit* edit : {axis.From, axis.To, axis.Count, axis.List}) {
      connect(edit, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
    }
    axis.List->setVisible(false);
    follow();  // an axis of none has nothing to edit
  }
  // A first study that shows something: the turn-change constant against the ship speed.
  FAxes[0].Field->setCurrentIndex(FAxes[0].Field->findData(QStringLiteral("EdSpeed")));
  // Five values on each of the two axes make 25 combinations under the design that is selected at
  // first.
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

// Adds two rows to the form of buildRuns(): the design, then its count and seed. The design's
// handler renames the count and its tooltips by kind, so one editor serves as runs, base samples
// or trajectories, and its number carries over from one kind to the next unless Sobol has to
// replace it.
void StudySettingsForm::buildDesign(QWidget* parent, QFormLayout* form) {
  // The count and the seed go on a row of their own, under the design: beside it, "base
  // samples" made the row wider than the window gives the settings, and cut the design's name
  // to "Sobol indi".
  FDesign = new QComboBox(parent);
  FDesign->setObjectName(QStringLiteral("Design"));
  FDesign->addItem(tr("Every combination"), static_cast<int>(TStudyDesignKind::Grid));
  FDesign->addItem(tr("Latin hypercube"), static_cast<int>(TStudyDesignKind::Lhs));
  FDesign->addItem(tr("Sobol indices"), static_cast<int>(TStudyDesignKind::Sobol));
  FDesign->addItem(tr("Morris screening"), static_cast<int>(TStudyDesignKind::Morris));
  FDesign->setToolTip(
      tr("Every combination of the axes' values; a Latin hypercube: that many runs, each axis "
         "cut into as many strata, one run in each, drawn from the seed; Sobol indices: that many "
         "base samples (a power of two) of the axes' ranges, analysed when the runs are done for "
         "each field's share of the metric's variance; Morris screening: that many trajectories "
         "moving one field at a time, analysed for each field's mean effect"));
  auto* count = new QWidget(parent);
  auto* row = new QHBoxLayout(count);
  row->setContentsMargins(0, 0, 0, 0);
  FDesignRuns = Edit(QStringLiteral("DesignRuns"), QStringLiteral("50"), tr("runs"), count);
  FDesignSeed = Edit(QStringLiteral("DesignSeed"), QStringLiteral("1"), tr("seed"), count);
  FDesignRuns->setToolTip(tr("The number of runs of the Latin hypercube"));
  FDesignSeed->setToolTip(tr("The seed the hypercube is drawn from: the same seed, the same runs"));
  const int width = QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000"));
  for (QLineEdit* edit : {FDesignRuns, FDesignSeed}) {
    edit->setFixedWidth(width);
    connect(edit, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
  }
  FDesignRunsLabel = new QLabel(tr("Runs"), parent);
  FDesignRunsLabel->setObjectName(QStringLiteral("DesignRunsLabel"));
  FDesignRunsLabel->setBuddy(FDesignRuns);
  row->addWidget(FDesignRuns);
  row->addWidget(new QLabel(tr("seed"), count));
  row->addWidget(FDesignSeed);
  row->addStretch(1);
  form->addRow(tr("Design"), FDesign);
  FDesignRow = FDesign;
  // The form made this label itself from the text given to addRow(), so it can only be fetched
  // once the row exists. setTuning() needs it, because hiding the combo box alone would leave its
  // label standing.
  FDesignLabel = form->labelForField(FDesign);
  form->addRow(FDesignRunsLabel, count);
  FDesignCountRow = count;
  auto follow = [this] {
    const auto kind = static_cast<TStudyDesignKind>(FDesign->currentData().toInt());
    FDesignRuns->setEnabled(kind != TStudyDesignKind::Grid);
    FDesignSeed->setEnabled(kind != TStudyDesignKind::Grid);
    FDesignRunsLabel->setText(kind == TStudyDesignKind::Sobol    ? tr("Base samples")
                              : kind == TStudyDesignKind::Morris ? tr("Trajectories")
                                                                 : tr("Runs"));
    FDesignSeed->setToolTip(kind == TStudyDesignKind::Sobol
                                ? tr("The seed the Sobol points are scrambled from: the same seed, the same runs")
                            : kind == TStudyDesignKind::Morris
                                ? tr("The seed the trajectories are drawn from: the same seed, the same runs")
                                : tr("The seed the hypercube is drawn from: the same seed, the same runs"));
    switch (kind) {
      case TStudyDesignKind::Grid: break;
      case TStudyDesignKind::Lhs: FDesignRuns->setToolTip(tr("The number of runs of the Latin hypercube")); break;
      case TStudyDesignKind::Sobol: {
        FDesignRuns->setToolTip(tr("Base samples, a power of two: each runs the number of fields + 2 times"));
        // A count that is no power of two makes no Sobol design: offer one.
        const qulonglong n = FDesignRuns->text().trimmed().toULongLong();
        // A power of two has a single bit set, so n & (n - 1) is 0: 64 & 63 gives 0 and stays,
        // while 50 & 49 gives 48 and becomes 256. Zero would pass that test and is caught
        // separately; it also stands for text that is no number, for which toULongLong() returns
        // 0. This happens on choosing the design, not while typing.
        if (n == 0 || (n & (n - 1)) != 0) FDesignRuns->setText(QStringLiteral("256"));
        break;
      }
      case TStudyDesignKind::Morris:
        FDesignRuns->setToolTip(tr("Trajectories: each runs the number of fields + 1 times"));
        break;
    }
    followDesign();
    emit changed();
  };
  connect(FDesign, &QComboBox::currentIndexChanged, this, follow);
  // The first item added became the current one before the handler was connected, so it has not
  // run yet; the state that belongs to "Every combination" is set by hand.
  FDesignRuns->setEnabled(false);
  FDesignSeed->setEnabled(false);
}

// Called by the handlers of the axes and of the design, since either can change the outcome. Count
// is enabled only with a field chosen, a spacing other than List and a design that is not a
// sensitivity one: a linear axis loses its Count under Sobol or Morris and gets it back, number
// intact, under a Latin hypercube.
void StudySettingsForm::followDesign() {
  // A sensitivity design samples each field's range: it uses no count, and one sea state.
  const bool sampled =
      FDesign != nullptr && IsSensitivityDesign(static_cast<TStudyDesignKind>(FDesign->currentData().toInt()));
  for (TAxisEditors& axis : FAxes) {
    if (axis.Count == nullptr) continue;  // the axes are still being built
    const bool on = !axis.Field->currentData().toString().isEmpty();
    const bool list = axis.Spacing->currentData().toInt() == static_cast<int>(TSpacing::List);
    axis.Count->setEnabled(on && !list && !sampled);
  }
  // Null while the axes are being built. The spin box is only disabled, so its number is there
  // again when another design is chosen.
  if (FSeaStates != nullptr) FSeaStates->setEnabled(!sampled);
}

// The sea states are made before buildDesign() is called, which puts the design's rows between
// them and the run length. Every editor here reports straight to changed(), as none of them alters
// another.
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
  buildDesign(run, form);
  FRunSeconds = Edit(QStringLiteral("RunSeconds"), QStringLiteral("60"), QString(), run);
  // The width of ten digits is the measure for this group: the run length and the sea states take
  // all of it, the smaller fields of the two rows below two thirds.
  const int numberWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000000"));
  FRunSeconds->setFixedWidth(numberWidth);
  FSeaStates->setFixedWidth(numberWidth);
  connect(FRunSeconds, &QLineEdit::textChanged, this, &StudySettingsForm::changed);
  form->addRow(tr("Run length [s]"), FRunSeconds);

  auto* window = new QWidget(run);
  auto* windowRow = new QHBoxLayout(window);
  windowRow->setContentsMargins(0, 0, 0, 0);
  // These three start empty, and settings() then passes empty strings. The placeholders only show
  // the user what an empty field stands for; text() never returns them.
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
  // The check box alone decides whether there is a step. Its two fields stay editable while it is
  // off, and their texts are kept but left out of settings().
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
    // If this throws, the assignment never takes place, so the earlier lines remain the base;
    // returning early also keeps changed() from being emitted for a base that did not change.
    FBaseLines = BasePanelLines(panel);
  } catch (const std::exception& error) {
    // The base stays as it was.
    FBaseLabel->setText(tr("The panel could not be taken: %1").arg(QString::fromUtf8(error.what())));
    return;
  }
  FStepsPerSecond = BaseStepsPerSecond(panel);
  int fields = 0, switches = 0;
  // Only the label uses these counts. A line with another beginning is not counted but stays in
  // the base.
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

// Copies the texts as typed, so mistakes in them are left for the reader of the settings to find.
// An axis without a field is skipped and the later ones move up: with only the second axis set, it
// becomes the first entry of Axes.
TStudySettings StudySettingsForm::settings() const {
  TStudySettings s;
  for (const TAxisEditors& axis : FAxes) {
    const QString field = axis.Field->currentData().toString();
    if (field.isEmpty()) continue;
    TStudyAxisSetting setting;
    setting.Field = field.toStdString();
    // Range and list are both passed on whatever the spacing, even when their editors are hidden
    // or disabled, so the spacing has to be consulted to know which of them counts.
    setting.Spacing = static_cast<TSpacing>(axis.Spacing->currentData().toInt());
    setting.From = axis.From->text().toStdString();
    setting.To = axis.To->text().toStdString();
    setting.Count = axis.Count->text().toStdString();
    setting.List = axis.List->text().toStdString();
    s.Axes.push_back(std::move(setting));
  }
  s.SeaStates = static_cast<uint64_t>(FSeaStates->value());
  s.Design.Kind = static_cast<TStudyDesignKind>(FDesign->currentData().toInt());
  // For "Every combination" the two disabled editors are not read, and the design's runs and seed
  // keep the values a new TStudySettings has.
  if (s.Design.Kind != TStudyDesignKind::Grid) {
    s.Design.Runs = FDesignRuns->text().toStdString();
    s.Design.Seed = FDesignSeed->text().toStdString();
  }
  s.BaseLines = FBaseLines;
  s.StepsPerSecond = FStepsPerSecond;
  s.RunSeconds = FRunSeconds->text().toStdString();
  s.MeasureFrom = FMeasureFrom->text().toStdString();
  s.MeasureTo = FMeasureTo->text().toStdString();
  s.Band = FBand->text().toStdString();
  if (FStepOn->isChecked()) s.CourseStep = TSetCourseStep{FStepAt->text().toStdString(), FStepTo->text().toStdString()};
  return s;
}

// Hides the axes and the design but clears nothing, so they come back as they were, and settings()
// still returns them while tuning. The base and the other rows of the runs stay visible in both
// modes.
void StudySettingsForm::setTuning(bool tuning) {
  // The cast gives the braced list a single element type; with a QLabel pointer among QWidget
  // pointers the loop could not deduce one.
  for (QWidget* part : {FVary, FDesignRow, FDesignLabel, FDesignCountRow, static_cast<QWidget*>(FDesignRunsLabel)}) {
    if (part != nullptr) part->setVisible(!tuning);
  }
}

// Follows the layout from top to bottom, each axis's list after its range. Hidden and disabled
// editors are listed too, since they may come into use later and Qt passes over them when the user
// tabs.
QList<QWidget*> StudySettingsForm::tabOrder() const {
  QList<QWidget*> order{FTake};
  for (const TAxisEditors& axis : FAxes)
    order << axis.Field << axis.Spacing << axis.From << axis.To << axis.Count << axis.List;
  order << FSeaStates << FDesign << FDesignRuns << FDesignSeed << FRunSeconds << FMeasureFrom << FMeasureTo << FBand
        << FStepOn << FStepAt << FStepTo;
  return order;
}
