#pragma once
// The sample history as CSV, shared by the script runner and the window's export.
//
// A history file has the header "VaneRot,ServoRot,RudderRot,Course,Heel" and one row per
// sample, oldest first. A long run can stream its samples as they are recorded, with the
// simulated time in a leading column: "Time,VaneRot,ServoRot,RudderRot,Course,Heel".
// Every value is written as %.21Lg would write it in the C locale (21 significant digits, enough
// to read the extended value back to the bit; negative zero as "-0", "inf", "nan"), whatever
// the process locale is; lines end in "\n".

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "extended.h"
#include "samples.h"

inline constexpr std::string_view kSamplesCsvHeader = "VaneRot,ServoRot,RudderRot,Course,Heel";
inline constexpr std::string_view kTimedSamplesCsvHeader = "Time,VaneRot,ServoRot,RudderRot,Course,Heel";

// One value as %.21Lg ("-0" for negative zero), independent of the locale.
std::string FormatExtended(Extended value);
// The same, appended to `out` (no allocation once `out` has room).
void AppendExtended(std::string& out, Extended value);

// The whole history: header and one row per sample, oldest first.
std::string SamplesCsv(const TDScol& samples);
// Writes SamplesCsv(samples) to `path`; on failure returns false with a message in `error`.
bool WriteSamplesCsvFile(const std::string& path, const TDScol& samples, std::string& error);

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

// Reads either form back. A file must start with one of the two headers; every following
// non-empty line must hold exactly the header's number of values, each wholly a number text
// of at most 200 characters (as strtold reads it in the C locale: "1.5", "-0", "1e-4940",
// "inf", "nan"; no blanks, no plus sign, nothing beyond the extended range). "\r\n" line ends
// are accepted. On a malformed file returns false, with the line number and the fault in
// `error`, and leaves `result` empty.
bool ParseSamplesCsv(std::string_view text, TSamplesCsv& result, std::string& error);
bool ReadSamplesCsvFile(const std::string& path, TSamplesCsv& result, std::string& error);
