#pragma once
// The recorded quantities of a sample, one row each: the one place that says what a sample
// holds. The CSV header and rows, the recorder of a run, the chart's traces and the panel
// labels coloured like their trace all read these rows, so a new quantity is a member of TDS
// and one row here (with its tests).

#include <array>
#include <cstddef>
#include <string_view>

#include "colors.h"
#include "extended.h"
#include "samples.h"

// The chart's two vertical scales.
enum class TChartScale {
  Angle,   // -90..90 degrees, 0 at mid-height (YOfAngle)
  Course,  // 0..180 degrees from the bottom edge (YOfCourse)
};

struct TSampleColumn {
  std::string_view Name;  // "VaneRot": the column's word in the CSV header
  Extended TDS::*Member;
  TColor Color;  // the trace, and the label of the panel field below
  TChartScale Scale;
  std::string_view Unit;        // as a plot's axis shows it (UTF-8)
  std::string_view PanelField;  // the numeric field of the panel that shows the quantity
  size_t CsvPosition;           // the column's place among a CSV row's values, counted from 0
};

inline constexpr std::string_view kDegrees = "\u00B0";

// In drawing order: a later trace lies on top of an earlier one.
//
// A CSV row keeps the order the files have always had, VaneRot, ServoRot, RudderRot, Course,
// Heel, which is not the drawing order: so every row says its own CSV position rather than
// the table being kept in two orders. A new quantity takes the next free position, at the end
// of a row, so that the columns of the others keep their places.
inline constexpr std::array<TSampleColumn, 5> kSampleColumns{{
    {"Course", &TDS::Course, clNavy, TChartScale::Course, kDegrees, "EdCourse", 3},
    {"VaneRot", &TDS::VaneRot, clRed, TChartScale::Angle, kDegrees, "EdVRot", 0},
    {"ServoRot", &TDS::ServoRot, clGreen, TChartScale::Angle, kDegrees, "EdSRot", 1},
    {"Heel", &TDS::Heel, clFuchsia, TChartScale::Angle, kDegrees, "EdHeel", 4},
    {"RudderRot", &TDS::RudderRot, clBlue, TChartScale::Angle, kDegrees, "EdRrot", 2},
}};

inline constexpr size_t kSampleColumnCount = kSampleColumns.size();

// The rows in CSV order: element i is the row whose CsvPosition is i.
inline constexpr std::array<const TSampleColumn*, kSampleColumnCount> kSampleColumnsInCsvOrder = [] {
  std::array<const TSampleColumn*, kSampleColumnCount> order{};
  for (const TSampleColumn& column : kSampleColumns) {
    // Evaluated when compiling: a bad position fails the build, so no CSV can lose a column.
    if (column.CsvPosition >= kSampleColumnCount || order[column.CsvPosition] != nullptr) {
      throw "a CsvPosition out of range or taken twice";
    }
    order[column.CsvPosition] = &column;
  }
  return order;
}();
