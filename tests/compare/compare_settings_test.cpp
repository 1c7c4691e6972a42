// The texts after --abs and --columns: what is taken, in which order, and what is refused.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "compare_settings.h"
#include "sample_columns.h"

namespace {

// Two parsers are tested, one for a tolerance and one for a list of columns, along with the
// settings that hold when neither is used. Both parsers return whether the text was taken and
// write to the caller's value and error string, so the tests start from a known value and check
// that a refusal leaves it alone. Columns are handled as pointers into the table of sample
// columns, which the helper here turns into names for comparing.
std::vector<std::string_view> Names(const std::vector<const TSampleColumn*>& columns) {
  std::vector<std::string_view> names;
  for (const TSampleColumn* column : columns) names.push_back(column->Name);
  return names;
}

TEST(CompareSettings, DefaultsAreExactAndEveryColumnInCsvOrder) {
  const TCompareSettings settings;
  EXPECT_EQ(settings.Tolerance, 0);
  std::vector<std::string_view> expected;
  for (const TSampleColumn* column : kSampleColumnsInCsvOrder) expected.push_back(column->Name);
  EXPECT_EQ(Names(settings.Columns), expected);
  // The names are also written out, so a change of order in the table itself is noticed, which the
  // comparison with the table cannot do.
  EXPECT_EQ(Names(settings.Columns),
            (std::vector<std::string_view>{"VaneRot", "ServoRot", "RudderRot", "Course", "Heel"}));
}

TEST(ParseTolerance, TakesFiniteNumbersFromZeroUp) {
  struct TRow {
    const char* Text;
    Extended Value;
  };
  // The values carry the L suffix because 0.001 as a double would differ from the same text read
  // in higher precision. 1e4000 is far beyond the range of a double, so it shows that the text is
  // not read through one. "-0" passes because it compares equal to 0.
  const std::array<TRow, 6> rows{
      {{"0", 0}, {"-0", 0}, {"0.001", 0.001L}, {"1e-6", 1e-6L}, {"2.5", 2.5L}, {"1e4000", 1e4000L}}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Text);
    // No accepted tolerance is negative, so a parser that reported success without storing a value
    // would be caught.
    Extended tolerance = -1;
    std::string error;
    ASSERT_TRUE(ParseTolerance(row.Text, tolerance, error)) << error;
    EXPECT_EQ(tolerance, row.Value);
  }
}

TEST(ParseTolerance, RefusesWhatIsNoToleranceAndKeepsTheOldValue) {
  // Spaces on either side, a leading plus and a decimal comma are refused, as is 1e99999, which is
  // too large to be finite.
  for (const char* text : {"", "-0.1", "inf", "nan", "x", "0,1", " 1", "+1", "1e99999", "0.1 "}) {
    SCOPED_TRACE(text);
    Extended tolerance = 7;
    std::string error;
    EXPECT_FALSE(ParseTolerance(text, tolerance, error));
    EXPECT_EQ(error, "bad tolerance \"" + std::string(text) + "\" (a finite number from 0 up)");
    EXPECT_EQ(tolerance, 7);
  }
}

TEST(ParseColumnList, KeepsTheOrderGiven) {
  std::vector<const TSampleColumn*> columns;
  std::string error;
  ASSERT_TRUE(ParseColumnList("Heel,Course", columns, error)) << error;
  EXPECT_EQ(Names(columns), (std::vector<std::string_view>{"Heel", "Course"}));
  // The same vector is used again: a new list replaces the two columns from before and is not
  // added to them.
  ASSERT_TRUE(ParseColumnList("ServoRot", columns, error)) << error;
  EXPECT_EQ(Names(columns), (std::vector<std::string_view>{"ServoRot"}));
  // Every column of the table can be chosen by its name.
  for (const TSampleColumn& column : kSampleColumns) {
    ASSERT_TRUE(ParseColumnList(column.Name, columns, error)) << column.Name;
    ASSERT_EQ(columns.size(), 1u);
    // Addresses are compared, so the result must point at the table's own entry and not at a copy.
    // The size is asserted first because reading columns[0] of an empty vector is undefined.
    EXPECT_EQ(columns[0], &column);
  }
}

TEST(ParseColumnList, RefusesUnknownEmptyAndRepeatedNames) {
  const std::string known = " (the columns are VaneRot, ServoRot, RudderRot, Course, Heel)";
  struct TRow {
    const char* Text;
    std::string Error;
  };
  const std::array<TRow, 8> rows{{
      {"course", "unknown column \"course\"" + known},
      {"Course,Pitch", "unknown column \"Pitch\"" + known},
      {"Time", "unknown column \"Time\"" + known},
      {"Course ", "unknown column \"Course \"" + known},
      {"", "an empty column name in the list" + known},
      {"Course,", "an empty column name in the list" + known},
      {",Course", "an empty column name in the list" + known},
      {"Heel,Course,Heel", "the column Heel is named twice"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Text);
    // The vector starts with one column, so that clearing it on a refusal would show.
    std::vector<const TSampleColumn*> columns{&kSampleColumns[0]};
    std::string error;
    EXPECT_FALSE(ParseColumnList(row.Text, columns, error));
    EXPECT_EQ(error, row.Error);
    EXPECT_EQ(columns.size(), 1u);  // unchanged
  }
}

}  // namespace
