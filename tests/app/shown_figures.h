#pragma once
// What a results table shows against the CSV it holds: after the status column a real figure
// (a metric, an objective) reads as the program reports figures, everything else (the run, the
// typed values, the status, the counts) as the CSV has it.

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <string>
#include <vector>

#include "metric_table.h"
#include "number_text.h"
#include "study_csv.h"

// The first cell of `table` that does not show what it should of the CSV `rows` (a row's run or
// evaluation, its first cell, names its line); "" when every cell does. `rounded` counts the
// cells whose text is not their CSV text.
inline QString MisShownCell(const QAbstractItemModel& table, const QByteArray& rows, int& rounded) {
  rounded = 0;
  const QList<QByteArray> lines = rows.split('\n');
  const std::vector<std::string> header = StudyCsvFields(lines.value(0).toStdString());
  int status = -1;
  for (size_t c = 0; c < header.size(); ++c) {
    if (header[c] == "status") status = static_cast<int>(c);
  }
  if (status < 0) return QStringLiteral("no status column");
  for (int r = 0; r < table.rowCount(); ++r) {
    const int line = 1 + table.index(r, 0).data().toString().toInt();
    const std::vector<std::string> csv = StudyCsvFields(lines.value(line).toStdString());
    for (int c = 0; c < table.columnCount(); ++c) {
      const std::string& exact = csv.at(static_cast<size_t>(c));
      const TMetricSpec* metric = FindMetric(header.at(static_cast<size_t>(c)));
      const bool figure = c > status && !exact.empty() && (metric == nullptr || metric->Kind == TMetricKind::Real);
      const std::string wanted = figure ? ReportNumber(QString::fromStdString(exact).toDouble()) : exact;
      const std::string shown = table.index(r, c).data().toString().toStdString();
      if (shown != wanted) {
        return QStringLiteral("line %1, %2: shows %3 for %4").arg(line).arg(QString::fromStdString(header[c]),
                                                                          QString::fromStdString(shown),
                                                                          QString::fromStdString(exact));
      }
      if (shown != exact) ++rounded;
    }
  }
  return {};
}
