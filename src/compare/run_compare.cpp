/*
 * Merges the two files' time sequences with one index into each, as in a merge of sorted lists,
 * and updates the alignment counts and the column differences in the same pass. Agree then reads
 * its verdict from those totals alone.
 */
#include "run_compare.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

void CheckTimed(const TSamplesCsv& file) {
  // The walk uses one index for both Times and Samples, so unequal lengths would read past the end
  // of one of them.
  if (!file.HasTime || file.Times.size() != file.Samples.Count()) {
    throw std::invalid_argument("CompareRuns needs timed samples, one time per sample");
  }
}

}  // namespace

// Two files without samples agree, as nothing is unmatched and no column has a FirstExceed.
bool TRunComparison::Agree() const {
  if (Time.OnlyA != 0 || Time.OnlyB != 0) return false;
  for (const TColumnDifference& column : Columns) {
    if (column.FirstExceed) return false;
  }
  return true;
}

Extended ValueDifference(Extended a, Extended b) {
  constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : kInfinity;
  if (a == b) return 0;  // equal infinities too, whose difference would be a NaN
  // Infinite for one infinity, for infinities of opposite signs and for a difference beyond
  // the range: unchecked extended arithmetic gives exactly that.
  return std::fabs(a - b);
}

TRunComparison CompareRuns(const TSamplesCsv& a, const TSamplesCsv& b, const TCompareSettings& settings) {
  CheckTimed(a);
  CheckTimed(b);
  TRunComparison result;
  for (const TSampleColumn* column : settings.Columns) result.Columns.push_back({column, 0, std::nullopt});

  TTimeAlignment& time = result.Time;
  const auto unmatched = [&time](Extended t, size_t& count) {
    if (!time.FirstUnmatched) time.FirstUnmatched = t;
    ++count;
  };
  size_t i = 0;
  size_t j = 0;
  // With times 0, 1, 2 in a and 0, 2, 3 in b, 0 matches, 1 counts for OnlyA, 2 matches and 3 is
  // left to the loops below: Matched is 2, OnlyA and OnlyB are 1, and FirstUnmatched is 1.
  while (i < a.Times.size() && j < b.Times.size()) {
    const Extended ta = a.Times[i];
    const Extended tb = b.Times[j];
    if (ta < tb) {
      unmatched(ta, time.OnlyA);
      ++i;
    } else if (tb < ta) {
      unmatched(tb, time.OnlyB);
      ++j;
    } else {
      const TDS& sa = a.Samples.Items(i);
      const TDS& sb = b.Samples.Items(j);
      for (TColumnDifference& column : result.Columns) {
        const Extended difference = ValueDifference(sa.*column.Column->Member, sb.*column.Column->Member);
        // MaxDiff also grows within the tolerance, so a column can show a nonzero max_diff beside
        // first_exceed=none. A difference equal to the tolerance does not exceed it.
        if (difference > column.MaxDiff) column.MaxDiff = difference;
        if (difference > settings.Tolerance && !column.FirstExceed) column.FirstExceed = ta;
      }
      ++time.Matched;
      ++i;
      ++j;
    }
  }
  // At most one of these two loops has samples left, since the walk ends when either file runs
  // out.
  for (; i < a.Times.size(); ++i) unmatched(a.Times[i], time.OnlyA);
  for (; j < b.Times.size(); ++j) unmatched(b.Times[j], time.OnlyB);
  return result;
}
