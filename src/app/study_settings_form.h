#pragma once
// The study mode's settings, the left side of the Parameter study window: the base (the panel
// as it stood when taken), the axes varied (up to kMaxStudyWindowAxes: numeric fields, check
// boxes, the vane type), and the runs (sea states, the design, run length, the metric window,
// an optional set-course step). A new design is an entry of the design list here and a kind of
// TStudyDesign, which the builder writes as its combine line. It only gathers what the user set (settings()); the
// window writes the study file from it and runs it. Every change is announced by changed().

#include <QList>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "study_builder.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TForm1;

class StudySettingsForm : public QWidget {
  Q_OBJECT
 public:
  explicit StudySettingsForm(QWidget* parent = nullptr);

  // The base: every field's text and every switch of the panel now, as script lines. A panel
  // that cannot be taken keeps the base as it was, and the base's label says why.
  void takePanel(TForm1& panel);
  const std::vector<std::string>& baseLines() const { return FBaseLines; }

  // The settings as they stand.
  TStudySettings settings() const;

  // The form's controls in the order they are seen, top to bottom and left to right: the
  // window sets its tab order from them.
  QList<QWidget*> tabOrder() const;

  // The Tune mode shows the base and the run (sea states, run length, metric window, step) but
  // not the axes and the design, which the tune's own form replaces.
  void setTuning(bool tuning);

 signals:
  void changed();
  // "Take panel again" was pressed: the window, which knows the panel, takes it.
  void takePanelRequested();

 private:
  QWidget* buildBase();
  QWidget* buildAxes();
  QWidget* buildRuns();
  // The design's two rows of the form: the design, then its count (labelled with what it
  // counts) and seed.
  void buildDesign(QWidget* parent, QFormLayout* form);
  // Enables the editors the design uses: a Sobol or Morris design samples the axes' ranges, so
  // it takes no count and one sea state.
  void followDesign();

  struct TAxisEditors {
    QComboBox* Field = nullptr;
    QComboBox* Spacing = nullptr;
    QLineEdit* From = nullptr;
    QLineEdit* To = nullptr;
    QLineEdit* Count = nullptr;
    QLineEdit* List = nullptr;
  };

  std::vector<std::string> FBaseLines;
  double FStepsPerSecond = 10;

  QWidget* FVary = nullptr;
  QWidget* FDesignRow = nullptr;
  QWidget* FDesignLabel = nullptr;
  QWidget* FDesignCountRow = nullptr;
  QLabel* FBaseLabel = nullptr;
  QPushButton* FTake = nullptr;
  std::array<TAxisEditors, kMaxStudyWindowAxes> FAxes;
  QSpinBox* FSeaStates = nullptr;
  QComboBox* FDesign = nullptr;
  QLineEdit* FDesignRuns = nullptr;
  QLabel* FDesignRunsLabel = nullptr;  // what the number counts: runs, base samples or trajectories
  QLineEdit* FDesignSeed = nullptr;
  QLineEdit* FRunSeconds = nullptr;
  QLineEdit* FMeasureFrom = nullptr;
  QLineEdit* FMeasureTo = nullptr;
  QLineEdit* FBand = nullptr;
  QCheckBox* FStepOn = nullptr;
  QLineEdit* FStepAt = nullptr;
  QLineEdit* FStepTo = nullptr;
};
