#pragma once
// A response file: lines that say what to measure at the top, then the panel's script as in a
// study file, kept verbatim for the script parser. The script runs first and sets the panel up
// (it may step, to let the loop settle before the sine starts); the sine starts with the next
// step.
//
//   input NAME AMPLITUDE        the numeric field the sine is typed into, and its amplitude
//   output COLUMN ...           what is measured: Course, RudderRot, ServoRot, VaneRot, Heel, e
//   frequencies log F1 F2 N     N >= 2 frequencies geometrically from F1 to F2 (Hz), each
//                               rounded to a short decimal
//   frequencies F1 F2 ...       the frequencies listed
//   periods MEASURE [SETTLE]    whole periods estimated (default 6, at least 4), and a fixed
//                               number of periods discarded before them (default: adaptive)
//
// Blank lines and lines whose first non-blank is '#' may stand among them; the first other line
// starts the script, and a line of the top after it is an error. Numbers are read as a numeric
// field reads them (a decimal comma is accepted); counts are plain digits. The rows come in
// increasing frequency. What needs the panel as the script leaves it (the step rate, the
// field's value when the sine starts) is checked once the script has run (response_setup.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study_file.h"

struct TFieldSpec;

inline constexpr size_t kMaxResponseFrequencies = 1000;
inline constexpr int kMinMeasurePeriods = 4;
inline constexpr int kDefaultMeasurePeriods = 6;
inline constexpr int kMaxFixedPeriods = 1000;
// The amplitude is at least this many units of the input field's last decimal, so that the
// typed sine is more than its rounding.
inline constexpr int kMinAmplitudeUnits = 10;

// An output: a recorded quantity as its panel field shows it after each step, or the course
// error e, EdCourse minus the set course that the step read.
struct TResponseOutput {
  std::string Name;                   // "Course", "e"
  const TFieldSpec* Field = nullptr;  // the field read after each step (EdCourse for e)
  bool CourseError = false;
};

// The outputs a file may name, in the order the help lists them.
const std::vector<TResponseOutput>& ResponseOutputs();
const TResponseOutput* FindResponseOutput(std::string_view name);
inline constexpr std::string_view kRudderOutput = "RudderRot";
inline constexpr std::string_view kCourseErrorOutput = "e";

struct TResponseFile {
  std::string InputName;
  const TFieldSpec* Input = nullptr;
  double Amplitude = 0;
  int InputLine = 0;
  std::vector<TResponseOutput> Outputs;  // as listed, each once
  int OutputLine = 0;                    // the first output line
  std::vector<double> Frequencies;       // increasing, distinct
  int FrequenciesLine = 0;
  int Measure = kDefaultMeasurePeriods;
  std::optional<int> Settle;  // none: adaptive
  int PeriodsLine = 0;
  TStudy Setup;  // the script (no axes), for PrepareStudyScript

  // The outputs measured: those listed, then the rudder when it is not among them (its
  // distortion is reported whether asked or not).
  std::vector<TResponseOutput> Measured() const;
  // The index among Measured() of the rudder.
  size_t RudderIndex() const;
};

// Reads a whole response file. On an error returns false with the line and what is wrong (the
// front end shows "FILE:LINE: WHAT"), and leaves `file` empty.
bool ParseResponseFile(std::string_view text, TResponseFile& file, TStudyError& error);
