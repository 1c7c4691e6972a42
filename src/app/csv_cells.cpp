/*
 * Splits one CSV record into unquoted fields in a single pass; the flag quoted decides whether a
 * comma is data or ends a cell.
 */
#include "csv_cells.h"

#include <string>

QStringList CsvCells(std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  QStringList cells;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      // A doubled quote inside quotes stands for one: "a""b" gives a"b.
      if (c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells << QString::fromStdString(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last field, so even an empty record gives one empty cell.
  cells << QString::fromStdString(field);
  return cells;
}
