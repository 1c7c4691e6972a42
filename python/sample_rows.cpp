/*
 * Turns samples into rows and owns the zeroed memory they live in. RowColumnNames and FillRow walk
 * the same column table, both shifted by one for the time, so a name's index is also its value's
 * index in a row.
 */
#include "sample_rows.h"

#include <cstdlib>
#include <new>

const std::array<std::string_view, kRowValues>& RowColumnNames() {
  static const std::array<std::string_view, kRowValues> names = [] {
    std::array<std::string_view, kRowValues> n{};
    n[0] = "Time";
    for (size_t i = 0; i < kSampleColumnCount; ++i) n[i + 1] = kSampleColumnsInCsvOrder[i]->Name;
    return n;
  }();
  return names;
}

void FillRow(TSampleRow& row, Extended time, const TDS& sample) {
  row.Values[0] = time;
  for (size_t i = 0; i < kSampleColumnCount; ++i) row.Values[i + 1] = sample.*kSampleColumnsInCsvOrder[i]->Member;
}

// calloc: the zeroes are the padding bytes' too, which no assignment of a number writes.
TZeroedRows::TZeroedRows(size_t capacity)
    : FRows(static_cast<TSampleRow*>(std::calloc(capacity > 0 ? capacity : 1, sizeof(TSampleRow)))),
      FCapacity(capacity) {
  // A capacity of zero still asks for one row, so null here means that memory ran out.
  if (!FRows) throw std::bad_alloc();
}

void TZeroedRows::TFree::operator()(TSampleRow* rows) const { std::free(rows); }
