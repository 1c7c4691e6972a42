/*
 * Keeps each finished run as its CSV record, split into cells and parsed into numbers once, and
 * serves a table view from that. reset() sets the columns and must come before the rows, which
 * addResult or addRow then append in run order. Display rounds real figures, while sorting uses
 * the parsed numbers and the CSV export joins the kept bytes. The sort proxy relies on the user
 * role giving a double for a number and a string for the rest.
 */
#include "study_results_model.h"

#include "metric_table.h"
#include "number_text.h"
#include "study_csv.h"

namespace {

// A cell as a number: the CSV's numbers are plain C-locale texts; a typed axis value may hold a
// decimal comma ("0,26"), which the field reads as a point.
std::optional<double> NumberOf(const QString& text) {
  // An empty cell has no number, not a zero, so it sorts with the words.
  if (text.isEmpty()) return std::nullopt;
  QString plain = text;
  // "0,26" reads as 0.26; "1,234,5" turns into "1.234.5", fails to parse and stays a text.
  plain.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = plain.toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

QStringList Cells(std::string_view record) {
  QStringList cells;
  for (const std::string& field : StudyCsvFields(record)) cells << QString::fromStdString(field);
  return cells;
}

}  // namespace

StudyResultsModel::StudyResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Columns, counts and rows change between the begin and end calls, so a view never sees the new
// header with old rows.
void StudyResultsModel::reset(const QByteArray& header, int axes, int firstAxis) {
  beginResetModel();
  FFirstAxis = firstAxis;
  FHeader = header;
  FColumns = Cells(header.toStdString());
  FAxes = axes;
  // After the status: the metrics, then a tune's objectives and its 0/1 columns (which read the
  // same rounded). Only the counts among the metrics keep every digit.
  FRounded.assign(static_cast<size_t>(FColumns.size()), false);
  // With firstAxis 1 and two axes the status is column 3 and the metrics start at 4. A name
  // FindMetric does not know is rounded as well.
  for (int c = FFirstAxis + FAxes + 1; c < FColumns.size(); ++c) {
    const TMetricSpec* metric = FindMetric(FColumns[c].toStdString());
    FRounded[static_cast<size_t>(c)] = metric == nullptr || metric->Kind == TMetricKind::Real;
  }
  FRows.clear();
  FResults.clear();
  endResetModel();
}

// The CSV row is made first and the cells are split from it, so the table and the export cannot
// differ.
void StudyResultsModel::addResult(const TStudyResult& result) {
  const std::string row = StudyCsvRow(result);
  const int at = static_cast<int>(FRows.size());
  beginInsertRows(QModelIndex(), at, at);
  TRow& added = FRows.emplace_back();
  added.Index = result.Index;
  added.Cells = Cells(row);
  for (const QString& cell : added.Cells) added.Numbers.push_back(NumberOf(cell));
  added.Csv = QByteArray::fromStdString(row);
  // Copied field by field to leave the samples behind, which would otherwise stay in memory for
  // each run of the study.
  TStudyResult& kept = FResults.emplace_back();
  kept.Index = result.Index;
  kept.Values = result.Values;
  kept.Status = result.Status;
  kept.Metrics = result.Metrics;
  endInsertRows();
}

// Adds nothing to FResults, so studyResults() does not see rows that come this way.
void StudyResultsModel::addRow(quint64 index, const QByteArray& row) {
  const int at = static_cast<int>(FRows.size());
  beginInsertRows(QModelIndex(), at, at);
  TRow& added = FRows.emplace_back();
  added.Index = index;
  added.Cells = Cells(row.toStdString());
  for (const QString& cell : added.Cells) added.Numbers.push_back(NumberOf(cell));
  added.Csv = row;
  endInsertRows();
}

int StudyResultsModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int StudyResultsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant StudyResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TRow& row = FRows[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: return shownCell(row, index.column());
    case Qt::ToolTipRole: return runSummary(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return NumberAt(row, index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // The unrounded number, so two runs that look alike at six digits still sort by their true
    // order.
    case Qt::UserRole: {
      const std::optional<double> number = NumberAt(row, index.column());
      return number ? QVariant(*number) : QVariant(row.Cells.value(index.column()));
    }
    default: return {};
  }
}

// A rounded column's empty or wordy cell has no number and falls through to its own text.
QString StudyResultsModel::shownCell(const TRow& row, int column) const {
  const std::optional<double> number = NumberAt(row, column);
  if (number && column >= 0 && static_cast<size_t>(column) < FRounded.size() && FRounded[static_cast<size_t>(column)]) {
    return QString::fromStdString(ReportNumber(*number));
  }
  return row.Cells.value(column);
}

QVariant StudyResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return FColumns.value(section);
  return {};
}

QByteArray StudyResultsModel::csv() const {
  QByteArray out = FHeader;
  for (const TRow& row : FRows) out += row.Csv;
  return out;
}

std::optional<int> StudyResultsModel::rowOfRun(quint64 run) const {
  // Rows come in run order, from run 0 on.
  if (run < FRows.size() && FRows[static_cast<size_t>(run)].Index == run) return static_cast<int>(run);
  for (size_t r = 0; r < FRows.size(); ++r) {
    if (FRows[r].Index == run) return static_cast<int>(r);
  }
  return std::nullopt;
}

// The row must exist, as it is not checked here; the texts come back as typed, decimal comma
// included.
QStringList StudyResultsModel::axisValues(int row) const {
  return FRows[static_cast<size_t>(row)].Cells.mid(FFirstAxis, FAxes);
}

QString StudyResultsModel::runSummary(int row, int column) const {
  const TRow& r = FRows[static_cast<size_t>(row)];
  QStringList lines{tr("Run %1").arg(r.Index)};
  auto line = [&](int c) {
    const QString value = shownCell(r, c);
    lines << QStringLiteral("%1 = %2").arg(FColumns.value(c), value.isEmpty() ? tr("(none)") : value);
  };
  // The axes and the status, then the metric asked about.
  for (int c = FFirstAxis; c <= FFirstAxis + FAxes; ++c) line(c);
  if (column > FFirstAxis + FAxes && column < FColumns.size()) line(column);
  return lines.join(QLatin1Char('\n'));
}

// Ascending, 2 comes before 10, and both before an empty cell or a word. Two texts compare as
// texts. Descending turns the whole order round, words first.
bool StudySortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QVariant a = left.data(Qt::UserRole), b = right.data(Qt::UserRole);
  const bool an = a.typeId() == QMetaType::Double, bn = b.typeId() == QMetaType::Double;
  if (an && bn) return a.toDouble() < b.toDouble();
  if (an != bn) return an;  // numbers first
  return a.toString() < b.toString();
}
