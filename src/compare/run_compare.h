#pragma once
// Two recorded runs compared sample by sample: their samples are aligned on time, and each
// chosen column's matched values are compared against the tolerance.
//
// Alignment: the two files are walked side by side in their order. Samples at the same time
// (equal as numbers, which a run and its repetition give to the bit) are compared; when the
// times differ, the sample with the earlier time has no partner and the walk goes on past it in
// its file only. Unmatched samples are counted, never interpolated: an interpolated value is one
// the model never produced, and a designer checking a change against a reference run wants to
// hear that the runs were not sampled alike (another time step, a longer run) rather than have
// it blurred into the differences. A file whose time goes back (a reset, or a second run
// appended to the file) is walked the same way, so two files with the same resets still align.

#include <cstddef>
#include <optional>
#include <vector>

#include "compare_settings.h"
#include "extended.h"
#include "sample_columns.h"
#include "samples_csv.h"

struct TTimeAlignment {
  size_t Matched = 0;  // pairs of samples at the same time
  size_t OnlyA = 0;    // samples of the first file without a partner
  size_t OnlyB = 0;    // samples of the second file without a partner
  // The time of the first sample, in the walk, that has no partner.
  std::optional<Extended> FirstUnmatched;
};

struct TColumnDifference {
  const TSampleColumn* Column = nullptr;
  // The largest difference over the matched samples (0 when none matched).
  Extended MaxDiff = 0;
  // The time of the first matched sample whose difference is above the tolerance.
  std::optional<Extended> FirstExceed;
};

struct TRunComparison {
  TTimeAlignment Time;
  std::vector<TColumnDifference> Columns;  // in the settings' order

  // True when every sample has a partner and no difference is above the tolerance.
  bool Agree() const;
};

// The difference of two values of one column: |a - b| for numbers; 0 for two NaNs and for
// equal infinities (the same outcome in both runs); infinity when only one is a NaN, for
// infinities of opposite signs or one infinity (never within a tolerance). -0 equals 0.
Extended ValueDifference(Extended a, Extended b);

// Compares two timed files (HasTime, one time per sample; std::invalid_argument otherwise).
TRunComparison CompareRuns(const TSamplesCsv& a, const TSamplesCsv& b, const TCompareSettings& settings);
