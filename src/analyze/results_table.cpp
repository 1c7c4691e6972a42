/*
 * Turns the results of a study's runs into one dense table, runs by metrics, either from CSV text
 * checked against the plan or from results already in memory. The CSV reader sorts the header's
 * columns into run, axis, status and metric, sizes the table from the plan and then fills it row
 * by row, in whatever order the rows come. It works on a local table and moves it to the caller
 * only once every run has been seen. Both ways mark a missing number as NaN and flag the metrics
 * that got at least one finite number.
 */
#include "results_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "number_text.h"
#include "script_words.h"
#include "metric_table.h"
#include "study_csv.h"

namespace {

constexpr std::string_view kRunColumn = "run";
constexpr std::string_view kStatusColumn = "status";

enum class TColumn { Run, Axis, Status, Metric };

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// A record's fields without the "\r" that a file with Windows line ends leaves on its last one.
TCsvRecord NextFields(std::string_view text, size_t& pos, std::vector<std::string>& fields, int& lines) {
  const TCsvRecord record = ReadCsvRecord(text, pos, fields, lines);
  // One character of the last field goes, so "ok\r" compares equal to "ok" and a lone "\r" counts
  // as an empty field.
  if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
  return record;
}

// A metric's field: a finite decimal number as any program writes it ("1.5", "-2e-3", "7").
bool ReadNumber(const std::string& text, double& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars takes a leading minus but no plus, so "+1.5" is read from its "1".
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  // The whole field must be consumed, so "1.5 m" fails at the space. The finite test turns away
  // "inf" and "nan", which from_chars accepts.
  return ec == std::errc() && stop == end && std::isfinite(value);
}

// A fault needs a message: the prefix alone is no status.
bool IsStatus(const std::string& status) {
  return status == kStatusOk || status == kStatusDiverged ||
         (status.size() > kStatusFaultPrefix.size() && status.starts_with(kStatusFaultPrefix));
}

}  // namespace

bool ReadResultsTable(std::string_view whole, const TRunPlan& plan, TResultsTable& table, std::string& error) {
  // Cleared before anything can fail, so the caller never keeps rows of an earlier read after an
  // error.
  table = TResultsTable{};
  TResultsTable read;
  // Left in place, the mark would be part of the first column's name, and "run" would not be
  // recognised there.
  if (whole.starts_with("\xEF\xBB\xBF")) whole.remove_prefix(3);  // a byte-order mark a spreadsheet writes
  // Another program may leave the last line without its line end; a study's own CSV (with its
  // status column) ends so only when it stopped while writing that line, which is refused below.
  const bool lastLineEnded = whole.empty() || whole.back() == '\n';
  // Declared out here because `text` may view into it until the function returns.
  std::string ended;
  if (!lastLineEnded) ended = std::string(whole) + '\n';
  const std::string_view text = lastLineEnded ? whole : std::string_view(ended);
  size_t pos = 0;
  int line = 1;
  std::vector<std::string> fields;
  // Line breaks inside quoted fields. They are added to `line`, so that messages name the line on
  // which a record starts.
  int breaks = 0;
  if (text.empty()) {
    error = "the file is empty: no header, no runs";
    return false;
  }
  const TCsvRecord header = NextFields(text, pos, fields, breaks);
  if (header != TCsvRecord::Complete) {
    error = LineError(1, header == TCsvRecord::Malformed
                             ? "a double quote inside a field that is not quoted, or after a quoted one"
                             : "a quoted field that does not end");
    return false;
  }
  // The header: what each column is.
  std::vector<TColumn> columns;
  // Both have one entry per column, parallel to `columns`. An entry has a meaning only for a
  // column of its kind and is a filler 0 elsewhere.
  std::vector<size_t> axisOf, metricOf;
  bool haveRun = false;
  for (size_t c = 0; c < fields.size(); ++c) {
    const std::string& name = fields[c];
    // Refusing repeated names also guarantees that there is at most one run column and one status
    // column.
    for (size_t other = 0; other < c; ++other) {
      if (fields[other] == name) {
        error = LineError(1, "two columns are named " + Quoted(name));
        return false;
      }
    }
    axisOf.push_back(0);
    metricOf.push_back(0);
    if (name == kRunColumn) {
      columns.push_back(TColumn::Run);
      haveRun = true;
    } else if (name == kStatusColumn) {
      columns.push_back(TColumn::Status);
    } else {
      // "run" and "status" were tested first, so a column with either name is never matched with
      // an axis.
      size_t axis = 0;
      while (axis < plan.Axes().size() && plan.Axes()[axis].Name != name) ++axis;
      if (axis < plan.Axes().size()) {
        columns.push_back(TColumn::Axis);
        axisOf.back() = axis;
      } else {
        if (name.empty()) {
          error = LineError(1, "column " + std::to_string(c + 1) + " has no name");
          return false;
        }
        columns.push_back(TColumn::Metric);
        // Taken before the push, so the first metric column gets index 0.
        metricOf.back() = read.Metrics.size();
        read.Metrics.push_back(name);
      }
    }
  }
  const bool haveAxes = std::find(columns.begin(), columns.end(), TColumn::Axis) != columns.end();
  if (!haveRun) {
    error = LineError(1, "no \"run\" column: the header must name the study's run numbers \"run\"");
    return false;
  }
  line += 1 + breaks;
  const uint64_t runs = plan.Count();
  const size_t metrics = read.Metrics.size();
  read.HasNumbers.assign(metrics, false);
  read.Failed.assign(runs, false);
  // All NaN until a field fills its place: with 3 metrics, metric 1 of run 2 is at 2 * 3 + 1 = 7.
  read.Values.assign(runs * metrics, std::numeric_limits<double>::quiet_NaN());
  // The line each run was found in. Lines count from 1, so 0 means not found yet; the duplicate
  // check and the final search for missing runs both use this.
  std::vector<int> lineOf(runs, 0);
  std::vector<std::string> values;
  while (pos < text.size()) {
    const int row = line;
    breaks = 0;
    const TCsvRecord record = NextFields(text, pos, fields, breaks);
    line += 1 + breaks;
    if (record == TCsvRecord::Malformed) {
      error = LineError(row, "a double quote inside a field that is not quoted, or after a quoted one");
      return false;
    }
    if (record == TCsvRecord::Incomplete) {
      error = LineError(row, "a quoted field that does not end");
      return false;
    }
    // A number cut short can still be a number, as 1.25 cut to 1.2, so such a row cannot be
    // accepted on its looks. Tested before the field count, so that a cut row gets this message
    // and not one about its fields.
    if (!lastLineEnded && pos == text.size() && std::find(columns.begin(), columns.end(), TColumn::Status) != columns.end()) {
      error = LineError(row, "the last line has no line end: the study stopped while writing it (finish it with --resume)");
      return false;
    }
    if (fields.size() != columns.size()) {
      error = LineError(row, std::to_string(columns.size()) + " fields expected, found " + std::to_string(fields.size()));
      return false;
    }
    // The run number gets a pass of its own: the columns may stand in any order, and fields to the
    // left of it need it too.
    uint64_t run = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (columns[c] != TColumn::Run) continue;
      if (fields[c].empty()) {
        error = LineError(row, "no run number");
        return false;
      }
      if (!ReadWholeNumber(fields[c], UINT64_MAX, run)) {
        error = LineError(row, "bad run number " + Quoted(fields[c]));
        return false;
      }
      // Keeps `run` within `lineOf`, `Failed` and `Values`, which have one row per planned run.
      if (run >= runs) {
        error = LineError(row, "run " + fields[c] + " is not in this study, which has " + std::to_string(runs) + " runs");
        return false;
      }
      if (lineOf[run] != 0) {
        error = LineError(row, "run " + fields[c] + " is in line " + std::to_string(lineOf[run]) + " too");
        return false;
      }
      lineOf[run] = row;
    }
    if (haveAxes) plan.ValuesInto(run, values);
    for (size_t c = 0; c < columns.size(); ++c) {
      const std::string& field = fields[c];
      switch (columns[c]) {
        case TColumn::Run: break;
        case TColumn::Axis:
          // Compared as text, so "0.50" does not match a plan that has "0.5".
          if (field != values[axisOf[c]]) {
            error = LineError(row, "run " + std::to_string(run) + " has " + plan.Axes()[axisOf[c]].Name + "=" +
                                       field + " where this study has " + values[axisOf[c]]);
            return false;
          }
          break;
        case TColumn::Status:
          if (!IsStatus(field)) {
            error = LineError(row, "bad status " + Quoted(field) + " (ok, diverged or fault: MESSAGE)");
            return false;
          }
          // Without a status column the flags keep their initial false and no run counts as
          // failed.
          read.Failed[run] = field != kStatusOk;
          break;
        case TColumn::Metric: {
          // An empty field is no error: its NaN stays and the column's flag is not set.
          if (field.empty()) break;
          double value = 0;
          if (!ReadNumber(field, value)) {
            error = LineError(row, Quoted(field) + " in column " + read.Metrics[metricOf[c]] + " is not a number");
            return false;
          }
          read.Values[run * metrics + metricOf[c]] = value;
          read.HasNumbers[metricOf[c]] = true;
          break;
        }
      }
    }
  }
  // Repeated runs were refused above, so a non-zero entry for each run means exactly one row for
  // each.
  for (uint64_t run = 0; run < runs; ++run) {
    if (lineOf[run] == 0) {
      error = "run " + std::to_string(run) + " of the study's " + std::to_string(runs) +
              " is in no line (a study stopped before its end is finished with --resume)";
      return false;
    }
  }
  table = std::move(read);
  return true;
}

TResultsTable ResultsTableOf(const TRunPlan& plan, std::span<const TStudyResult> results) {
  TResultsTable table;
  const std::span<const TMetricSpec> metrics = MetricTable();
  for (const TMetricSpec& metric : metrics) table.Metrics.emplace_back(metric.Name);
  const uint64_t runs = plan.Count();
  table.HasNumbers.assign(metrics.size(), false);
  // True at first, unlike in the CSV reader, because a run may lack a result here and must then
  // count as failed.
  table.Failed.assign(runs, true);
  table.Values.assign(runs * metrics.size(), std::numeric_limits<double>::quiet_NaN());
  for (const TStudyResult& result : results) {
    // An index beyond the plan would write outside the arrays.
    if (result.Index >= runs) continue;
    table.Failed[result.Index] = result.Status != kStatusOk;
    for (size_t m = 0; m < metrics.size(); ++m) {
      const std::optional<double> value = MetricNumber(result.Metrics, metrics[m]);
      // Missing and non-finite metrics both stay NaN, so users of the table need one test for "no
      // value".
      if (!value || !std::isfinite(*value)) continue;
      table.Values[result.Index * metrics.size() + m] = *value;
      table.HasNumbers[m] = true;
    }
  }
  return table;
}
