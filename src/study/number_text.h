#pragma once
// Numbers as a study writes and reads them: the texts it types into numeric fields, the texts of
// its metrics, and the numbers and counts of a study file. Every text is independent of the
// process locale.

#include <cstdint>
#include <string>
#include <string_view>

// The shortest decimal text that strtod reads back as the same double ("0.1", "1e-05", "-0",
// "inf", "nan"): what a metric shows.
std::string ShortestText(double value);

// The shortest decimal text that a numeric field reads back (GetValue) as the same double, for
// a finite value: the value rounded to 1, 2, ... 17 significant digits until the field reads
// it back, written like ShortestText (plain or exponent form, whichever is shorter; the field
// reads both). The field's parse is not always correctly rounded, so this can differ from
// ShortestText.
std::string FieldValueText(double value);

// A word of a study file read as a number the way a numeric field reads it (a decimal comma is
// accepted); false when the word is no number or lies beyond the double range.
bool ReadFieldNumber(std::string_view word, double& value);

// Digits only (no sign, no blanks), at most `max`; false otherwise.
bool ReadWholeNumber(std::string_view word, uint64_t max, uint64_t& value);
