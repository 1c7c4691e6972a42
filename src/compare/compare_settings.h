#pragma once
// What a comparison of two recorded runs looks at, the tolerance and the columns, and reading
// both from the texts a user types after --abs and --columns.

#include <string>
#include <string_view>
#include <vector>

#include "extended.h"
#include "sample_columns.h"

struct TCompareSettings {
  // Two values differ when their difference is above this; 0 asks for equal values, which a
  // repeated run gives, since the model is deterministic to the bit.
  Extended Tolerance = 0;
  // The columns compared, in the order they are reported: every column in CSV order unless
  // chosen.
  std::vector<const TSampleColumn*> Columns{kSampleColumnsInCsvOrder.begin(), kSampleColumnsInCsvOrder.end()};
};

// A tolerance written as the record files write a value ("0.001", "1e-6", "0"), at least 0 and
// finite. False with the reason in `error` otherwise; `tolerance` is then unchanged.
bool ParseTolerance(std::string_view text, Extended& tolerance, std::string& error);

// Column names of the sample-column table separated by commas ("Course,Heel"), each once; the
// result keeps their order. False with the reason in `error` otherwise (an unknown name is
// answered with the known ones); `columns` is then unchanged.
bool ParseColumnList(std::string_view text, std::vector<const TSampleColumn*>& columns, std::string& error);
