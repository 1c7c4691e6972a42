#pragma once
// Reading the two files that `compare` is given: each must be a file written by `record`, with
// a time per sample; a sample history without times (the `samples` command, the window's
// export) is refused rather than compared by position, since a history wraps at the chart's
// width and its rows carry no time to align on.

#include <optional>
#include <string>

#include "compare_settings.h"
#include "io_error.h"
#include "run_compare.h"
#include "samples_csv.h"

// What `compare` is asked: the two files, and what to compare.
struct TCompareRequest {
  std::string A;
  std::string B;
  TCompareSettings Settings;
};

// Reads a timed samples file. A failure is a Read or Open error of `path` whose reason is the
// system's, ParseSamplesCsv's "line N: ..." or the refusal of a file without times; `result`
// is then empty.
[[nodiscard]] std::optional<TIoError> ReadRecordFile(const std::string& path, TSamplesCsv& result);

struct TCompareOutcome {
  std::optional<TIoError> Error;  // the first file that could not be read or was refused
  TRunComparison Comparison;      // when there is no error
};

// Reads both files (A first) and compares them.
TCompareOutcome CompareRecordFiles(const TCompareRequest& request);
