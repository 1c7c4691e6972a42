#pragma once
// The design of the study window's study: a grid of the axes' values, or a design for a
// sensitivity analysis over the axes' ranges: Sobol indices (base samples, a power of two, and a
// seed) or Morris screening (trajectories and a seed). With a design the axes' counts are not
// used, and the results pane shows the analysis once the runs are done.

#include <QGroupBox>

#include "study_builder.h"

class QComboBox;
class QLabel;
class QSpinBox;

class StudyDesignBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit StudyDesignBox(QWidget* parent = nullptr);

  TDesignSetting setting() const;
  bool isGrid() const { return setting().Kind == TStudyDesign::Grid; }

 signals:
  void changed();

 private:
  void follow();

  QComboBox* FKind = nullptr;
  QComboBox* FSamples = nullptr;  // Sobol: the powers of two
  QSpinBox* FTrajectories = nullptr;
  QSpinBox* FSeed = nullptr;
  QLabel* FRunsLabel = nullptr;
};
