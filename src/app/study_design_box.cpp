/*
 * Lets the user pick a study design with its run count and seed, and turns the widgets' state into
 * a TDesignSetting on demand. The widgets are the only state: setting() reads them afresh at each
 * call. A change of the design goes through follow(), which shows the fields that belong to it and
 * then emits changed(); the other fields emit changed() directly.
 */
#include "study_design_box.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The base samples offered: 2^4 to 2^16 (2^16 runs of two axes stay within the window's bound
// of 100000 runs only with one axis; the run count shows the rest).
constexpr int kFewestSamplesPower = 4, kMostSamplesPower = 16;
// Has to be one of the powers of two offered, or findData returns -1 and the list starts with
// nothing selected.
constexpr int kDefaultSamples = 256;
constexpr int kDefaultTrajectories = 20;
constexpr int kMaxTrajectories = 100000;

}  // namespace

StudyDesignBox::StudyDesignBox(QWidget* parent) : QGroupBox(tr("Design"), parent) {
  setObjectName(QStringLiteral("DesignBox"));
  auto* row = new QHBoxLayout(this);
  FKind = new QComboBox(this);
  FKind->setObjectName(QStringLiteral("Design"));
  FKind->addItem(tr("Every combination"), static_cast<int>(TStudyDesign::Grid));
  FKind->addItem(tr("Sobol indices"), static_cast<int>(TStudyDesign::Sobol));
  FKind->addItem(tr("Morris screening"), static_cast<int>(TStudyDesign::Morris));
  // The indices 0 to 2 are the order of the addItem calls above; a new design put in between
  // shifts them.
  FKind->setItemData(0, tr("Every combination of the axes' values, the last axis fastest"), Qt::ToolTipRole);
  FKind->setItemData(1,
                     tr("Samples the axes' ranges at once (Saltelli's scheme): after the runs, each field's share "
                        "of the metric's variance alone (S1) and with its interactions (ST)"),
                     Qt::ToolTipRole);
  FKind->setItemData(2,
                     tr("Moves one field at a time along random trajectories over the ranges: after the runs, "
                        "each field's mean absolute effect (mu*) and its spread (sigma)"),
                     Qt::ToolTipRole);
  FRunsLabel = new QLabel(tr("base samples"), this);
  FSamples = new QComboBox(this);
  FSamples->setObjectName(QStringLiteral("BaseSamples"));
  // Thirteen entries, 16 to 65536, each carrying its number as data so that setting() need not
  // parse the text.
  for (int p = kFewestSamplesPower; p <= kMostSamplesPower; ++p) {
    FSamples->addItem(QString::number(1 << p), 1 << p);
  }
  FSamples->setCurrentIndex(FSamples->findData(kDefaultSamples));
  // With three fields, 256 base samples make 256 * 5 = 1280 runs; 20 Morris trajectories make 20 *
  // 4 = 80.
  FSamples->setToolTip(tr("Each base sample runs the number of fields + 2 times; more samples narrow the intervals"));
  FTrajectories = new QSpinBox(this);
  FTrajectories->setObjectName(QStringLiteral("Trajectories"));
  FTrajectories->setRange(1, kMaxTrajectories);
  FTrajectories->setValue(kDefaultTrajectories);
  FTrajectories->setToolTip(tr("Each trajectory runs the number of fields + 1 times"));
  FSeed = new QSpinBox(this);
  FSeed->setObjectName(QStringLiteral("DesignSeed"));
  // The largest value an int spin box can hold, so the cast to uint32_t in setting() loses
  // nothing.
  FSeed->setRange(0, 2147483647);
  FSeed->setValue(1);
  FSeed->setToolTip(tr("The points are drawn from this seed: the same seed gives the same runs"));
  row->addWidget(FKind);
  row->addWidget(FRunsLabel);
  row->addWidget(FSamples);
  row->addWidget(FTrajectories);
  row->addWidget(new QLabel(tr("seed"), this));
  row->addWidget(FSeed);
  row->addStretch(1);
  // Connected after the lists and values are set, so filling them calls nothing; the follow() at
  // the end brings the fields in line with the first design.
  connect(FKind, &QComboBox::currentIndexChanged, this, &StudyDesignBox::follow);
  connect(FSamples, &QComboBox::currentIndexChanged, this, &StudyDesignBox::changed);
  connect(FTrajectories, &QSpinBox::valueChanged, this, &StudyDesignBox::changed);
  connect(FSeed, &QSpinBox::valueChanged, this, &StudyDesignBox::changed);
  follow();
}

// Hidden fields keep their values, so going back to a design finds its earlier count. The seed is
// greyed out for a grid and not hidden.
void StudyDesignBox::follow() {
  const TStudyDesign kind = setting().Kind;
  FSamples->setVisible(kind == TStudyDesign::Sobol);
  FTrajectories->setVisible(kind == TStudyDesign::Morris);
  FRunsLabel->setVisible(kind != TStudyDesign::Grid);
  FRunsLabel->setText(kind == TStudyDesign::Morris ? tr("trajectories") : tr("base samples"));
  FSeed->setEnabled(kind != TStudyDesign::Grid);
  emit changed();
}

// Runs means trajectories for Morris and base samples otherwise. A grid gets the hidden list's
// number too, 256 until it is changed, so Kind decides whether Runs and Seed count.
TDesignSetting StudyDesignBox::setting() const {
  TDesignSetting s;
  s.Kind = static_cast<TStudyDesign>(FKind->currentData().toInt());
  s.Runs = s.Kind == TStudyDesign::Morris ? static_cast<uint64_t>(FTrajectories->value())
                                          : static_cast<uint64_t>(FSamples->currentData().toInt());
  s.Seed = static_cast<uint32_t>(FSeed->value());
  return s;
}
