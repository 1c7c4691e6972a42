#pragma once
// The panel's history with each sample's time, kept in step with the form's own history (which
// holds no times): every sample the form records is appended, and when the history has been
// emptied (the chart's wrap, a time reset) the store starts again too.
//
// What a snapshot hands out never changes: a snapshot shares the rows it covers, samples are
// only ever added behind them, and a store that must start again or grow while rows are shared
// takes fresh rows instead of writing over them. So a NumPy view of a snapshot stays valid and
// unchanged for as long as it lives, also after its panel has gone.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sample_rows.h"
#include "samples.h"

class TSampleStore {
 public:
  struct TSnapshot {
    std::shared_ptr<const TZeroedRows> Rows;  // null when empty
    size_t Count = 0;
  };

  // A sample the form has just recorded (and added to `history`) at `time`.
  void Heard(const TDScol& history, Extended time, const TDS& sample);
  // The samples of the history as it stands, with their times.
  TSnapshot Snapshot(const TDScol& history);

 private:
  // Starts again when the history has been emptied since the store last looked.
  void Follow(const TDScol& history);

  std::shared_ptr<TZeroedRows> FRows;
  size_t FCount = 0;
  uint64_t FEdition = 0;
};
