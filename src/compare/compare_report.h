#pragma once
// The text of a comparison of two recorded runs, made to be read by scripts as well as by eye.
// First the alignment, under the time column's name, then one line per compared column in the
// settings' order; each line is the name and words "key=value" separated by single blanks:
//
//   Time matched=599 only_a=0 only_b=2 first_unmatched=60.0000000000000000035
//   VaneRot max_diff=0 first_exceed=none
//   Course max_diff=0.0123000000000000000001 first_exceed=12.3000000000000000003
//
// Numbers are written as the record files write them (%.21Lg: "inf" for a difference with a
// NaN), so a time can be found in the files as it stands; "none" where there is no time to
// give. The keys and their order are fixed.

#include <string>

#include "run_compare.h"

std::string ComparisonReport(const TRunComparison& comparison);
