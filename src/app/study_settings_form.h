#pragma once
// The study mode's settings, the left side of the Parameter study window: the base (the panel
// as it stood when taken), the axes varied, and the runs (sea states, run length, the metric
// window, an optional set-course step). It only gathers what the user set (settings()); the
// window writes the study file from it and runs it. Every change is announced by changed().

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "study_builder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class StudyDesignBox;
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

 signals:
  void changed();
  // "Take panel again" was pressed: the window, which knows the panel, takes it.
  void takePanelRequested();

 private:
  QWidget* buildBase();
  QWidget* buildAxes();
  QWidget* buildRuns();

  struct TAxisEditors {
    QComboBox* Field = nullptr;
    QComboBox* Spacing = nullptr;
    QLineEdit* From = nullptr;
    QLineEdit* To = nullptr;
    QLineEdit* Count = nullptr;
    QLineEdit* List = nullptr;
  };

  // Enables the editors the design uses: a design samples the axes' ranges, so it takes no
  // count, no list and one sea state.
  void followDesign();

  std::vector<std::string> FBaseLines;
  double FStepsPerSecond = 10;

  StudyDesignBox* FDesign = nullptr;

  QLabel* FBaseLabel = nullptr;
  std::array<TAxisEditors, kMaxStudyWindowAxes> FAxes;
  QSpinBox* FSeaStates = nullptr;
  QLineEdit* FRunSeconds = nullptr;
  QLineEdit* FMeasureFrom = nullptr;
  QLineEdit* FMeasureTo = nullptr;
  QLineEdit* FBand = nullptr;
  QCheckBox* FStepOn = nullptr;
  QLineEdit* FStepAt = nullptr;
  QLineEdit* FStepTo = nullptr;
};
