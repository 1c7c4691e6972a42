#pragma once
// The rows of a study as a table model: one column per field of the study CSV (run, the axes,
// status, the metrics), one row per finished run in run order, each cell the text the CSV holds.
// A metric's cell (and an objective's) shows it as the program reports figures (ReportNumber,
// six digits); a count, an axis value and the CSV keep their exact texts. A cell's hint names
// the run and its values. StudySortProxy sorts numbers as numbers (empty
// cells and words after every number), so a click on a metric's header ranks the runs by it.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "study_result.h"

class StudyResultsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit StudyResultsModel(QObject* parent = nullptr);

  // A new study: its CSV header (with its "\n"), no rows; `axes` is the number of axis columns,
  // which start at column `firstAxis` (a tune's CSV has its generation before them).
  void reset(const QByteArray& header, int axes, int firstAxis = 1);
  // The next run's result, without its samples; its row is the CSV row written from it.
  void addResult(const TStudyResult& result);
  // The next row as the CSV's text (with its "\n"), for results that are no study run's (a
  // tune's points): it has no study result.
  void addRow(quint64 index, const QByteArray& row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The study CSV of the rows so far: the header, then every row, the bytes the CLI writes.
  QByteArray csv() const;
  // The results so far, in run order: what the plot draws.
  std::span<const TStudyResult> studyResults() const { return FResults; }
  // The run of a row (in this model's order), and the row of a run.
  quint64 runOfRow(int row) const { return FRows[static_cast<size_t>(row)].Index; }
  std::optional<int> rowOfRun(quint64 run) const;
  // The typed axis values of a row, in axis order.
  QStringList axisValues(int row) const;
  QString axisName(int axis) const { return FColumns.value(1 + axis); }
  int axisCount() const { return FAxes; }
  // Column of a metric by its name, -1 when there is none.
  int columnOf(const QString& name) const { return static_cast<int>(FColumns.indexOf(name)); }
  // The run's hint: its number, its axis values and status, then the metric of `column` (a
  // column beyond the status), one a line.
  QString runSummary(int row, int column = -1) const;

 private:
  struct TRow {
    quint64 Index = 0;
    QStringList Cells;
    // Each cell read as a number once, when the row comes: sorting asks for them many times.
    std::vector<std::optional<double>> Numbers;
    QByteArray Csv;
  };
  // The text a cell shows: its CSV text, or a real figure's number at the report's precision.
  QString shownCell(const TRow& row, int column) const;
  static std::optional<double> NumberAt(const TRow& row, int column) {
    return column >= 0 && static_cast<size_t>(column) < row.Numbers.size() ? row.Numbers[static_cast<size_t>(column)]
                                                                           : std::nullopt;
  }

  QByteArray FHeader;
  QStringList FColumns;
  int FAxes = 0;
  int FFirstAxis = 1;
  std::vector<bool> FRounded;  // per column: a real figure, shown at the report's precision
  std::vector<TRow> FRows;
  std::vector<TStudyResult> FResults;  // one per row
};

class StudySortProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
