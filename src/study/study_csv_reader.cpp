/*
 * Reads a study's CSV one record at a time, from a file or a text in memory, and accepts only rows
 * that the plan's study could have written. Next checks the header on its first call, then finds
 * where a record ends, splits it with ReadCsvRecord, compares it with the plan in CheckRow and
 * makes sure that writing it again gives the same bytes. FText is the window of bytes at hand and
 * FPos the start of the unread ones; Fill extends that window and may move it. Once an error is
 * found, each later call of Next returns Error again.
 */
#include "study_csv_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "float_error.h"
#include "full_stop.h"
#include "number_text.h"
#include "quoted_text.h"
#include "script_words.h"
#include "study_csv.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

}  // namespace

// Fields are added as they end, so after Incomplete or Malformed the list holds those before the
// one that failed, and `pos` stands where reading stopped.
TCsvRecord ReadCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields, int& lines) {
  fields.clear();
  while (true) {
    std::string field;
    // A quote opens a quoted field only as its first character; further on in an unquoted field it
    // is malformed.
    if (pos < text.size() && text[pos] == '"') {
      ++pos;
      while (true) {
        if (pos == text.size()) return TCsvRecord::Incomplete;
        const char c = text[pos];
        if (c == '"') {
          // Two quotes in a row stand for one. A single quote closes the field, also when it is
          // the last byte of the text, which then counts as incomplete for want of a line end.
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
      if (pos == text.size()) return TCsvRecord::Incomplete;
      if (text[pos] != ',' && text[pos] != '\n') return TCsvRecord::Malformed;
    } else {
      while (pos < text.size() && text[pos] != ',' && text[pos] != '\n') {
        if (text[pos] == '"') return TCsvRecord::Malformed;
        field += text[pos++];
      }
      if (pos == text.size()) return TCsvRecord::Incomplete;
    }
    fields.push_back(std::move(field));
    // A comma leads to another field even if nothing follows it: "a," and a line end give two
    // fields, the second empty.
    if (text[pos++] == '\n') return TCsvRecord::Complete;
  }
}

namespace {

bool IsCanonicalCount(const std::string& text, uint64_t max) {
  uint64_t value = 0;
  // Writing the number back and comparing refuses other spellings of the same value, such as "007"
  // for 7.
  return ReadWholeNumber(text, max, value) && std::to_string(value) == text;
}

// "" or exactly what MetricText writes for some finite double.
bool IsMetricText(const std::string& text, const TMetricSpec& metric) {
  if (metric.Kind == TMetricKind::Count) {
    // The diverged column is a flag held as a count, so it alone is limited to 0 and 1.
    return IsCanonicalCount(text, metric.Count == &TMetricValues::Diverged ? 1 : UINT64_MAX);
  }
  if (text.empty()) return true;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan" too, which no finished run measures.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  // Of the texts that read as this double, only the one the writer would choose is accepted, so a
  // row read and written again keeps its bytes.
  return ShortestText(value) == text;
}

// The messages a run's fault can carry: the model's floating-point faults, as the error line
// shows them.
bool IsFaultMessage(std::string_view message) {
  // The messages are built from the error class itself instead of being repeated here. A fault
  // kind that is not in this list makes its rows fail with "bad status".
  for (FloatErrorKind kind :
       {FloatErrorKind::DivisionByZero, FloatErrorKind::InvalidOperation, FloatErrorKind::Overflow}) {
    if (message == WithFullStop(FloatError(kind).what())) return true;
  }
  return false;
}

// The pointer must come from the table that MetricTable returns, since the column is its distance
// from the first entry; null is not allowed.
size_t MetricColumn(const TMetricSpec* found) {
  const std::span<const TMetricSpec> metrics = MetricTable();
  return static_cast<size_t>(found - metrics.data());
}

// A known status against the columns that say the same: a fault (anywhere in the run) is the
// status when the window counts one; a divergence is the status unless a fault is.
std::string CheckStatus(const std::string& status, const std::string& diverged, const std::string& faults) {
  // A fault outside the metric window gives this status with a count of 0, so no count contradicts
  // it. The reverse does: a counted fault without a fault status is refused below.
  if (status.starts_with(kStatusFaultPrefix)) return "";
  if (faults != "0") return "status " + status + " with faults=" + faults + " (a fault makes the status)";
  if (status == kStatusOk && diverged != "0") return "status ok with diverged=" + diverged;
  if (status == kStatusDiverged && diverged != "1") return "status diverged with diverged=" + diverged;
  return "";
}

// What is wrong with a complete record, or "" when it is a row of this study.
std::string CheckRow(const std::vector<std::string>& fields, const TRunPlan& plan, uint64_t& index,
                     std::vector<std::string>& expected) {
  const size_t axes = plan.Axes().size();
  const std::span<const TMetricSpec> metrics = MetricTable();
  // The run number is field 0, the axes follow from 1, then the status and the metrics. With two
  // axes the status is field 3 and the metrics start at 4. The count is checked first because the
  // indexing below relies on it.
  const size_t count = 2 + axes + metrics.size();
  if (fields.size() != count) {
    return std::to_string(count) + " fields expected, found " + std::to_string(fields.size());
  }
  if (!IsCanonicalCount(fields[0], UINT64_MAX)) return "bad run number " + Quoted(fields[0]);
  ReadWholeNumber(fields[0], UINT64_MAX, index);
  // Must precede ValuesInto, which is asked only for runs that the plan has.
  if (index >= plan.Count()) {
    return "run " + fields[0] + " is not in this study, which has " + std::to_string(plan.Count()) + " runs";
  }
  plan.ValuesInto(index, expected);
  for (size_t a = 0; a < axes; ++a) {
    // Compared as text, so another spelling of an equal number is a difference.
    if (fields[1 + a] != expected[a]) {
      return "run " + fields[0] + " has " + plan.Axes()[a].Name + "=" + fields[1 + a] + " where this study has " +
             expected[a];
    }
  }
  const std::string& status = fields[1 + axes];
  const bool fault = status.starts_with(kStatusFaultPrefix) && IsFaultMessage(status.substr(kStatusFaultPrefix.size()));
  if (!fault && status != kStatusOk && status != kStatusDiverged) return "bad status " + Quoted(status);
  for (size_t m = 0; m < metrics.size(); ++m) {
    if (!IsMetricText(fields[2 + axes + m], metrics[m])) {
      return "bad value " + Quoted(fields[2 + axes + m]) + " for " + metrics[m].Name;
    }
  }
  // Both columns have passed IsMetricText by now, so CheckStatus can compare them with "0" and "1"
  // as plain text.
  const std::string& diverged = fields[2 + axes + MetricColumn(FindMetric("diverged"))];
  const std::string& faults = fields[2 + axes + MetricColumn(FindMetric("faults"))];
  return CheckStatus(status, diverged, faults);
}

}  // namespace

std::vector<std::string> StudyCsvFields(std::string_view record) {
  std::string text(record);
  // ReadCsvRecord completes a record only at its line end, so a missing one is added; without it
  // the last field would be lost.
  if (text.empty() || text.back() != '\n') text += '\n';
  std::vector<std::string> fields;
  size_t pos = 0;
  int lines = 0;
  ReadCsvRecord(text, pos, fields, lines);
  return fields;
}

TStudyCsvReader::TStudyCsvReader(const TRunPlan& plan) : FPlan(plan), FHeader(StudyCsvHeader(plan.Axes())) {}

TStudyCsvReader::~TStudyCsvReader() {
  if (FFd >= 0) close(FFd);
}

std::optional<TIoError> TStudyCsvReader::Open(const std::string& path) {
  errno = 0;
  FFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (FFd < 0) return TIoError::FromErrno(TIoAction::Open, path, errno);
  FName = path;
  FBuffer.reserve(kChunk);
  FText = FBuffer;
  return std::nullopt;
}

void TStudyCsvReader::OpenText(std::string_view text) {
  // The text is viewed, not copied, and must stay alive while the reader is in use. Marking the
  // end as reached keeps Fill from trying to read a file.
  FText = text;
  FEof = true;
}

// Makes at least `want` unread bytes available from FPos on. False means that the input ended
// first or that a read failed, and FReadFailed tells which. FPos can change and the buffer can
// move, so callers keep offsets from FPos across a call, not views.
bool TStudyCsvReader::Fill(size_t want) {
  if (FPos + want <= FText.size()) return true;
  if (FEof || FFd < 0) return false;
  // Keep only the unread part, then read until it is long enough.
  FBuffer.erase(0, FPos);
  // FConsumed + FPos is the position in the whole file, and dropping the read bytes from the
  // buffer must not change it.
  FConsumed += FPos;
  FPos = 0;
  while (FBuffer.size() < want && !FEof) {
    const size_t had = FBuffer.size();
    FBuffer.resize(had + kChunk);
    ssize_t got = 0;
    // A read interrupted by a signal before any byte arrived is tried again.
    do {
      got = read(FFd, FBuffer.data() + had, kChunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      FBuffer.resize(had);
      FText = FBuffer;
      FReadFailed = true;
      FError = TIoError::FromErrno(TIoAction::Read, FName, errno).Reason;
      return false;
    }
    FBuffer.resize(had + static_cast<size_t>(got));
    if (got == 0) FEof = true;
  }
  // Resizing may have moved the buffer's storage, so the view has to be taken again.
  FText = FBuffer;
  return FPos + want <= FText.size();
}

TStudyCsvReader::TStep TStudyCsvReader::Fail(int line, const std::string& what) {
  FFailed = true;
  FError = "line " + std::to_string(line) + ": " + what;
  return Error;
}

TStudyCsvReader::TStep TStudyCsvReader::ReadHeader() {
  size_t have = 0;
  // Compared byte by byte, so that a wrong file is refused at its first difference, while a text
  // that merely stops inside the header ends without an error.
  while (have < FHeader.size()) {
    if (!Fill(have + 1)) break;
    if (FText[FPos + have] != FHeader[have]) {
      // The study's own header, shown whole: it is this program's text, not the file's. What a
      // spreadsheet adds when it saves the file again cannot be seen, so it is named.
      std::string why;
      if (have == 0 && Fill(3) && FText.compare(FPos, 3, "\xEF\xBB\xBF") == 0) {
        why = " (it starts with a byte-order mark, \\uFEFF, which a study never writes)";
      } else if (FText[FPos + have] == '\r' && FHeader[have] == '\n') {
        why = " (its line ends in CR LF, where a study writes LF)";
      }
      return Fail(1, "not the header of this study, which is \"" + FHeader.substr(0, FHeader.size() - 1) + "\"" + why);
    }
    ++have;
  }
  // Fill has already put the reason in FError, so it is kept without a line number.
  if (FReadFailed) {
    FFailed = true;
    return Error;
  }
  if (have < FHeader.size()) {
    // Stopped before its header was out: nothing to keep.
    FDroppedIncomplete = have > 0;
    return End;
  }
  FPos += FHeader.size();
  FComplete = FConsumed + FPos;
  FLine = 2;
  FHeaderDone = true;
  // Row means only that the header is done; Next does not return it but goes on to the first
  // record.
  return Row;
}

TStudyCsvReader::TStep TStudyCsvReader::Next() {
  if (FFailed) return Error;
  if (!FHeaderDone) {
    const TStep header = ReadHeader();
    if (header != Row) return header;
  }
  // Where the record ends: the first line break outside quotes.
  size_t length = 0;
  bool quoted = false;
  while (true) {
    if (!Fill(length + 1)) {
      if (FReadFailed) {
        FFailed = true;
        return Error;
      }
      if (length == 0) return End;
      // A last line without its end: what a stopped study leaves, unless it is malformed.
      size_t pos = 0;
      int breaks = 0;
      if (ReadCsvRecord(FText.substr(FPos, length), pos, FFields, breaks) == TCsvRecord::Malformed) {
        return Fail(FLine, "a double quote inside a field that is not quoted, or after a quoted one");
      }
      FDroppedIncomplete = true;
      return End;
    }
    const char c = FText[FPos + length];
    ++length;
    // A doubled quote flips this twice and so changes nothing. This only finds the end of the
    // record; whether the quotes stand where they may is decided by ReadCsvRecord below.
    if (c == '"') quoted = !quoted;
    if (c == '\n' && !quoted) break;
    // Without a limit, a quote that is never closed would draw the rest of the file into the
    // buffer.
    if (length > kMaxStudyCsvRecord) {
      return Fail(FLine, "longer than " + std::to_string(kMaxStudyCsvRecord) + " bytes: not a row of a study CSV");
    }
  }
  const std::string_view record = FText.substr(FPos, length);
  const int line = FLine;
  size_t pos = 0;
  int breaks = 0;
  if (ReadCsvRecord(record, pos, FFields, breaks) != TCsvRecord::Complete || pos != length) {
    return Fail(line, "a double quote inside a field that is not quoted, or after a quoted one");
  }
  uint64_t index = 0;
  if (const std::string what = CheckRow(FFields, FPlan, index, FExpected); !what.empty()) return Fail(line, what);
  // Splitting into fields loses how they were quoted. A status written as "ok" with its quotes
  // passes CheckRow, but is written again without them and so differs here.
  if (CsvRecord(FFields) != record)
    return Fail(line, "the row is not written as a study writes it (quoting, line end)");
  // Gaps are allowed, since a shard or a part holds only some of the runs: after run 3, run 7 is
  // accepted, while 3 and 2 are refused.
  if (FLastIndex && index <= *FLastIndex) {
    if (index == *FLastIndex) {
      return Fail(line, "run " + std::to_string(index) + " is on line " + std::to_string(FLastLine) + " already");
    }
    return Fail(line, "run " + std::to_string(index) + " comes after run " + std::to_string(*FLastIndex) + " (line " +
                          std::to_string(FLastLine) + "): a study writes its rows in run order");
  }
  FLastIndex = index;
  FLastLine = line;
  FRow.Index = index;
  FRow.Line = line;
  // Copied, because the record is a view that the next Fill may invalidate.
  FRow.Text.assign(record);
  FPos += length;
  // Moves on only after a row has passed all checks, so it marks the end of the last good row in
  // the file.
  FComplete = FConsumed + FPos;
  FLine += 1 + breaks;
  return Row;
}

// Valid only right after Next has returned Row, because the fields are overwritten by the
// following call, even by an incomplete last line. CheckRow has accepted each text, so the
// conversions here are not checked again. An empty real metric keeps the value that a new result
// starts with.
TStudyResult TStudyCsvReader::CurrentResult() const {
  const size_t axes = FPlan.Axes().size();
  const std::span<const TMetricSpec> metrics = MetricTable();
  TStudyResult result;
  result.Index = FRow.Index;
  result.Values.assign(FFields.begin() + 1, FFields.begin() + 1 + static_cast<long>(axes));
  result.Status = FFields[1 + axes];
  for (size_t m = 0; m < metrics.size(); ++m) {
    const std::string& field = FFields[2 + axes + m];
    if (metrics[m].Kind == TMetricKind::Count) {
      ReadWholeNumber(field, UINT64_MAX, result.Metrics.*metrics[m].Count);
    } else if (!field.empty()) {
      double value = 0;
      std::from_chars(field.data(), field.data() + field.size(), value);
      result.Metrics.*metrics[m].Real = Extended(value);
    }
  }
  return result;
}
