/*
 * Writes the header and the rows of a study's CSV, and reads or merges whole texts by drawing rows
 * from TStudyCsvReader until it returns something other than Row. Header and rows both walk the
 * axes or their values first and then MetricTable, which is what keeps the columns aligned. The
 * functions that read or merge leave their output empty when they fail.
 */
#include "study_csv.h"

#include "number_text.h"
#include "study_merge.h"

std::string RunStatus(const std::optional<std::string>& firstFault, bool diverged) {
  if (firstFault) return std::string(kStatusFaultPrefix) + *firstFault;
  return std::string(diverged ? kStatusDiverged : kStatusOk);
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, fields[i]);
  }
  out += '\n';
  return out;
}

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside a quoted field is written twice, so a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

TProvenance StudyCsvProvenance(std::string_view studyText, uint64_t shard, uint64_t shards) {
  TProvenance made = TProvenance::Of("study", studyText);
  made.Set("shard", std::to_string(shard) + "/" + std::to_string(shards));
  return made;
}

std::string StudyCsvHeader(const std::vector<TAxis>& axes) {
  std::string out = "run";
  for (const TAxis& axis : axes) {
    out += ',';
    AppendCsvField(out, axis.Name);
  }
  out += ",status";
  for (const TMetricSpec& metric : MetricTable()) {
    out += ',';
    // Metric names are written as they stand, so a name in the table must need no quoting.
    out += metric.Name;
  }
  out += '\n';
  return out;
}

std::string StudyCsvRow(const TStudyResult& result) {
  return StudyCsvRow(result.Index, result.Values, result.Status, result.Metrics);
}

// The values must be one for each axis, in the order of the header. Nothing here compares the two,
// and a missing value would move the status and the metrics one column to the left.
std::string StudyCsvRow(uint64_t index, const std::vector<std::string>& values, std::string_view status,
                        const TMetricValues& metrics) {
  std::string out = std::to_string(index);
  for (const std::string& value : values) {
    out += ',';
    AppendCsvField(out, value);
  }
  out += ',';
  AppendCsvField(out, status);
  for (const TMetricSpec& metric : MetricTable()) {
    out += ',';
    out += MetricText(metrics, metric);
  }
  out += '\n';
  return out;
}

bool ReadStudyCsv(std::string_view text, const TRunPlan& plan, TStudyCsvRows& result, std::string& error) {
  result = TStudyCsvRows{};
  TStudyCsvReader reader(plan);
  reader.OpenText(text);
  // Rows are gathered apart and handed over only when the whole text has been read, so an error on
  // a late line does not leave the earlier rows in the result.
  TStudyCsvRows read;
  TStudyCsvReader::TStep step;
  while ((step = reader.Next()) == TStudyCsvReader::Row) read.Rows.push_back(reader.Current());
  if (step == TStudyCsvReader::Error) {
    error = reader.ErrorText();
    return false;
  }
  read.DroppedIncompleteLine = reader.DroppedIncompleteLine();
  result = std::move(read);
  return true;
}

bool ReadStudyResults(std::string_view text, const TRunPlan& plan, std::vector<TStudyResult>& results,
                      std::string& error) {
  results.clear();
  TStudyCsvReader reader(plan);
  reader.OpenText(text);
  TStudyCsvReader::TStep step;
  while ((step = reader.Next()) == TStudyCsvReader::Row) results.push_back(reader.CurrentResult());
  if (step == TStudyCsvReader::Error) {
    // The rows before the bad line are given up too: the caller gets all of the results or none.
    results.clear();
    error = reader.ErrorText();
    return false;
  }
  return true;
}

bool MergeStudyCsv(const TRunPlan& plan, const std::vector<TStudyCsvPart>& parts, std::string& out,
                   std::string& error) {
  out.clear();
  std::vector<TMergePart> held;
  for (const TStudyCsvPart& part : parts) held.push_back({part.Name, "", part.Text});
  std::optional<TStudyCsvProblem> problem = CheckStudyParts(plan, held);
  std::string merged = StudyCsvHeader(plan.Axes());
  // Rows are joined only once the check of all parts has found no problem. Each is appended with
  // the bytes it was read with, not written anew from its values.
  if (!problem) {
    problem = MergeStudyParts(plan, held, [&](const TStudyCsvReader& from) { merged += from.Current().Text; });
  }
  if (problem) {
    error = problem->Text;
    return false;
  }
  // Set only here, so a merge that fails midway leaves the output empty.
  out = std::move(merged);
  return true;
}
