/*
 * Builds the report in one string, the alignment line first and then the columns as they stand in
 * the comparison. AppendTime writes its own leading blank, so its callers add none.
 */
#include "compare_report.h"

#include <optional>
#include <string_view>

#include "samples_csv.h"

namespace {

void AppendTime(std::string& out, std::string_view key, const std::optional<Extended>& time) {
  out += ' ';
  out += key;
  out += '=';
  // Tests that a time is present, not its value: a difference at time 0 is written as 0, not as
  // "none".
  if (time) {
    AppendExtended(out, *time);
  } else {
    out += "none";
  }
}

}  // namespace

std::string ComparisonReport(const TRunComparison& comparison) {
  const TTimeAlignment& time = comparison.Time;
  std::string out(kTimeColumn);
  out += " matched=" + std::to_string(time.Matched);
  out += " only_a=" + std::to_string(time.OnlyA);
  out += " only_b=" + std::to_string(time.OnlyB);
  AppendTime(out, "first_unmatched", time.FirstUnmatched);
  out += '\n';
  for (const TColumnDifference& column : comparison.Columns) {
    out += column.Column->Name;
    out += " max_diff=";
    AppendExtended(out, column.MaxDiff);
    AppendTime(out, "first_exceed", column.FirstExceed);
    out += '\n';
  }
  return out;
}
