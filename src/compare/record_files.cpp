/*
 * Loads both files and passes them to CompareRuns only when each was read and has times; an error
 * in A returns before B is opened.
 */
#include "record_files.h"

#include <utility>

std::optional<TIoError> ReadRecordFile(const std::string& path, TSamplesCsv& result) {
  if (auto error = ReadSamplesCsvFile(path, result)) return error;
  // Refused here with the path and a reason, since CompareRuns would answer the same file with an
  // exception.
  if (!result.HasTime) {
    // The parse succeeded, so result is filled by now and has to be emptied.
    result = TSamplesCsv{};
    return TIoError{TIoAction::Read, path,
                    "line 1: a sample history without the " + std::string(kTimeColumn) +
                        " column; compare needs files written by record"};
  }
  return std::nullopt;
}

TCompareOutcome CompareRecordFiles(const TCompareRequest& request) {
  TCompareOutcome outcome;
  TSamplesCsv a;
  TSamplesCsv b;
  if (auto error = ReadRecordFile(request.A, a)) {
    outcome.Error = std::move(error);
  } else if (auto error_b = ReadRecordFile(request.B, b)) {
    outcome.Error = std::move(error_b);
  } else {
    outcome.Comparison = CompareRuns(a, b, request.Settings);
  }
  return outcome;
}
