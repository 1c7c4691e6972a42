#include "samples_csv.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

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
  char buffer[201];
  std::memcpy(buffer, field.data(), field.size());
  buffer[field.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const Extended v = strtold_l(buffer, &end, CLocale());
  if (end != buffer + field.size()) return false;
  if (errno == ERANGE && std::isinf(v)) return false;
  value = v;
  return true;
}

void AppendExtended(std::string& out, Extended value) {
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
  FLine.clear();
  AppendTimedSamplesCsvRow(FLine, time, sample);
  FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

bool ParseSamplesCsv(std::string_view text, TSamplesCsv& result, std::string& error) {
  result = TSamplesCsv{};
  TSamplesCsv read;
  size_t line_number = 0;
  bool have_header = false;
  size_t expected = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!have_header) {
      if (line == kSamplesCsvHeader) {
        read.HasTime = false;
      } else if (line == kTimedSamplesCsvHeader) {
        read.HasTime = true;
      } else {
        error = LineError(line_number, "expected the header \"" + std::string(kSamplesCsvHeader) + "\" or \"" +
                                           std::string(kTimedSamplesCsvHeader) + "\"");
        return false;
      }
      expected = kSampleColumnCount + (read.HasTime ? 1 : 0);
      have_header = true;
      continue;
    }
    if (line.empty()) continue;
    Extended values[kSampleColumnCount + 1];
    size_t count = 0;
    while (true) {
      const size_t comma = line.find(',');
      const std::string_view field = line.substr(0, comma);
      if (count == expected) {
        error = LineError(line_number, "more than " + std::to_string(expected) + " values");
        return false;
      }
      if (!ParseSamplesCsvValue(field, values[count])) {
        error = LineError(line_number, "value " + std::to_string(count + 1) + " is not a number: \"" +
                                           std::string(field.substr(0, 40)) + "\"");
        return false;
      }
      ++count;
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
    if (count != expected) {
      error = LineError(line_number, std::to_string(expected) + " values expected, found " + std::to_string(count));
      return false;
    }
    if (read.HasTime && !std::isfinite(values[0])) {
      error = LineError(line_number, "the time is not a finite number: \"" + FormatExtended(values[0]) + "\"");
      return false;
    }
    size_t i = 0;
    if (read.HasTime) read.Times.push_back(values[i++]);
    TDS& sample = read.Samples.Add();
    for (size_t c = 0; c < kSampleColumnCount; ++c) sample.*kSampleColumnsInCsvOrder[c]->Member = values[i++];
  }
  if (!have_header) {
    error = "empty file: no header";
    return false;
  }
  result = std::move(read);
  return true;
}

std::optional<TIoError> ReadSamplesCsvFile(const std::string& path, TSamplesCsv& result) {
  result = TSamplesCsv{};
  std::string text;
  if (auto error = ReadTextFile(path, text)) return error;
  std::string fault;
  if (!ParseSamplesCsv(text, result, fault)) return TIoError{TIoAction::Read, path, std::move(fault)};
  return std::nullopt;
}
