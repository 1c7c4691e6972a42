#pragma once
// The Tune mode's settings of the Parameter study window: the fields searched (up to
// kMaxTuneWindowFields: a numeric field between two bounds, linearly or on its logarithm, or a
// choice among typed values; a check box or the vane as a choice of its values), one objective
// (a metric, plus an optional weighted second metric) or two (a front), up to two constraints,
// the budget and its seed, and whether a point's sea states count by their mean or their worst.
// The base panel, the sea states and the run are the study mode's (the settings form keeps them
// for both). It only gathers what the user set; the window writes the tune file (tune_builder)
// and runs it. Every change is announced by changed().

#include <QList>
#include <QWidget>
#include <array>

#include "tune_builder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TuneSettingsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TuneSettingsForm(QWidget* parent = nullptr);

  // The settings as they stand, around the run the study mode's form sets up.
  TTuneSettings settings(const TStudySettings& run) const;

  // The form's controls in the order they are seen.
  QList<QWidget*> tabOrder() const;

 signals:
  void changed();

 private:
  QWidget* buildFields();
  QWidget* buildObjectives();
  QWidget* buildConstraints();
  QWidget* buildBudget();

  struct TFieldEditors {
    QComboBox* Field = nullptr;
    QComboBox* Spacing = nullptr;  // linear, logarithmic, choices
    QLineEdit* Lo = nullptr;
    QLineEdit* Hi = nullptr;
    QLineEdit* Choices = nullptr;
  };
  struct TObjectiveEditors {
    QCheckBox* On = nullptr;  // the second objective only
    QComboBox* Sense = nullptr;
    QComboBox* Metric = nullptr;
    QLineEdit* Weight = nullptr;   // the first objective only
    QComboBox* Metric2 = nullptr;  // the first objective only
  };
  struct TConstraintEditors {
    QCheckBox* On = nullptr;
    QComboBox* Metric = nullptr;
    QComboBox* Relation = nullptr;
    QLineEdit* Bound = nullptr;
  };

  std::array<TFieldEditors, kMaxTuneWindowFields> FFields;
  std::array<TObjectiveEditors, 2> FObjectives;
  std::array<TConstraintEditors, 2> FConstraints;
  QLineEdit* FBudget = nullptr;
  QLineEdit* FSeed = nullptr;
  QCheckBox* FWorst = nullptr;
};
