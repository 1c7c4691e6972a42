/*
 * Builds the table of trace columns at compile time, finds an entry by name, and uses the entry's
 * SampleColumn, an array index or a negative marker, to read its value from a sample.
 */
#include "study_result.h"

#include <algorithm>

namespace {

// The index of Course in the column table; reaching the throw during constant evaluation stops the
// build.
constexpr size_t kCourse = [] {
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    if (kSampleColumns[i].Member == &TDS::Course) return i;
  }
  throw "no Course column";
}();

// Sample column i lands at entry i + 2 yet keeps i in SampleColumn, so column 0 is entry 2.
constexpr std::array<TTraceColumn, kSampleColumnCount + 2> kTraceColumns = [] {
  std::array<TTraceColumn, kSampleColumnCount + 2> columns{};
  columns[0] = {"e", "course error e", kDegrees, kCourseErrorColumn};
  columns[1] = {"SetCourse", "set course s", kDegrees, kSetCourseColumn};
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    columns[i + 2] = {kSampleColumns[i].Name, kSampleColumns[i].Name, kSampleColumns[i].Unit, static_cast<int>(i)};
  }
  return columns;
}();

}  // namespace

std::span<const TTraceColumn> TraceColumns() { return kTraceColumns; }

const TTraceColumn* FindTraceColumn(std::string_view name) {
  const auto found =
      std::find_if(kTraceColumns.begin(), kTraceColumns.end(), [&](const TTraceColumn& c) { return c.Name == name; });
  return found == kTraceColumns.end() ? nullptr : &*found;
}

double TraceValue(const TTraceSample& sample, const TTraceColumn& column) {
  switch (column.SampleColumn) {
    case kCourseErrorColumn:
      // Subtracted in extended precision from the sample's doubles, rounded once.
      return static_cast<double>(static_cast<long double>(sample.Columns[kCourse]) - sample.SetCourse);
    case kSetCourseColumn: return sample.SetCourse;
    default: return sample.Columns[static_cast<size_t>(column.SampleColumn)];
  }
}
