#pragma once
// The results side of the Parameter study window: the metric chosen, the plot of the study and
// the overlay of runs' traces side by side, the sortable table of the rows under them, and the
// buttons that apply a run to the panel or save the results. It holds the rows (a
// StudyResultsModel) and shows what the window's painters draw; what a click or a button does is
// the window's. A mode with other pictures (tune, sensitivity) gives the views painters of its
// own.

#include <QList>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableView;
class QTableWidget;
class StudyPlotView;
class StudyResultsModel;
class StudySortProxy;

class StudyResultsPane : public QWidget {
  Q_OBJECT
 public:
  explicit StudyResultsPane(QWidget* parent = nullptr);

  StudyResultsModel& results() { return *FResults; }
  const StudyResultsModel& results() const { return *FResults; }
  QTableView* table() const { return FTable; }
  StudyPlotView* plotView() const { return FPlot; }
  StudyPlotView* overlayView() const { return FOverlay; }

  // The metric the plot draws, by its name in the metric table.
  QString metricName() const;
  // Whether the overlay draws each trace as its difference to the base run.
  bool tracesAsDifference() const;
  void setTraceNote(const QString& text);

  // The run of the row selected in the table (in whatever order it is sorted).
  std::optional<quint64> selectedRun() const;
  void selectRun(quint64 run);

  // Another row came in (the first one sizes the columns to their texts); the study ended.
  void rowAdded();
  void studyEnded();
  // Apply needs a selected run, the pictures and the CSV rows, the study file a study.
  void setButtons(bool rows, bool studyFile);
  // "Save as study file…" or, in the Tune mode, "Save as tune file…".
  void setSaveFileText(const QString& text);
  // The size chosen for the PNG export; 0 for a side drawn as shown.
  QSize pngSize() const;
  // What made the rows shown (the program, the study file's hash), in a line under the buttons;
  // `whole` is every entry of the provenance, for its tooltip. Empty before the first study.
  void setProvenance(const QString& line, const QString& whole);
  QString provenance() const;
  // The pane's controls as they are seen: the metric and the traces' switch above the plots,
  // the table, the buttons and sizes under it, left to right.
  QList<QWidget*> tabOrder() const;

  // The table of a sensitivity analysis, above the runs' table: a heading that says what it is
  // computed from, then its cells (the first row the header); hidden by hideIndices().
  void showIndices(const QString& heading, const std::vector<std::vector<std::string>>& cells);
  void hideIndices();
  QTableWidget* indexTable() const { return FIndices; }

 signals:
  void selectionChanged();
  void metricChanged();
  void applyRequested();
  void saveCsvRequested();
  void saveSvgRequested();
  void savePngRequested();
  void saveStudyRequested();

 private:
  StudyResultsModel* FResults = nullptr;
  StudySortProxy* FSorted = nullptr;
  QComboBox* FMetric = nullptr;
  QLabel* FTraceNote = nullptr;  // names the base run
  QCheckBox* FDifference = nullptr;
  StudyPlotView* FPlot = nullptr;
  StudyPlotView* FOverlay = nullptr;
  QTableView* FTable = nullptr;
  QSplitter* FVertical = nullptr;  // the plots, the table of indices, the runs' table
  QWidget* FIndicesBox = nullptr;
  QLabel* FIndicesHeading = nullptr;
  QTableWidget* FIndices = nullptr;
  QPushButton* FApply = nullptr;
  QPushButton* FSaveCsv = nullptr;
  QPushButton* FSaveSvg = nullptr;
  QPushButton* FSavePng = nullptr;
  QPushButton* FSaveStudy = nullptr;
  QSpinBox* FPngWidth = nullptr;
  QSpinBox* FPngHeight = nullptr;
  QLabel* FProvenance = nullptr;
};
