#pragma once
// Numbers as a study writes and reads them: the texts it types into numeric fields, the texts of
// its metrics, and the numbers and counts of a study file. Every text is independent of the
// process locale.

#include <cstdint>
#include <string>
#include <string_view>

struct TFieldSpec;

// The shortest decimal text that strtod reads back as the same double ("0.1", "1e-05", "-0",
// "inf", "nan"): what a metric shows.
std::string ShortestText(double value);

// The shortest decimal text that a numeric field reads back (GetValue) as the same double, for
// a finite value: the value rounded to 1, 2, ... 17 significant digits until the field reads
// it back. Plain ("0.00125", "100000") for decimal exponents from -5 to 15, exponent form
// ("1.25e-06", "1e+21") beyond, which the field reads too. The field's parse is not always
// correctly rounded, so the digits can differ from ShortestText's.
std::string FieldValueText(double value);

// A VALUE THE PROGRAM TYPES INTO A FIELD GOES THROUGH THIS FUNCTION: a study's range, log and
// lhs values, combine oat's, the stability search's probes, and every later design (tuning,
// sensitivity designs, a response's input). It is the shortest decimal text of `value` at the
// precision the field shows, its DecimalDgits ("0.2115" for 0.21147425268811285 in EdTcVRot's
// four decimals, "0.208" for 0.20800000000000002 in EdSpeed's three), rounded half away from
// zero as the field's own display rounds. A value so small that those decimals would keep fewer
// than three significant digits keeps three ("0.000316" in a field of four decimals), so that
// no value below the field's last place is typed as 0. The text is what is typed, shown,
// written in a study's CSV and drawn on a plot's axis; the field reads it back as the value the
// run uses (TypedValue), so the CSV is exact. Written in FieldValueText's forms ("1e+20"); a
// value that is not finite gives ShortestText's text.
std::string TypedValueText(const TFieldSpec& field, double value);

// The number the field reads from TypedValueText(field, value): the value a run uses. Typing
// it again gives the same text.
double TypedValue(const TFieldSpec& field, double value);

// The number a field reads from the shortest decimal text within `slack` of `value` (value
// itself when none is): round probe points, so that a search's reports read easily.
double ShortDecimalNear(double value, double slack);

// A derived figure as the program reports it (a metric in a report or a results table, an
// objective, a margin): the shortest decimal within 5 in the 6th digit ("0.211474" for
// 0.21147425268811285, "-0.5" for -0.49999999999999994), ShortestText's text for 0 and a
// value that is not finite. For reading only: files keep ShortestText's exact text.
std::string ReportNumber(double value);

// A word of a study file read as a number the way a numeric field reads it (a decimal comma is
// accepted); false when the word is no number, has no digit before its exponent ("." or "E5",
// which the field reads as 0) or lies beyond the double range.
bool ReadFieldNumber(std::string_view word, double& value);

// Whether a field reads `text` as 0 only because it is no number ("fast", ".", "E5"); false for
// a number as the field reads it (blanks anywhere and a decimal comma are fine, "1 000,5"), for
// a number beyond the double range (which the field reports as a fault) and for an empty or
// blank text (which empties the field).
bool FieldReadsNoNumber(std::string_view text);

// Digits only (no sign, no blanks), at most `max`; false otherwise.
bool ReadWholeNumber(std::string_view word, uint64_t max, uint64_t& value);
