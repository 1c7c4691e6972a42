/*
 * Builds the editors of a tune and reads them back into a TTuneSettings. The constructor stacks
 * four groups, and each build function creates its widgets, connects their edits to changed() and
 * then sets the starting values. Combo boxes carry their meaning as item data, which settings()
 * reads instead of the translated titles. Texts are passed on as typed, with no number parsed
 * here. Editors that exist for one objective only stay null in the other, and settings() relies on
 * that.
 */
#include "tune_settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "input_field_box.h"
#include "metric_table.h"
#include "panel_table.h"
#include "plot_text.h"
#include "study_inputs.h"

namespace {

// Stored as an int in the item data of each Spacing box, and cast back in follow and settings(),
// so the order of the items on screen is free to change.
enum class TSearchSpacing { Linear, Log, Choices };

QLineEdit* Edit(const QString& name, const QString& text, const QString& placeholder, QWidget* parent) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  return edit;
}

// The item's text is a title with the unit, its data the bare metric name that goes into the
// settings. "(none)" carries an empty string, which settings() takes as no metric.
QComboBox* MetricBox(const QString& name, bool none, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  if (none) box->addItem(QObject::tr("(none)"), QString());
  for (const TMetricSpec& metric : MetricTable()) {
    box->addItem(QString::fromStdString(UnitTitle(metric.Name, metric.Unit)), QString::fromUtf8(metric.Name));
  }
  return box;
}

// A name that is not in the box gives index -1 from findData, which leaves the box with nothing
// selected instead of failing.
void Choose(QComboBox* box, const QString& data) { box->setCurrentIndex(box->findData(data)); }

}  // namespace

TuneSettingsForm::TuneSettingsForm(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(buildFields());
  column->addWidget(buildObjectives());
  column->addWidget(buildConstraints());
  column->addWidget(buildBudget());
}

QWidget* TuneSettingsForm::buildFields() {
  auto* box = new QGroupBox(tr("Search"), this);
  auto* grid = new QGridLayout(box);
  const QStringList heads{tr("Field"), tr("Spacing"), tr("From"), tr("To")};
  for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads[c], box), 0, c);
  const int fieldWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000000"));
  for (size_t f = 0; f < FFields.size(); ++f) {
    TFieldEditors& field = FFields[f];
    // Each field takes two grid rows under the heads in row 0: the first field rows 1 and 2, the
    // second rows 3 and 4. The lower row holds the choices.
    const int row = 1 + 2 * static_cast<int>(f);
    const QString n = QString::number(f + 1);
    field.Field = InputFieldBox(QStringLiteral("TuneField") + n, box);
    field.Spacing = new QComboBox(box);
    field.Spacing->setObjectName(QStringLiteral("TuneSpacing") + n);
    field.Spacing->addItem(tr("Linear"), static_cast<int>(TSearchSpacing::Linear));
    field.Spacing->addItem(tr("Logarithmic"), static_cast<int>(TSearchSpacing::Log));
    field.Spacing->addItem(tr("Choices"), static_cast<int>(TSearchSpacing::Choices));
    field.Spacing->setToolTip(
        tr("Linear or logarithmic: searched continuously between From and To; Choices: each of the "
           "values listed is tuned on its own"));
    field.Lo = Edit(QStringLiteral("TuneFrom") + n, QString(), QString(), box);
    field.Hi = Edit(QStringLiteral("TuneTo") + n, QString(), QString(), box);
    field.Choices = Edit(QStringLiteral("TuneChoices") + n, QString(), tr("values, e.g. 1 2 4"), box);
    for (QLineEdit* edit : {field.Lo, field.Hi}) edit->setMaximumWidth(fieldWidth);
    grid->addWidget(field.Field, row, 0);
    grid->addWidget(field.Spacing, row, 1);
    grid->addWidget(field.Lo, row, 2);
    grid->addWidget(field.Hi, row, 3);
    grid->addWidget(field.Choices, row + 1, 1, 1, 3);
    // Brings a field's editors in line with its name and spacing. It keeps a reference to the
    // element of FFields, which stays valid because the array is a member of fixed size and never
    // moves its elements.
    auto follow = [this, &field] {
      const QString name = field.Field->currentData().toString();
      const bool on = !name.isEmpty();
      // A check box or the vane is a choice of its values, offered whole.
      const QString words = WordsOf(name);
      if (!words.isEmpty()) {
        // Without the blocker, setting the index would call follow again from within itself and
        // announce the change twice.
        const QSignalBlocker quiet(field.Spacing);
        field.Spacing->setCurrentIndex(field.Spacing->findData(static_cast<int>(TSearchSpacing::Choices)));
        // A text that already fits the field's words is kept, so a user's narrower choice outlives
        // a further call; anything else, such as numbers left from another field, is replaced by
        // the full list.
        if (!FitsWords(field.Choices->text(), name)) field.Choices->setText(words);
      }
      const bool choices = field.Spacing->currentData().toInt() == static_cast<int>(TSearchSpacing::Choices);
      // Locked for a field with words, since its spacing has just been forced to Choices. With no
      // field chosen, every editor but the Field box is disabled.
      field.Spacing->setEnabled(on && words.isEmpty());
      for (QLineEdit* edit : {field.Lo, field.Hi}) {
        edit->setEnabled(on && !choices);
        edit->setVisible(words.isEmpty());  // no range for a check box or the vane, as on a study's axis
      }
      field.Choices->setEnabled(on && choices);
      // Goes by the spacing alone: with Choices set and no field chosen, the line is shown but
      // disabled.
      field.Choices->setVisible(choices);
      emit changed();
    };
    connect(field.Field, &QComboBox::currentIndexChanged, this, follow);
    connect(field.Spacing, &QComboBox::currentIndexChanged, this, follow);
    for (QLineEdit* edit : {field.Lo, field.Hi, field.Choices}) {
      connect(edit, &QLineEdit::textChanged, this, &TuneSettingsForm::changed);
    }
    field.Choices->setVisible(false);
    // The connections above act only on a change, so the first state has to be set by hand.
    follow();
  }
  // A first tune that shows something: the vane's time constant and the linkage in waves.
  Choose(FFields[0].Field, QStringLiteral("EdTcVRot"));
  // Set after the field is chosen, because choosing it runs follow, which may itself change the
  // spacing. FFields[0] and FFields[1] are addressed directly here, so kMaxTuneWindowFields must
  // be at least 2.
  FFields[0].Spacing->setCurrentIndex(FFields[0].Spacing->findData(static_cast<int>(TSearchSpacing::Log)));
  FFields[0].Lo->setText(QStringLiteral("0.3"));
  FFields[0].Hi->setText(QStringLiteral("30"));
  Choose(FFields[1].Field, QStringLiteral("EdVSturnTrm"));
  FFields[1].Lo->setText(QStringLiteral("0.05"));
  FFields[1].Hi->setText(QStringLiteral("3"));
  return box;
}

QWidget* TuneSettingsForm::buildObjectives() {
  auto* box = new QGroupBox(tr("Objectives"), this);
  auto* grid = new QGridLayout(box);
  for (size_t k = 0; k < FObjectives.size(); ++k) {
    TObjectiveEditors& o = FObjectives[k];
    const QString n = QString::number(k + 1);
    const int row = static_cast<int>(k);
    // Only the second objective can be switched off. The first keeps a null On, which settings()
    // reads as being in force, so a tune has at least one objective.
    if (k == 1) {
      o.On = new QCheckBox(tr("and"), box);
      o.On->setObjectName(QStringLiteral("TuneObjectiveOn2"));
      o.On->setToolTip(tr("A second objective: the tune finds the front of the two, and its knee"));
      connect(o.On, &QCheckBox::toggled, this, &TuneSettingsForm::changed);
      grid->addWidget(o.On, row, 0);
    }
    o.Sense = new QComboBox(box);
    o.Sense->setObjectName(QStringLiteral("TuneSense") + n);
    o.Sense->addItem(tr("minimize"), false);
    o.Sense->addItem(tr("maximize"), true);
    o.Metric = MetricBox(QStringLiteral("TuneMetric") + n, false, box);
    grid->addWidget(o.Sense, row, 1);
    grid->addWidget(o.Metric, row, 2);
    connect(o.Sense, &QComboBox::currentIndexChanged, this, &TuneSettingsForm::changed);
    connect(o.Metric, &QComboBox::currentIndexChanged, this, &TuneSettingsForm::changed);
    // The first objective may be a weighted sum: with the starting values it reads rms_error + 0.3
    // × rudder_rate_rms. The editors of the added term share one grid cell through their own small
    // widget.
    if (k == 0) {
      auto* term = new QWidget(box);
      auto* line = new QHBoxLayout(term);
      line->setContentsMargins(0, 0, 0, 0);
      o.Weight = Edit(QStringLiteral("TuneWeight"), QStringLiteral("0.3"), QString(), term);
      o.Weight->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("000000")));
      // Not "TuneMetric2": that is the second objective's metric.
      o.Metric2 = MetricBox(QStringLiteral("TuneWeightedMetric"), true, term);
      line->addWidget(new QLabel(QStringLiteral("+"), term));
      line->addWidget(o.Weight);
      line->addWidget(new QLabel(QStringLiteral("\u00D7"), term));
      line->addWidget(o.Metric2);
      grid->addWidget(term, row, 3);
      connect(o.Weight, &QLineEdit::textChanged, this, &TuneSettingsForm::changed);
      connect(o.Metric2, &QComboBox::currentIndexChanged, this, &TuneSettingsForm::changed);
    }
  }
  Choose(FObjectives[0].Metric, QStringLiteral("rms_error"));
  Choose(FObjectives[0].Metric2, QStringLiteral("rudder_rate_rms"));
  // Chosen in advance although the second objective starts unchecked, so that ticking it gives a
  // usable pair at once.
  Choose(FObjectives[1].Metric, QStringLiteral("rudder_rate_rms"));
  return box;
}

QWidget* TuneSettingsForm::buildConstraints() {
  auto* box = new QGroupBox(tr("Subject to"), this);
  auto* grid = new QGridLayout(box);
  for (size_t c = 0; c < FConstraints.size(); ++c) {
    TConstraintEditors& e = FConstraints[c];
    const QString n = QString::number(c + 1);
    const int row = static_cast<int>(c);
    e.On = new QCheckBox(box);
    e.On->setObjectName(QStringLiteral("TuneConstraintOn") + n);
    e.Metric = MetricBox(QStringLiteral("TuneConstraintMetric") + n, false, box);
    e.Relation = new QComboBox(box);
    e.Relation->setObjectName(QStringLiteral("TuneRelation") + n);
    // The data is true for "at most" and false for "at least"; settings() hands it on as the
    // second member of the constraint.
    e.Relation->addItem(QStringLiteral("\u2264"), true);
    e.Relation->addItem(QStringLiteral("\u2265"), false);
    e.Bound = Edit(QStringLiteral("TuneBound") + n, QString(), QString(), box);
    e.Bound->setMaximumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000000")));
    grid->addWidget(e.On, row, 0);
    grid->addWidget(e.Metric, row, 1);
    grid->addWidget(e.Relation, row, 2);
    grid->addWidget(e.Bound, row, 3);
    connect(e.On, &QCheckBox::toggled, this, &TuneSettingsForm::changed);
    connect(e.Metric, &QComboBox::currentIndexChanged, this, &TuneSettingsForm::changed);
    connect(e.Relation, &QComboBox::currentIndexChanged, this, &TuneSettingsForm::changed);
    connect(e.Bound, &QLineEdit::textChanged, this, &TuneSettingsForm::changed);
  }
  // Both constraints start unchecked, so these are suggestions only: rudder_max ≤ 20 and
  // rudder_rate_rms ≤ 5 take effect once their boxes are ticked.
  Choose(FConstraints[0].Metric, QStringLiteral("rudder_max"));
  FConstraints[0].Bound->setText(QStringLiteral("20"));
  Choose(FConstraints[1].Metric, QStringLiteral("rudder_rate_rms"));
  FConstraints[1].Bound->setText(QStringLiteral("5"));
  box->setToolTip(
      tr("A point that breaks a constraint, or whose run faults or diverges, is infeasible and never wins"));
  return box;
}

QWidget* TuneSettingsForm::buildBudget() {
  auto* box = new QWidget(this);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  FBudget = Edit(QStringLiteral("TuneBudget"), QStringLiteral("96"), QString(), box);
  FSeed = Edit(QStringLiteral("TuneSeed"), QStringLiteral("0"), QString(), box);
  const int width = QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000"));
  FBudget->setFixedWidth(width);
  FSeed->setFixedWidth(width);
  FBudget->setToolTip(tr("At most this many points are evaluated, each on every sea state"));
  FSeed->setToolTip(tr("The seed the search is drawn from: the same seed, the same points"));
  FWorst = new QCheckBox(tr("worst sea state"), box);
  FWorst->setObjectName(QStringLiteral("TuneWorst"));
  FWorst->setToolTip(tr("A point's metrics are the worst over its sea states instead of their mean"));
  line->addWidget(new QLabel(tr("Budget"), box));
  line->addWidget(FBudget);
  line->addWidget(new QLabel(tr("points, seed"), box));
  line->addWidget(FSeed);
  line->addWidget(FWorst);
  line->addStretch(1);
  // Budget and seed stay plain text with no validator, so changed() is also sent for half-typed or
  // empty values.
  for (QLineEdit* edit : {FBudget, FSeed}) connect(edit, &QLineEdit::textChanged, this, &TuneSettingsForm::changed);
  connect(FWorst, &QCheckBox::toggled, this, &TuneSettingsForm::changed);
  return box;
}

// Takes a snapshot of the editors and changes none of them. Whatever is switched off or not chosen
// is left out of the lists, so an entry's position in the result need not be its row in the form.
TTuneSettings TuneSettingsForm::settings(const TStudySettings& run) const {
  TTuneSettings s;
  for (const TFieldEditors& field : FFields) {
    const QString name = field.Field->currentData().toString();
    // An unused row is skipped, not sent as a blank: if just the second field is chosen, it
    // becomes Fields[0].
    if (name.isEmpty()) continue;
    TTuneFieldSetting setting;
    setting.Field = name.toStdString();
    const auto spacing = static_cast<TSearchSpacing>(field.Spacing->currentData().toInt());
    // Only the editors that the spacing uses are read. Bounds typed before a switch to Choices
    // stay in the form but do not reach the settings, and the same holds the other way round.
    if (spacing == TSearchSpacing::Choices) {
      setting.Choices = field.Choices->text().toStdString();
    } else {
      setting.Log = spacing == TSearchSpacing::Log;
      setting.Lo = field.Lo->text().toStdString();
      setting.Hi = field.Hi->text().toStdString();
    }
    s.Fields.push_back(std::move(setting));
  }
  for (size_t k = 0; k < FObjectives.size(); ++k) {
    const TObjectiveEditors& o = FObjectives[k];
    if (o.On != nullptr && !o.On->isChecked()) continue;
    TTuneObjectiveSetting objective;
    objective.Maximize = o.Sense->currentData().toBool();
    objective.Metric = o.Metric->currentData().toString().toStdString();
    // The weight counts only together with its metric: at "(none)" both members keep their
    // defaults, even though the weight's text is still in the form.
    if (o.Metric2 != nullptr && !o.Metric2->currentData().toString().isEmpty()) {
      objective.Weight = o.Weight->text().toStdString();
      objective.Metric2 = o.Metric2->currentData().toString().toStdString();
    }
    s.Objectives.push_back(std::move(objective));
  }
  for (const TConstraintEditors& e : FConstraints) {
    if (!e.On->isChecked()) continue;
    s.Constraints.push_back({e.Metric->currentData().toString().toStdString(), e.Relation->currentData().toBool(),
                             e.Bound->text().toStdString()});
  }
  // The sea states are given twice, here and within the whole run stored in Run below, both from
  // the same argument.
  s.SeaStates = run.SeaStates;
  s.Worst = FWorst->isChecked();
  s.Budget = FBudget->text().toStdString();
  s.Seed = FSeed->text().toStdString();
  s.Run = run;
  return s;
}

// Lists hidden and disabled editors too, since their state changes while the form is in use. The
// editors that are null are left out by hand: On for the first objective, Weight and Metric2 for
// the second. A new control has to be added here as well.
QList<QWidget*> TuneSettingsForm::tabOrder() const {
  QList<QWidget*> order;
  for (const TFieldEditors& f : FFields) order << f.Field << f.Spacing << f.Lo << f.Hi << f.Choices;
  order << FObjectives[0].Sense << FObjectives[0].Metric << FObjectives[0].Weight << FObjectives[0].Metric2;
  order << FObjectives[1].On << FObjectives[1].Sense << FObjectives[1].Metric;
  for (const TConstraintEditors& e : FConstraints) order << e.On << e.Metric << e.Relation << e.Bound;
  order << FBudget << FSeed << FWorst;
  return order;
}
