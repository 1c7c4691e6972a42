/*
 * Turns samples into CSV text and back. Writing goes through AppendExtended for every value and
 * AppendValues for every row, so the whole-history and streamed forms agree in format and column
 * order. Reading goes through TSamplesCsvReader, which ParseSamplesCsv feeds from memory and
 * ReadSamplesCsvFile from a TLineReader: the first line must be a header and fixes the number of
 * values, the later ones add samples, and Finish must come last to hand the result over.
 */
#include "samples_csv.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "line_reader.h"
#include "quoted_text.h"
#include "text_file.h"

namespace {

// The values of a row, comma-separated, without the line end.
void AppendValues(std::string& out, const TDS& sample) {
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    if (i > 0) out += ',';
    AppendExtended(out, sample.*kSampleColumnsInCsvOrder[i]->Member);
  }
}

// strtold in the C locale: the process locale (a GUI may set a decimal comma) must not change
// what a file means.
locale_t CLocale() {
  // Created once, on the first call, and kept for the life of the process, so parsing a value
  // costs no locale setup.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

std::string LineError(size_t line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

}  // namespace

// One field, wholly a number. Underflow to a subnormal or zero is the nearest value and is
// kept; a finite text beyond the range (strtold gives infinity) is refused.
bool ParseSamplesCsvValue(std::string_view field, Extended& value) {
  if (field.empty() || field.size() > 200) return false;
  const char first = field.front();
  if (first == ' ' || first == '\t' || first == '+') return false;  // strtold would skip them
  // The field is a view with no terminator, which strtold_l needs; the 200-character limit leaves
  // one byte for it.
  char buffer[201];
  std::memcpy(buffer, field.data(), field.size());
  buffer[field.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const Extended v = strtold_l(buffer, &end, CLocale());
  // Parsing must stop exactly at the end of the field: "1.5x" stops at the x and is refused.
  if (end != buffer + field.size()) return false;
  // ERANGE alone is not enough to refuse: "1e-5000" sets it but gives zero and is kept, "1e5000"
  // sets it with infinity and is refused, and a written "inf" does not set it and passes.
  if (errno == ERANGE && std::isinf(v)) return false;
  value = v;
  return true;
}

void AppendExtended(std::string& out, Extended value) {
  // Sign, point, 21 digits and an exponent such as e-4932 take fewer than 30 characters, so the
  // conversion cannot run out of room.
  char buffer[64];
  // to_chars with a precision writes what printf's %.21Lg writes in the C locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 21);
  out.append(buffer, result.ptr);
}

std::string FormatExtended(Extended value) {
  std::string out;
  AppendExtended(out, value);
  return out;
}

void AppendSamplesCsvHeader(std::string& out) {
  out += kSamplesCsvHeader;
  out += '\n';
}

void AppendTimedSamplesCsvHeader(std::string& out) {
  out += kTimedSamplesCsvHeader;
  out += '\n';
}

void AppendSamplesCsvRow(std::string& out, const TDS& sample) {
  AppendValues(out, sample);
  out += '\n';
}

void AppendTimedSamplesCsvRow(std::string& out, Extended time, const TDS& sample) {
  AppendExtended(out, time);
  out += ',';
  AppendValues(out, sample);
  out += '\n';
}

std::string SamplesCsv(const TDScol& samples) {
  std::string out;
  AppendSamplesCsvHeader(out);
  for (size_t k = 0; k < samples.Count(); ++k) AppendSamplesCsvRow(out, samples.Items(k));
  return out;
}

std::optional<TIoError> WriteSamplesCsvFile(const std::string& path, const TDScol& samples) {
  return WriteTextFile(path, SamplesCsv(samples));
}

TSampleRowWriter::TSampleRowWriter(std::ostream& out) : FOut(out) {
  AppendTimedSamplesCsvHeader(FLine);
  FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

void TSampleRowWriter::Write(Extended time, const TDS& sample) {
  // clear keeps the capacity, so rows after the first few normally allocate nothing.
  FLine.clear();
  AppendTimedSamplesCsvRow(FLine, time, sample);
  FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

bool TSamplesCsvReader::Line(std::string_view line, std::string& error) {
  ++FLine;
  // Done before the header comparison, so that a header ending in "\r\n" matches too.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!FHaveHeader) {
    // The mark is skipped only at the very start of the file; elsewhere it makes a line malformed.
    if (FLine == 1) line = WithoutByteOrderMark(line);
    if (line == kSamplesCsvHeader) {
      FRead.HasTime = false;
    } else if (line == kTimedSamplesCsvHeader) {
      FRead.HasTime = true;
    } else {
      error = LineError(FLine, "expected the header \"" + std::string(kSamplesCsvHeader) + "\" or \"" +
                                   std::string(kTimedSamplesCsvHeader) + "\"");
      return false;
    }
    FExpected = kSampleColumnCount + (FRead.HasTime ? 1 : 0);
    FHaveHeader = true;
    return true;
  }
  // Blank lines are skipped only after the header, but they still count in FLine, so error
  // messages keep the file's own numbering.
  if (line.empty()) return true;
  Extended values[kSampleColumnCount + 1];
  size_t count = 0;
  while (true) {
    const size_t comma = line.find(',');
    // Without a further comma, find gives npos and substr takes the rest. A trailing comma leaves
    // an empty last field, which is refused as not a number.
    const std::string_view field = line.substr(0, comma);
    // Checked before the value is stored, which keeps count inside the array: FExpected is at most
    // kSampleColumnCount + 1, its size.
    if (count == FExpected) {
      error = LineError(FLine, "more than " + std::to_string(FExpected) + " values");
      return false;
    }
    if (!ParseSamplesCsvValue(field, values[count])) {
      error = LineError(FLine, "value " + std::to_string(count + 1) + " is not a number: " + Quoted(field));
      return false;
    }
    ++count;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (count != FExpected) {
    error = LineError(FLine, std::to_string(FExpected) + " values expected, found " + std::to_string(count));
    return false;
  }
  if (FRead.HasTime && !std::isfinite(values[0])) {
    error = LineError(FLine, "the time is not a finite number: " + Quoted(FormatExtended(values[0])));
    return false;
  }
  // Nothing is stored until the whole line has passed its checks, so a bad line adds neither a
  // time nor a sample and the two lists stay in step. With a time, i is 1 after it and the columns
  // start at values[1].
  size_t i = 0;
  if (FRead.HasTime) FRead.Times.push_back(values[i++]);
  TDS& sample = FRead.Samples.Add();
  for (size_t c = 0; c < kSampleColumnCount; ++c) sample.*kSampleColumnsInCsvOrder[c]->Member = values[i++];
  return true;
}

bool TSamplesCsvReader::Finish(TSamplesCsv& result, std::string& error) {
  if (!FHaveHeader) {
    error = "empty file: no header";
    return false;
  }
  // The samples are moved, not copied, so the reader is spent after this.
  result = std::move(FRead);
  return true;
}

bool ParseSamplesCsv(std::string_view text, TSamplesCsv& result, std::string& error) {
  // Emptied first and filled only by Finish, so any failure leaves it empty.
  result = TSamplesCsv{};
  TSamplesCsvReader reader;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (!reader.Line(text.substr(0, end), error)) return false;
    // Text ending in "\n" is empty after its last line, so no extra blank line reaches the reader.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return reader.Finish(result, error);
}

std::optional<TIoError> ReadSamplesCsvFile(const std::string& path, TSamplesCsv& result) {
  result = TSamplesCsv{};
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return TIoError::FromErrno(TIoAction::Open, path, errno);
  TLineReader lines(file, kMaxSamplesCsvLineBytes);
  TSamplesCsvReader reader;
  std::string line, fault;
  std::optional<TIoError> error;
  while (!error) {
    const TLineStatus status = lines.Next(line);
    if (status == TLineStatus::End) break;
    if (status == TLineStatus::TooLong) {
      // The reader's line number already counts the overlong line, so the message names that line
      // and not the one before it.
      error = TIoError{TIoAction::Read, path, LineTooLongText(lines.LineNumber(), lines.MaxLineBytes())};
    } else if (status == TLineStatus::Failed) {
      error = TIoError::FromErrno(TIoAction::Read, path, lines.Errno());
    } else if (!reader.Line(line, fault)) {
      error = TIoError{TIoAction::Read, path, std::move(fault)};
    }
  }
  // Every way out of the loop comes through here, so the file is closed exactly once.
  std::fclose(file);
  // Finish is skipped after an earlier error, which keeps the first fault and leaves result empty.
  if (!error && !reader.Finish(result, fault)) error = TIoError{TIoAction::Read, path, std::move(fault)};
  return error;
}
