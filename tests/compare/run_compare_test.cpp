// Two runs compared: alignment on time, the largest difference and the first time above the
// tolerance per column, NaN and infinity, and the report's lines. The pairs are small timed
// files as `record` writes them.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "compare_report.h"
#include "compare_settings.h"
#include "run_compare.h"
#include "samples_csv.h"

namespace {

// Builds pairs of small runs from text rows, compares them and checks the outcome down to the
// characters of the report. The rows go through ParseSamplesCsv into two TSamplesCsv, CompareRuns
// aligns them on time under a TCompareSettings, and ComparisonReport turns the resulting
// TRunComparison into the lines checked here. A table covers the pairs; separate tests cover
// chosen columns, the fields of the result, a file without times and the difference of two values.
// The tests share only constants, so their order does not matter.
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
// A NaN compares unequal to itself, so it serves here as an input and not as a result expected by
// EXPECT_EQ.
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// A timed file of rows "Time,VaneRot,ServoRot,RudderRot,Course,Heel".
TSamplesCsv Timed(const std::vector<std::string>& rows) {
  // The timed header is what gives the parsed rows their times. With no rows the text is the
  // header alone, which must still parse.
  std::string text = std::string(kTimedSamplesCsvHeader) + "\n";
  for (const std::string& row : rows) text += row + "\n";
  TSamplesCsv file;
  std::string error;
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
  // the file does not allow. After a failed parse the caller goes on with whatever the file holds.
  EXPECT_TRUE(ParseSamplesCsv(text, file, error)) << error;
  return file;
}

// The report's line for the alignment.
std::string TimeLine(int matched, int only_a, int only_b, const std::string& first) {
  // The closing newline belongs to the line, since the tests append the column lines directly to
  // it.
  return "Time matched=" + std::to_string(matched) + " only_a=" + std::to_string(only_a) +
         " only_b=" + std::to_string(only_b) + " first_unmatched=" + first + "\n";
}

// The lines of five columns that agree exactly.
const std::string kAllEqual =
    "VaneRot max_diff=0 first_exceed=none\n"
    "ServoRot max_diff=0 first_exceed=none\n"
    "RudderRot max_diff=0 first_exceed=none\n"
    "Course max_diff=0 first_exceed=none\n"
    "Heel max_diff=0 first_exceed=none\n";

// The times of the rows below as the report writes them.
const std::string kT1 = "0.100000000000000000001";
// 21 significant digits tell an extended from its neighbours. 0.2 has no finite binary form, so
// its rounding shows as the final 3.
const std::string kT2 = "0.200000000000000000003";
const std::string kT3 = "0.300000000000000000011";

// The values are exact in binary, so a difference such as 86.25 - 86 = 0.25 carries no rounding
// and can be held against a tolerance of exactly 0.25.
const std::vector<std::string> kReference{
    "0.1,1,2,3,85,15",
    "0.2,1.5,2.5,3.5,86,16",
    "0.3,2,3,4,87,17",
};

// Two runs agree when no row is left unmatched and no compared column exceeds the tolerance. The
// tolerance does not loosen the alignment: with times shifted by 0.05 and a tolerance of 1000,
// still nothing matches.
TEST(CompareRuns, TableOfPairs) {
  // The report and the verdict are stated separately because zero differences in the columns do
  // not imply agreement: when B lacks the row at 0.2, the columns are equal and the runs still
  // disagree.
  struct TRow {
    const char* Why;
    std::vector<std::string> A;
    std::vector<std::string> B;
    Extended Tolerance;
    std::string Report;
    bool Agree;
  };
  // With tolerance 0.5, VaneRot differs by 0.25, 1 and 3: the largest is 3, but the first above
  // 0.5 is the 1 at time 0.2. With a reset in A only, 0.1 and 0.2 match once; A's second 0.1 and
  // 0.2 and B's 0.3 are left over, giving counts 2, 2 and 1. The values 1e4932 and -1e4932 lie
  // 2e4932 apart, above the largest extended of about 1.19e4932, hence inf.
  const std::vector<TRow> rows{
      {"equal", kReference, kReference, 0, TimeLine(3, 0, 0, "none") + kAllEqual, true},
      {"numbers, not texts: -0 is 0, 1.50 is 1.5",
       {"0.1,0,0,0,85,15", "0.2,1.5,0,0,85,15"},
       {"0.1,-0,0,0,85.0,1.5e1", "0.2,1.50,0,-0,85,15"},
       0,
       TimeLine(2, 0, 0, "none") + kAllEqual,
       true},
      {"one value off",
       kReference,
       {"0.1,1,2,3,85,15", "0.2,1.5,2.5,3.5,86.25,16", "0.3,2,3,4,87,17"},
       0,
       TimeLine(3, 0, 0, "none") +
           "VaneRot max_diff=0 first_exceed=none\n"
           "ServoRot max_diff=0 first_exceed=none\n"
           "RudderRot max_diff=0 first_exceed=none\n"
           "Course max_diff=0.25 first_exceed=" +
           kT2 +
           "\n"
           "Heel max_diff=0 first_exceed=none\n",
       false},
      {"a difference equal to the tolerance is within it",
       kReference,
       {"0.1,1,2,3,85,15", "0.2,1.5,2.5,3.5,86.25,16", "0.3,2,3,4,87,17"},
       0.25L,
       TimeLine(3, 0, 0, "none") + "VaneRot max_diff=0 first_exceed=none\n"
                                   "ServoRot max_diff=0 first_exceed=none\n"
                                   "RudderRot max_diff=0 first_exceed=none\n"
                                   "Course max_diff=0.25 first_exceed=none\n"
                                   "Heel max_diff=0 first_exceed=none\n",
       true},
      {"the first time above the tolerance, not the first difference, nor the largest",
       kReference,
       {"0.1,1.25,2,3,85,15", "0.2,2.5,2.5,3.5,86,16", "0.3,5,3,4,87,17"},
       0.5L,
       TimeLine(3, 0, 0, "none") + "VaneRot max_diff=3 first_exceed=" + kT2 + "\n" +
           "ServoRot max_diff=0 first_exceed=none\n"
           "RudderRot max_diff=0 first_exceed=none\n"
           "Course max_diff=0 first_exceed=none\n"
           "Heel max_diff=0 first_exceed=none\n",
       false},
      {"shifted times: nothing matches, the earliest unmatched is named",
       kReference,
       {"0.15,1,2,3,85,15", "0.25,1.5,2.5,3.5,86,16", "0.35,2,3,4,87,17"},
       1000,
       TimeLine(0, 3, 3, kT1) + kAllEqual,
       false},
      {"a time off by the least amount is another time",
       {"0.100000000000000000001,1,2,3,85,15"},
       {"0.100000000000000000008,1,2,3,85,15"},  // the next extended value
       0,
       TimeLine(0, 1, 1, kT1) + kAllEqual,
       false},
      {"a row missing in B",
       kReference,
       {"0.1,1,2,3,85,15", "0.3,2,3,4,87,17"},
       0,
       TimeLine(2, 1, 0, kT2) + kAllEqual,
       false},
      {"a row missing in A, and the other rows off",
       {"0.1,1,2,3,85,15", "0.3,2,3,4,87,17"},
       {"0.1,1,2,3,85,15", "0.2,1.5,2.5,3.5,86,16", "0.3,2,3,4,87.5,17"},
       0,
       TimeLine(2, 0, 1, kT2) +
           "VaneRot max_diff=0 first_exceed=none\n"
           "ServoRot max_diff=0 first_exceed=none\n"
           "RudderRot max_diff=0 first_exceed=none\n"
           "Course max_diff=0.5 first_exceed=" +
           kT3 + "\n" + "Heel max_diff=0 first_exceed=none\n",
       false},
      {"B runs longer",
       kReference,
       {"0.1,1,2,3,85,15", "0.2,1.5,2.5,3.5,86,16", "0.3,2,3,4,87,17", "0.4,2,3,4,87,17"},
       0,
       TimeLine(3, 0, 1, "0.400000000000000000005") + kAllEqual,
       false},
      {"B is empty", kReference, {}, 0, TimeLine(0, 3, 0, kT1) + kAllEqual, false},
      {"both empty: two runs without samples agree", {}, {}, 0, TimeLine(0, 0, 0, "none") + kAllEqual, true},
      {"NaN against NaN is the same outcome; infinities of one sign too",
       {"0.1,nan,inf,-inf,85,15"},
       {"0.1,-nan,inf,-inf,85,15"},
       0,
       TimeLine(1, 0, 0, "none") + kAllEqual,
       true},
      {"NaN or infinity against anything else is an infinite difference",
       {"0.1,nan,inf,inf,85,15", "0.2,1,2,3,nan,15"},
       {"0.1,1,1e4000,-inf,85,15", "0.2,1,2,3,86,inf"},
       1e4000L,
       TimeLine(2, 0, 0, "none") + "VaneRot max_diff=inf first_exceed=" + kT1 + "\n" +
           "ServoRot max_diff=inf first_exceed=" + kT1 + "\n" + "RudderRot max_diff=inf first_exceed=" + kT1 + "\n" +
           "Course max_diff=inf first_exceed=" + kT2 + "\n" + "Heel max_diff=inf first_exceed=" + kT2 + "\n",
       false},
      {"a difference beyond the range is infinite, not a fault",
       {"0.1,1e4932,0,0,85,15"},
       {"0.1,-1e4932,0,0,85,15"},
       0,
       TimeLine(1, 0, 0, "none") + "VaneRot max_diff=inf first_exceed=" + kT1 + "\n" +
           "ServoRot max_diff=0 first_exceed=none\n"
           "RudderRot max_diff=0 first_exceed=none\n"
           "Course max_diff=0 first_exceed=none\n"
           "Heel max_diff=0 first_exceed=none\n",
       false},
      {"the same reset in both files: the time goes back and still aligns",
       {"0.1,1,2,3,85,15", "0.2,1,2,3,85,15", "0.1,1,2,3,85,15", "0.2,1,2,3,85,15"},
       {"0.1,1,2,3,85,15", "0.2,1,2,3,85,15", "0.1,1,2,3,85,15", "0.2,1,2,3,85,15"},
       0,
       TimeLine(4, 0, 0, "none") + kAllEqual,
       true},
      {"a reset in one file only",
       {"0.1,1,2,3,85,15", "0.2,1,2,3,85,15", "0.1,1,2,3,85,15", "0.2,1,2,3,85,15"},
       {"0.1,1,2,3,85,15", "0.2,1,2,3,85,15", "0.3,1,2,3,85,15"},
       0,
       TimeLine(2, 2, 1, kT1) + kAllEqual,
       false},
  };
  // The expectations in the loop are not fatal, so one failing pair does not hide the later ones.
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    // Built anew for each pair, so no tolerance carries over. The columns stay at their default,
    // which selects the five of the file in its order.
    TCompareSettings settings;
    settings.Tolerance = row.Tolerance;
    // Both files are temporaries that end with this statement, so the result read below must not
    // depend on their storage.
    const TRunComparison comparison = CompareRuns(Timed(row.A), Timed(row.B), settings);
    EXPECT_EQ(ComparisonReport(comparison), row.Report);
    EXPECT_EQ(comparison.Agree(), row.Agree);
  }
}

// The list sets both the selection and the order of the report: Heel comes first here although the
// file has Course before it.
TEST(CompareRuns, OnlyTheChosenColumnsInTheirOrder) {
  TCompareSettings settings;
  std::string error;
  // Fatal, because after a failed parse the comparison could run on other columns than the ones
  // expected below.
  ASSERT_TRUE(ParseColumnList("Heel,Course", settings.Columns, error)) << error;
  // VaneRot differs, but it is not looked at.
  const TRunComparison comparison = CompareRuns(
      Timed(kReference), Timed({"0.1,9,2,3,85,15", "0.2,1.5,2.5,3.5,86,16.5", "0.3,2,3,4,87,17"}), settings);
  // Heel is 16 against 16.5 at time 0.2, so 0.5 exceeds the default tolerance there. VaneRot's 1
  // against 9 leaves no line.
  EXPECT_EQ(ComparisonReport(comparison), TimeLine(3, 0, 0, "none") + "Heel max_diff=0.5 first_exceed=" + kT2 + "\n" +
                                              "Course max_diff=0 first_exceed=none\n");
  EXPECT_FALSE(comparison.Agree());
  settings.Columns.pop_back();
  settings.Tolerance = 0.5L;
  EXPECT_TRUE(CompareRuns(Timed(kReference), Timed(kReference), settings).Agree());
}

// The time 0.2 is only in A and 0.4 only in B, so 0.1 and 0.3 match and the earlier leftover, 0.2,
// is the first unmatched.
TEST(CompareRuns, TheFieldsOfTheResult) {
  const TRunComparison comparison =
      CompareRuns(Timed(kReference), Timed({"0.1,1,2,3,85,15", "0.3,2,3,4,87.5,17", "0.4,2,3,4,87,17"}), {});
  EXPECT_EQ(comparison.Time.Matched, 2u);
  EXPECT_EQ(comparison.Time.OnlyA, 1u);
  EXPECT_EQ(comparison.Time.OnlyB, 1u);
  // Fatal, because the next check dereferences it.
  ASSERT_TRUE(comparison.Time.FirstUnmatched);
  // Exact equality holds because the text 0.2 and the literal 0.2L round to the same extended.
  EXPECT_EQ(*comparison.Time.FirstUnmatched, 0.2L);
  // Guards the index below.
  ASSERT_EQ(comparison.Columns.size(), kSampleColumnCount);
  const TColumnDifference& course = comparison.Columns[3];
  EXPECT_EQ(course.Column->Name, "Course");
  EXPECT_EQ(course.MaxDiff, 0.5L);
  ASSERT_TRUE(course.FirstExceed);
  // The 0.5 is 87 against 87.5 at time 0.3. The unmatched rows at 0.2 and 0.4 take no part in the
  // column differences.
  EXPECT_EQ(*course.FirstExceed, 0.3L);
}

// Without times there is nothing to align on, so the refusal is an exception and not a report of
// unmatched rows. It must come whichever side lacks them.
TEST(CompareRuns, RefusesAHistoryWithoutTimes) {
  TSamplesCsv history;
  std::string error;
  // The history is a valid file of its own kind: parsing accepts it, and the refusal comes from
  // the comparison.
  ASSERT_TRUE(ParseSamplesCsv(std::string(kSamplesCsvHeader) + "\n1,2,3,4,5\n", history, error)) << error;
  EXPECT_THROW(CompareRuns(history, Timed(kReference), {}), std::invalid_argument);
  EXPECT_THROW(CompareRuns(Timed(kReference), history, {}), std::invalid_argument);
}

// No difference expected here is NaN: a pair of NaNs counts as 0 and a NaN against a number as
// infinity, so the result can be ordered and held against a tolerance.
TEST(ValueDifference, NumbersNaNsAndInfinities) {
  struct TRow {
    Extended A;
    Extended B;
    Extended Difference;
  };
  // The size must match the rows: with too few, the rest are filled with zeros and pass as 0
  // against 0.
  const std::array<TRow, 12> rows{{
      {1, 1, 0},
      {1.5L, 1, 0.5L},
      {1, 1.5L, 0.5L},
      {-0.0L, 0, 0},
      {-2, 3, 5},
      {kNaN, kNaN, 0},
      {kNaN, -kNaN, 0},
      {kNaN, 1, kInf},
      {0, kNaN, kInf},
      {kInf, kInf, 0},
      {kInf, -kInf, kInf},
      {-kInf, 1e4000L, kInf},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(FormatExtended(row.A) + " against " + FormatExtended(row.B));
    EXPECT_EQ(ValueDifference(row.A, row.B), row.Difference);
    // The difference is a magnitude, so swapping the operands must not change it.
    EXPECT_EQ(ValueDifference(row.B, row.A), row.Difference);
  }
}

}  // namespace
