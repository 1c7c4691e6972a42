#pragma once
// A study run's result as data: what its CSV row shows (the run's number, the texts it typed,
// its status, its metrics) and, for a run whose trace was asked for, the samples it recorded.
// The CSV row is written from it (StudyCsvRow), and the plots and the study window read it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "metric_table.h"
#include "sample_columns.h"

// One recorded sample of a traced run, in doubles: what a plot of it draws.
struct TTraceSample {
  double Time = 0;                                   // seconds of simulated time
  double SetCourse = 0;                              // the set course that the step which recorded the sample read
  std::array<double, kSampleColumnCount> Columns{};  // in kSampleColumns order
};

struct TStudyResult {
  uint64_t Index = 0;               // the run's number in its plan
  std::vector<std::string> Values;  // the texts typed, one per axis in axis order
  std::string Status;               // "ok", "diverged" or "fault: FIRST MESSAGE"
  TMetricValues Metrics;
  // The samples since the run's last time reset (the metrics' window starts anew there too),
  // for a run whose trace was asked for; empty for the others, so their memory stays flat.
  std::vector<TTraceSample> Trace;
};

// What a trace shows of each sample: the course error e = Course - s (the default), the set
// course s, or one of the sample columns by its name in the column table.
struct TTraceColumn {
  std::string_view Name;     // "e", "SetCourse", "Course", "VaneRot" ...: as the command line names it
  std::string_view Caption;  // "course error e": as an axis title shows it
  std::string_view Unit;     // UTF-8, as the column table has it
  int SampleColumn;          // the index in kSampleColumns, or one of the two below
};
inline constexpr int kCourseErrorColumn = -1;
inline constexpr int kSetCourseColumn = -2;

// e, SetCourse, then the sample columns in the column table's order.
std::span<const TTraceColumn> TraceColumns();
// The column named `name`; nullptr when there is none.
const TTraceColumn* FindTraceColumn(std::string_view name);
// The column's value at one sample.
double TraceValue(const TTraceSample& sample, const TTraceColumn& column);
