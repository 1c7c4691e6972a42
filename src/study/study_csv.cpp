#include "study_csv.h"

#include <algorithm>
#include <charconv>

#include "number_text.h"
#include "script_words.h"

namespace {

enum class TRecord { Complete, Incomplete, Malformed };

// One record from `pos`: its fields, and the position after its "\n". `lines` counts the line
// breaks it holds inside quotes.
TRecord NextRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields, int& lines) {
  fields.clear();
  while (true) {
    std::string field;
    if (pos < text.size() && text[pos] == '"') {
      ++pos;
      while (true) {
        if (pos == text.size()) return TRecord::Incomplete;
        const char c = text[pos];
        if (c == '"') {
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            field += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        if (c == '\n') ++lines;
        field += c;
        ++pos;
      }
      if (pos == text.size()) return TRecord::Incomplete;
      if (text[pos] != ',' && text[pos] != '\n') return TRecord::Malformed;
    } else {
      while (pos < text.size() && text[pos] != ',' && text[pos] != '\n') {
        if (text[pos] == '"') return TRecord::Malformed;
        field += text[pos++];
      }
      if (pos == text.size()) return TRecord::Incomplete;
    }
    fields.push_back(std::move(field));
    if (text[pos++] == '\n') return TRecord::Complete;
  }
}

bool IsCanonicalCount(const std::string& text, uint64_t max) {
  uint64_t value = 0;
  return ReadWholeNumber(text, max, value) && std::to_string(value) == text;
}

// "" or exactly what MetricText writes for some double.
bool IsMetricText(const std::string& text, const TMetricSpec& metric) {
  if (metric.Kind == TMetricKind::Count) {
    return IsCanonicalCount(text, metric.Count == &TMetricValues::Diverged ? 1 : UINT64_MAX);
  }
  if (text.empty()) return true;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan" too, and what it reads wholly must come back unchanged.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  return ShortestText(value) == text;
}

bool IsStatus(const std::string& status) {
  return status == kStatusOk || status == kStatusDiverged ||
         (status.size() > kStatusFaultPrefix.size() && status.starts_with(kStatusFaultPrefix));
}

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

std::string Joined(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, fields[i]);
  }
  out += '\n';
  return out;
}

// What is wrong with a complete record, or "" when it is a row of this study.
std::string CheckRow(const std::vector<std::string>& fields, const TRunPlan& plan, uint64_t& index,
                     std::vector<std::string>& expected) {
  const size_t axes = plan.Axes().size();
  const std::span<const TMetricSpec> metrics = MetricTable();
  const size_t count = 2 + axes + metrics.size();
  if (fields.size() != count) {
    return std::to_string(count) + " fields expected, found " + std::to_string(fields.size());
  }
  if (!IsCanonicalCount(fields[0], UINT64_MAX)) return "bad run number " + Quoted(fields[0]);
  ReadWholeNumber(fields[0], UINT64_MAX, index);
  if (index >= plan.Count()) {
    return "run " + fields[0] + " is not in this study, which has " + std::to_string(plan.Count()) + " runs";
  }
  plan.ValuesInto(index, expected);
  for (size_t a = 0; a < axes; ++a) {
    if (fields[1 + a] != expected[a]) {
      return "run " + fields[0] + " has " + plan.Axes()[a].Name + "=" + fields[1 + a] + " where this study has " +
             expected[a];
    }
  }
  if (!IsStatus(fields[1 + axes])) return "bad status " + Quoted(fields[1 + axes]);
  for (size_t m = 0; m < metrics.size(); ++m) {
    if (!IsMetricText(fields[2 + axes + m], metrics[m])) {
      return "bad value " + Quoted(fields[2 + axes + m]) + " for " + metrics[m].Name;
    }
  }
  return "";
}

}  // namespace

std::vector<std::string> StudyCsvFields(std::string_view record) {
  std::string text(record);
  if (text.empty() || text.back() != '\n') text += '\n';
  std::vector<std::string> fields;
  size_t pos = 0;
  int lines = 0;
  NextRecord(text, pos, fields, lines);
  return fields;
}

TCsvRecord ReadCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields, int& lines) {
  switch (NextRecord(text, pos, fields, lines)) {
    case TRecord::Complete: return TCsvRecord::Complete;
    case TRecord::Incomplete: return TCsvRecord::Incomplete;
    case TRecord::Malformed: return TCsvRecord::Malformed;
  }
  return TCsvRecord::Malformed;
}

std::string RunStatus(const std::optional<std::string>& firstFault, bool diverged) {
  if (firstFault) return std::string(kStatusFaultPrefix) + *firstFault;
  return std::string(diverged ? kStatusDiverged : kStatusOk);
}

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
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
    out += metric.Name;
  }
  out += '\n';
  return out;
}

std::string StudyCsvRow(const TStudyResult& result) {
  return StudyCsvRow(result.Index, result.Values, result.Status, result.Metrics);
}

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
  TStudyCsvRows read;
  const std::string header = StudyCsvHeader(plan.Axes());
  if (!text.starts_with(header)) {
    if (header.starts_with(text) && text.find('\n') == std::string_view::npos) {
      // Stopped before its header was out: nothing to keep.
      result.DroppedIncompleteLine = !text.empty();
      return true;
    }
    // The study's own header, shown whole: it is this program's text, not the file's.
    error = LineError(1, "not the header of this study, which is \"" + header.substr(0, header.size() - 1) + "\"");
    return false;
  }
  size_t pos = header.size();
  int line = 2;
  std::vector<std::string> fields;
  std::vector<std::string> expected;
  while (pos < text.size()) {
    const size_t start = pos;
    const int row_line = line;
    int breaks = 0;
    const TRecord record = NextRecord(text, pos, fields, breaks);
    if (record == TRecord::Incomplete) {
      read.DroppedIncompleteLine = true;
      break;
    }
    if (record == TRecord::Malformed) {
      error = LineError(row_line, "a double quote inside a field that is not quoted, or after a quoted one");
      return false;
    }
    line += 1 + breaks;
    uint64_t index = 0;
    const std::string what = CheckRow(fields, plan, index, expected);
    if (!what.empty()) {
      error = LineError(row_line, what);
      return false;
    }
    std::string raw(text.substr(start, pos - start));
    if (Joined(fields) != raw) {
      error = LineError(row_line, "the row is not written as a study writes it (quoting, line end)");
      return false;
    }
    read.Rows.push_back({index, row_line, std::move(raw)});
  }
  std::stable_sort(read.Rows.begin(), read.Rows.end(),
                   [](const TStudyCsvRow& a, const TStudyCsvRow& b) { return a.Index < b.Index; });
  // The sort is stable: of two rows of one run the earlier line comes first.
  for (size_t i = 1; i < read.Rows.size(); ++i) {
    const TStudyCsvRow& first = read.Rows[i - 1];
    const TStudyCsvRow& second = read.Rows[i];
    if (second.Index == first.Index) {
      error = LineError(second.Line, "run " + std::to_string(second.Index) + " is on line " +
                                         std::to_string(first.Line) + " already");
      return false;
    }
  }
  result = std::move(read);
  return true;
}

bool ReadStudyResults(std::string_view text, const TRunPlan& plan, std::vector<TStudyResult>& results,
                      std::string& error) {
  results.clear();
  TStudyCsvRows rows;
  if (!ReadStudyCsv(text, plan, rows, error)) return false;
  const size_t axes = plan.Axes().size();
  const std::span<const TMetricSpec> metrics = MetricTable();
  std::vector<std::string> fields;
  results.reserve(rows.Rows.size());
  for (const TStudyCsvRow& row : rows.Rows) {
    size_t pos = 0;
    int breaks = 0;
    NextRecord(row.Text, pos, fields, breaks);  // read once already: complete and checked
    TStudyResult& result = results.emplace_back();
    result.Index = row.Index;
    result.Values.assign(fields.begin() + 1, fields.begin() + 1 + static_cast<long>(axes));
    result.Status = fields[1 + axes];
    for (size_t m = 0; m < metrics.size(); ++m) {
      const std::string& field = fields[2 + axes + m];
      if (metrics[m].Kind == TMetricKind::Count) {
        ReadWholeNumber(field, UINT64_MAX, result.Metrics.*metrics[m].Count);
      } else if (!field.empty()) {
        double value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        result.Metrics.*metrics[m].Real = Extended(value);
      }
    }
  }
  return true;
}

bool MergeStudyCsv(const TRunPlan& plan, const std::vector<TStudyCsvPart>& parts, std::string& out,
                   std::string& error) {
  out.clear();
  std::vector<TStudyCsvRows> read(parts.size());
  for (size_t p = 0; p < parts.size(); ++p) {
    std::string what;
    if (!ReadStudyCsv(parts[p].Text, plan, read[p], what)) {
      error = parts[p].Name + ": " + what;
      return false;
    }
    if (read[p].DroppedIncompleteLine) {
      error = parts[p].Name + ": the last line is incomplete (was that study stopped?)";
      return false;
    }
  }
  struct TOwner {
    const TStudyCsvRow* Row = nullptr;
    size_t Part = 0;
  };
  std::vector<TOwner> runs(plan.Count());
  for (size_t p = 0; p < parts.size(); ++p) {
    for (const TStudyCsvRow& row : read[p].Rows) {
      TOwner& owner = runs[row.Index];
      if (owner.Row) {
        error = parts[p].Name + ": " +
                LineError(row.Line, "run " + std::to_string(row.Index) + " is in " + parts[owner.Part].Name + " too");
        return false;
      }
      owner = {&row, p};
    }
  }
  std::string merged = StudyCsvHeader(plan.Axes());
  for (uint64_t k = 0; k < runs.size(); ++k) {
    if (!runs[k].Row) {
      error = "run " + std::to_string(k) + " is in no part";
      return false;
    }
    merged += runs[k].Row->Text;
  }
  out = std::move(merged);
  return true;
}
