#pragma once
// A recorded sample as the Python module hands it out: its time, then the five quantities in
// the order of a `record` file (Time, VaneRot, ServoRot, RudderRot, Course, Heel), each the
// model's own 80-bit extended number in the 16 bytes NumPy's longdouble takes on x86-64. Rows
// live in zeroed memory and only their numbers are ever written, so the six bytes beside each
// number stay zero and equal samples are equal bytes, whatever thread wrote them.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "extended.h"
#include "sample_columns.h"
#include "samples.h"

static_assert(sizeof(Extended) == 16, "NumPy's longdouble on x86-64 is the 80-bit number in 16 bytes");

inline constexpr size_t kRowValues = 1 + kSampleColumnCount;

struct TSampleRow {
  Extended Values[kRowValues];
};

// "Time", then the column names in CSV order.
const std::array<std::string_view, kRowValues>& RowColumnNames();

// The row of a sample recorded at `time`.
void FillRow(TSampleRow& row, Extended time, const TDS& sample);

// Zeroed rows that never move, for NumPy views to point into.
class TZeroedRows {
 public:
  explicit TZeroedRows(size_t capacity);
  TZeroedRows(const TZeroedRows&) = delete;
  TZeroedRows& operator=(const TZeroedRows&) = delete;

  TSampleRow* Data() { return FRows.get(); }
  const TSampleRow* Data() const { return FRows.get(); }
  size_t Capacity() const { return FCapacity; }

 private:
  struct TFree {
    void operator()(TSampleRow* rows) const;
  };
  std::unique_ptr<TSampleRow[], TFree> FRows;
  size_t FCapacity;
};
