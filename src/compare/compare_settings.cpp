/*
 * Reads the tolerance and the column list, working on local values and assigning the caller's only
 * once the whole text is accepted. Columns are handed out as pointers to the entries FindColumn
 * meets in kSampleColumns, so comparing pointers is enough to notice a repeated name.
 */
#include "compare_settings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quoted_text.h"
#include "samples_csv.h"

namespace {

const TSampleColumn* FindColumn(std::string_view name) {
  for (const TSampleColumn& column : kSampleColumns) {
    if (column.Name == name) return &column;
  }
  return nullptr;
}

// "VaneRot, ServoRot, RudderRot, Course, Heel": the names a user may choose, as the files hold them.
std::string KnownColumns() {
  std::string names;
  for (const TSampleColumn* column : kSampleColumnsInCsvOrder) {
    if (!names.empty()) names += ", ";
    names += column->Name;
  }
  return names;
}

}  // namespace

bool ParseTolerance(std::string_view text, Extended& tolerance, std::string& error) {
  Extended value = 0;
  // A NaN would pass the test for values below 0, as comparisons with it are false, so isfinite
  // has to refuse it.
  if (!ParseSamplesCsvValue(text, value) || !std::isfinite(value) || value < 0) {
    error = "bad tolerance " + Quoted(text) + " (a finite number from 0 up)";
    return false;
  }
  tolerance = value;
  return true;
}

bool ParseColumnList(std::string_view text, std::vector<const TSampleColumn*>& columns, std::string& error) {
  std::vector<const TSampleColumn*> chosen;
  while (true) {
    // For "Course,Heel" comma is 6, the name is "Course" and "Heel" is left for the next round,
    // where comma is npos and substr takes all the rest. After "Course," an empty text is left,
    // which still gets its round and is refused as an empty name.
    const size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    const TSampleColumn* column = FindColumn(name);
    if (name.empty()) {
      error = "an empty column name in the list (the columns are " + KnownColumns() + ")";
      return false;
    }
    if (column == nullptr) {
      error = "unknown column " + Quoted(name) + " (the columns are " + KnownColumns() + ")";
      return false;
    }
    if (std::find(chosen.begin(), chosen.end(), column) != chosen.end()) {
      error = "the column " + std::string(name) + " is named twice";
      return false;
    }
    chosen.push_back(column);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  columns = std::move(chosen);
  return true;
}
