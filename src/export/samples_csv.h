#pragma once
// The sample history as CSV, shared by the script runner, its recorder and the window's export.
//
// A history file has a header of the sample columns' names in their CSV order (today
// "VaneRot,ServoRot,RudderRot,Course,Heel") and one row per sample, oldest first. A long run
// can stream its samples as they are recorded, with the simulated time in a leading column:
// "Time,VaneRot,ServoRot,RudderRot,Course,Heel".
// Every value is written as %.21Lg would write it in the C locale (21 significant digits, enough
// to read the extended value back to the bit; negative zero as "-0", "inf", "nan"), whatever
// the process locale is; lines end in "\n".

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "extended.h"
#include "io_error.h"
#include "sample_columns.h"
#include "samples.h"

// The leading column of the timed form.
inline constexpr std::string_view kTimeColumn = "Time";

namespace samples_csv_header {

// A header's length: the words of the sample columns with commas between them, and the time
// column with its comma in front when timed.
constexpr size_t Length(bool timed) {
  size_t length = timed ? kTimeColumn.size() + 1 : 0;
  for (const TSampleColumn& column : kSampleColumns) length += column.Name.size();
  return length + kSampleColumnCount - 1;
}

// The header's characters, built from the sample columns in CSV order when compiling.
template <bool Timed>
inline constexpr std::array<char, Length(Timed)> kText = [] {
  std::array<char, Length(Timed)> text{};
  size_t n = 0;
  const auto put = [&](std::string_view word) {
    for (char c : word) text[n++] = c;
  };
  if (Timed) {
    put(kTimeColumn);
    put(",");
  }
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    if (i > 0) put(",");
    put(kSampleColumnsInCsvOrder[i]->Name);
  }
  return text;
}();

}  // namespace samples_csv_header

inline constexpr std::string_view kSamplesCsvHeader{samples_csv_header::kText<false>.data(),
                                                    samples_csv_header::kText<false>.size()};
inline constexpr std::string_view kTimedSamplesCsvHeader{samples_csv_header::kText<true>.data(),
                                                         samples_csv_header::kText<true>.size()};

// One value as %.21Lg ("-0" for negative zero), independent of the locale.
std::string FormatExtended(Extended value);
// The same, appended to `out` (no allocation once `out` has room).
void AppendExtended(std::string& out, Extended value);

// The writers of the lines of both forms, for every producer of a samples file. Each appends
// one whole line, "\n" included, and allocates nothing once `out` has room.
void AppendSamplesCsvHeader(std::string& out);
void AppendTimedSamplesCsvHeader(std::string& out);
// The sample's values in CSV order.
void AppendSamplesCsvRow(std::string& out, const TDS& sample);
// The time, then the sample's values in CSV order.
void AppendTimedSamplesCsvRow(std::string& out, Extended time, const TDS& sample);

// The whole history: header and one row per sample, oldest first.
std::string SamplesCsv(const TDScol& samples);
// Writes SamplesCsv(samples) to `path`.
[[nodiscard]] std::optional<TIoError> WriteSamplesCsvFile(const std::string& path, const TDScol& samples);

// Streams timed rows: the header is written by the constructor, one row per Write.
class TSampleRowWriter {
 public:
  explicit TSampleRowWriter(std::ostream& out);
  void Write(Extended time, const TDS& sample);
  // False once the stream has failed.
  bool Ok() const { return static_cast<bool>(FOut); }

 private:
  std::ostream& FOut;
  std::string FLine;  // reused for every row
};

// What a CSV file held: the samples and, for a timed file, the time of each.
struct TSamplesCsv {
  bool HasTime = false;
  std::vector<Extended> Times;  // one per sample when HasTime, else empty
  TDScol Samples;
};

// One value as the reader takes it: wholly a number text of at most 200 characters, as strtold
// reads it in the C locale ("1.5", "-0", "1e-4940", "inf", "nan"; no blanks, no plus sign,
// nothing beyond the extended range). False for anything else; `value` is then unchanged.
bool ParseSamplesCsvValue(std::string_view field, Extended& value);

// A line of a samples file is never longer than this (six values of at most 200 characters and
// their commas): a longer one is refused as soon as it is seen, so that reading an endless input
// stops at once.
inline constexpr size_t kMaxSamplesCsvLineBytes = 4096;

// Reads either form back. A file must start with one of the two headers (after a UTF-8
// byte-order mark, which is skipped); every following
// non-empty line must hold exactly the header's number of values, each one that
// ParseSamplesCsvValue takes; a time must moreover be finite, since a sample cannot be placed
// at "nan" or "inf". "\r\n" line ends are accepted. On a malformed file returns false, with the
// line number and the fault in `error`, and leaves `result` empty.
bool ParseSamplesCsv(std::string_view text, TSamplesCsv& result, std::string& error);
// The same, fed one line at a time (without its "\n"), so that a file streams through it: Line
// returns false with ParseSamplesCsv's message for a bad line, Finish hands over what was read
// (false for a file without a header).
class TSamplesCsvReader {
 public:
  bool Line(std::string_view line, std::string& error);
  bool Finish(TSamplesCsv& result, std::string& error);

 private:
  TSamplesCsv FRead;
  size_t FLine = 0;
  bool FHaveHeader = false;
  size_t FExpected = 0;
};

// Reads and parses `path` line by line. A file that cannot be opened or read gives the
// system's reason; a malformed one a Read error whose reason is ParseSamplesCsv's message, or
// "line N: longer than 4096 bytes" for a line beyond kMaxSamplesCsvLineBytes (/dev/zero).
[[nodiscard]] std::optional<TIoError> ReadSamplesCsvFile(const std::string& path, TSamplesCsv& result);
