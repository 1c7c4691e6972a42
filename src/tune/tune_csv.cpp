/*
 * Writes a tune's points as CSV rows and reads such a file back, accepting only the bytes the
 * writer would have produced. ReadTuneCsv compares the header, then passes each complete row to
 * ReadRow, which parses the cells and works out the derived ones again from the metrics. The
 * resulting point is written once more with TuneCsvRow and compared with the row. HeaderFields,
 * TuneCsvRow and ReadRow share one column order, so a column changed in one must change in all
 * three.
 */
#include "tune_csv.h"

#include <algorithm>
#include <charconv>

#include "number_text.h"
#include "script_words.h"
#include "study_csv.h"

namespace {

std::string NumberText(const std::optional<double>& value) { return value ? ShortestText(*value) : ""; }

// "" or exactly what NumberText writes for some double.
bool ReadNumberText(const std::string& text, std::optional<double>& value) {
  // An empty cell is a valid undefined value; after a failure the value is left undefined as well.
  value.reset();
  if (text.empty()) return true;
  double read = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
  // Comparing with the written form refuses other spellings of the same number: "1.50" reads as
  // 1.5 but is not its shortest text.
  if (ec != std::errc() || end != text.data() + text.size() || ShortestText(read) != text) return false;
  value = read;
  return true;
}

// The round trip refuses spellings such as "07", which to_string writes as "7".
bool ReadCount(const std::string& text, uint64_t& value) {
  return ReadWholeNumber(text, UINT64_MAX, value) && std::to_string(value) == text;
}

std::vector<std::string> HeaderFields(const TTuneFile& tune) {
  std::vector<std::string> fields{"eval", "generation"};
  for (const TTuneParameter& p : tune.Parameters) fields.push_back(p.Name);
  fields.emplace_back("status");
  for (const TMetricSpec& m : MetricTable()) fields.emplace_back(m.Name);
  if (tune.Objectives.size() == 1) {
    fields.emplace_back("objective");
  } else {
    for (size_t k = 0; k < tune.Objectives.size(); ++k) fields.push_back("objective" + std::to_string(k + 1));
  }
  fields.emplace_back("feasible");
  if (tune.Objectives.size() == 2) fields.emplace_back("front");
  return fields;
}

// The combination whose choice texts the point typed; false when a text is no choice's.
bool CombinationOf(const TTuneFile& tune, const std::vector<std::string>& values, uint64_t& combination) {
  // The choices are the digits of a mixed-radix number, the first one most significant; fields
  // searched between bounds are skipped. With lists of 2 and 3 texts, picking the second and the
  // third gives (0 * 2 + 1) * 3 + 2 = 5.
  combination = 0;
  for (size_t i = 0; i < tune.Parameters.size(); ++i) {
    const TTuneParameter& p = tune.Parameters[i];
    if (!p.Choice) continue;
    const auto at = std::find(p.Texts.begin(), p.Texts.end(), values[i]);
    if (at == p.Texts.end()) return false;
    combination = combination * p.Texts.size() + static_cast<uint64_t>(at - p.Texts.begin());
  }
  return true;
}

// A fault must say something after its prefix: the bare prefix is refused.
bool IsStatus(const std::string& status) {
  return status == kStatusOk || status == kStatusDiverged ||
         (status.size() > kStatusFaultPrefix.size() && status.starts_with(kStatusFaultPrefix));
}

// One row's fields into a point; "" when they are a row this tune writes, else what is wrong.
std::string ReadRow(const TTuneFile& tune, const std::vector<std::string>& fields, uint64_t eval, TTunePoint& point,
                    char& front) {
  const size_t metrics = MetricTable().size(), objectives = tune.Objectives.size();
  const bool fronted = objectives == 2;
  // In column order: eval and generation, the parameters, status, metrics, objectives, feasible,
  // front. The count is checked first because everything below indexes the fields without a
  // further check.
  const size_t expected = 2 + tune.Parameters.size() + 1 + metrics + objectives + 1 + (fronted ? 1 : 0);
  if (fields.size() != expected) {
    return std::to_string(fields.size()) + " fields where the header has " + std::to_string(expected);
  }
  size_t f = 0;
  uint64_t number = 0;
  // The expected number is the count of rows read so far, so a missing, repeated or swapped row is
  // refused.
  if (!ReadCount(fields[f++], number) || number != eval) {
    return "evaluation " + Quoted(fields[0]) + " where " + std::to_string(eval) + " comes next";
  }
  point.Eval = eval;
  if (!ReadCount(fields[f++], point.Generation)) return "bad generation " + Quoted(fields[1]);
  point.Values.assign(fields.begin() + 2, fields.begin() + 2 + static_cast<std::ptrdiff_t>(tune.Parameters.size()));
  f += tune.Parameters.size();
  if (!CombinationOf(tune, point.Values, point.Combination)) return "a choice this tune does not list";
  point.Status = fields[f++];
  if (!IsStatus(point.Status)) return "bad status " + Quoted(point.Status);
  point.Metrics.assign(metrics, std::nullopt);
  for (size_t m = 0; m < metrics; ++m, ++f) {
    if (!ReadNumberText(fields[f], point.Metrics[m])) {
      return "bad value " + Quoted(fields[f]) + " for " + MetricTable()[m].Name;
    }
  }
  // Needs the metrics filled in above. The objective and feasible cells are then only compared
  // with the result, so a file made with other weights or bounds is refused when its cells differ.
  JudgePoint(tune, point);
  for (size_t k = 0; k < objectives; ++k, ++f) {
    if (fields[f] != NumberText(point.Objectives[k])) {
      return "objective " + Quoted(fields[f]) + " is not what this tune's metrics give (" +
             Quoted(NumberText(point.Objectives[k])) + ")";
    }
  }
  if (fields[f++] != (point.Feasible ? "1" : "0")) return "feasible is not what this tune's constraints give";
  if (fronted) {
    const std::string& cell = fields[f++];
    if (cell != "0" && cell != "1") return "bad front " + Quoted(cell) + " (0 or 1)";
    if (cell == "1" && !point.Feasible) return "an infeasible point on the front";
    front = cell[0];
  }
  return "";
}

}  // namespace

std::string TuneCsvHeader(const TTuneFile& tune) { return CsvRecord(HeaderFields(tune)); }

std::string TuneCsvRow(const TTuneFile& tune, const TTunePoint& point, bool front) {
  std::vector<std::string> fields{std::to_string(point.Eval), std::to_string(point.Generation)};
  fields.insert(fields.end(), point.Values.begin(), point.Values.end());
  fields.push_back(point.Status);
  for (const std::optional<double>& m : point.Metrics) fields.push_back(NumberText(m));
  for (const std::optional<double>& o : point.Objectives) fields.push_back(NumberText(o));
  fields.emplace_back(point.Feasible ? "1" : "0");
  if (tune.Objectives.size() == 2) fields.emplace_back(front ? "1" : "0");
  return CsvRecord(fields);
}

// A row ends in the one-byte front cell and "\n", so in a row of 40 bytes the cell is at 38. This
// holds only while front is the last column.
size_t TuneCsvFrontOffset(std::string_view row) { return row.size() - 2; }

bool ReadTuneCsv(std::string_view text, const TTuneFile& tune, TTuneCsvRead& read, std::string& error) {
  read = TTuneCsvRead{};
  const std::string header = TuneCsvHeader(tune);
  if (text.empty()) return true;
  // A header cut short while being written counts as a file without rows; CompleteBytes stays 0,
  // as not even the header is complete.
  if (text.size() < header.size() && header.starts_with(text)) {
    read.DroppedIncompleteLine = true;
    return true;
  }
  if (!text.starts_with(header)) {
    error = "line 1: the header is not this tune's (" + header.substr(0, header.size() - 1) + ")";
    return false;
  }
  size_t pos = header.size();
  read.CompleteBytes = pos;
  for (int line = 2; pos < text.size(); ++line) {
    const size_t end = text.find('\n', pos);
    // A last line without its "\n" is dropped rather than refused, and CompleteBytes stays at the
    // end of the row before it.
    if (end == std::string_view::npos) {
      read.DroppedIncompleteLine = true;
      break;
    }
    const std::string_view row = text.substr(pos, end + 1 - pos);
    TTunePoint point;
    char front = '0';
    const std::string wrong = ReadRow(tune, StudyCsvFields(row), read.Points.size(), point, front);
    // Catches what the cell checks let through, such as needless quotes around a field.
    if (!wrong.empty() || TuneCsvRow(tune, point, front == '1') != row) {
      error = "line " + std::to_string(line) + ": " + (wrong.empty() ? "not a row as this tune writes it" : wrong);
      return false;
    }
    // Adding TuneCsvFrontOffset to a row's start gives the byte to overwrite when its 1 turns into
    // 0.
    read.RowStarts.push_back(pos);
    if (tune.Objectives.size() == 2) read.Front.push_back(front);
    read.Points.push_back(std::move(point));
    pos = end + 1;
    read.CompleteBytes = pos;
  }
  return true;
}
