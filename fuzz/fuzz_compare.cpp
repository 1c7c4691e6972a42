// libFuzzer target: `compare`'s inputs. The input is "OPTIONS\n" (a tolerance and a column list,
// as --abs and --columns take them; either may be refused), then file A, a NUL, file B. Each file
// is read line by line as the file reader reads it; a text it refuses is refused with a line
// of it. Two record files compare as the README says: every sample of each is matched or counted
// alone, the runs agree exactly when nothing is alone and nothing is above the tolerance, a file
// agrees with itself, swapping the files swaps what is alone and keeps the differences, and the
// report has one line for the time and one per column.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compare_report.h"
#include "compare_settings.h"
#include "run_compare.h"
#include "samples_csv.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The file read a line at a time, as ReadSamplesCsvFile reads it, and checked against the
// whole-text reader; false when either refuses it.
bool Read(std::string_view text, TSamplesCsv& file) {
  TSamplesCsvReader reader;
  std::string error;
  bool ok = true;
  size_t pos = 0;
  while (ok && pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    ok = reader.Line(text.substr(pos, end - pos), error);
    pos = end + 1;
  }
  ok = ok && reader.Finish(file, error);
  TSamplesCsv whole;
  std::string whole_error;
  const bool whole_ok = ParseSamplesCsv(text, whole, whole_error);
  Check(ok == whole_ok);
  Check(ok ? error.empty() : error == whole_error && !error.empty());
  if (!ok) return false;
  Check(whole.HasTime == file.HasTime && SamplesCsv(whole.Samples) == SamplesCsv(file.Samples));
  Check(!file.HasTime || file.Times.size() == file.Samples.Count());
  return true;
}

size_t Lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t options_end = input.find('\n');
  if (options_end == std::string_view::npos) return 0;
  const std::string_view options = input.substr(0, options_end);
  input.remove_prefix(options_end + 1);
  TCompareSettings settings;
  std::string error;
  const size_t blank = options.find(' ');
  if (!ParseTolerance(options.substr(0, blank), settings.Tolerance, error)) Check(!error.empty());
  error.clear();
  if (blank != std::string_view::npos && !ParseColumnList(options.substr(blank + 1), settings.Columns, error)) {
    Check(!error.empty());
  }
  Check(!settings.Columns.empty() && settings.Tolerance >= 0);

  const size_t nul = input.find('\0');
  if (nul == std::string_view::npos) return 0;
  TSamplesCsv a, b;
  if (!Read(input.substr(0, nul), a) || !Read(input.substr(nul + 1), b)) return 0;
  if (!a.HasTime || !b.HasTime) return 0;  // compare refuses histories before comparing

  const TRunComparison ab = CompareRuns(a, b, settings);
  Check(ab.Time.Matched + ab.Time.OnlyA == a.Samples.Count());
  Check(ab.Time.Matched + ab.Time.OnlyB == b.Samples.Count());
  Check(ab.Time.FirstUnmatched.has_value() == (ab.Time.OnlyA + ab.Time.OnlyB > 0));
  Check(ab.Columns.size() == settings.Columns.size());
  bool exceeded = false;
  for (const TColumnDifference& column : ab.Columns) {
    Check(column.MaxDiff >= 0);
    Check(column.FirstExceed.has_value() == (column.MaxDiff > settings.Tolerance));
    exceeded |= column.FirstExceed.has_value();
  }
  Check(ab.Agree() == (ab.Time.OnlyA == 0 && ab.Time.OnlyB == 0 && !exceeded));

  const TRunComparison ba = CompareRuns(b, a, settings);
  Check(ba.Time.Matched == ab.Time.Matched && ba.Time.OnlyA == ab.Time.OnlyB && ba.Time.OnlyB == ab.Time.OnlyA);
  for (size_t c = 0; c < ab.Columns.size(); ++c) Check(ba.Columns[c].MaxDiff == ab.Columns[c].MaxDiff);
  Check(ba.Agree() == ab.Agree());

  const TRunComparison aa = CompareRuns(a, a, settings);
  Check(aa.Agree() && aa.Time.Matched == a.Samples.Count());

  const std::string report = ComparisonReport(ab);
  Check(report.starts_with("Time matched="));
  Check(Lines(report) == 1 + settings.Columns.size() && report.back() == '\n');
  return 0;
}
