// The command line: chart size, script, help and version, the compare command, and what is
// refused.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli_options.h"
#include "sample_columns.h"

namespace {

// Each test feeds a list of words to the parser and checks the result it returns: an error text
// that is empty on success, and options that hold what was asked for or the defaults. Parse takes
// its list by value so that a test can write the words in braces; the tables of refused lines hold
// vectors already and call ParseCommandLine directly. Tests that go on to check parsed options in
// detail first assert that the error is empty, so a refused line stops the test there. ColumnNames
// turns the chosen columns into names that can be compared as a list.
TCliParse Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(CliOptions, Defaults) {
  const TCliParse r = Parse({});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Action, TCliAction::Run);
  EXPECT_TRUE(r.Options.Paints);
  EXPECT_EQ(r.Options.ChartWidth, 1236);
  EXPECT_EQ(r.Options.ChartHeight, 395);
  EXPECT_EQ(r.Options.Script, "-");
  EXPECT_FALSE(r.Options.ReportPeakMemory);
}

TEST(CliOptions, ChartAndScript) {
  TCliParse r = Parse({"--chart", "20x100", "run.vsc"});
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.Paints);
  EXPECT_EQ(r.Options.ChartWidth, 20);
  EXPECT_EQ(r.Options.ChartHeight, 100);
  EXPECT_EQ(r.Options.Script, "run.vsc");

  // The script may stand before the options, and the = form must work like the form with a space.
  // Each parse returns a new result, so the 20x100 above does not carry over.
  r = Parse({"-", "--chart=none"});
  ASSERT_EQ(r.Error, "");
  EXPECT_FALSE(r.Options.Paints);
  // A paint into a file without a chart uses the window's size.
  EXPECT_EQ(r.Options.ChartWidth, 1236);
  EXPECT_EQ(r.Options.ChartHeight, 395);
  EXPECT_EQ(r.Options.Script, "-");

  // The later size has to switch painting on again, not just store its numbers. 100000 and 1 are
  // also the largest and smallest sides accepted.
  r = Parse({"--chart", "none", "--chart", "100000x1"});  // the last one counts
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.Paints);
  EXPECT_EQ(r.Options.ChartWidth, 100000);
  EXPECT_EQ(r.Options.ChartHeight, 1);
}

TEST(CliOptions, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Parse({"x.vsc", "--help"}).Options.Action, TCliAction::Help);
  EXPECT_EQ(Parse({"-h"}).Options.Action, TCliAction::Help);
  // The unknown option would be refused on its own; here the action must still be Version.
  EXPECT_EQ(Parse({"--version", "--bogus"}).Options.Action, TCliAction::Version);
  EXPECT_TRUE(Parse({"--peak-memory"}).Options.ReportPeakMemory);
}

TEST(CliOptions, Refused) {
  struct TRow {
    std::vector<std::string_view> Args;
    const char* Error;
  };
  // The message is compared whole, so a change of wording fails here too. The near misses matter
  // most: --charts must not pass as --chart, 0x100 is a width of zero and not a hexadecimal
  // number, 100001 is one past the limit, and -20x100 is read as the size although it begins with
  // a dash.
  const std::array<TRow, 11> rows{{
      {{"--chart"}, "--chart needs a size WxH or none"},
      {{"--chart="}, "bad chart size \"\" (WxH, each from 1 to 100000, or none)"},
      {{"--charts", "20x100"}, "unknown option \"--charts\""},
      {{"--chart", "20"}, "bad chart size \"20\" (WxH, each from 1 to 100000, or none)"},
      {{"--chart", "0x100"}, "bad chart size \"0x100\" (WxH, each from 1 to 100000, or none)"},
      {{"--chart", "20x100000x"}, "bad chart size \"20x100000x\" (WxH, each from 1 to 100000, or none)"},
      {{"--chart", "100001x1"}, "bad chart size \"100001x1\" (WxH, each from 1 to 100000, or none)"},
      {{"--chart", "20X100"}, "bad chart size \"20X100\" (WxH, each from 1 to 100000, or none)"},
      {{"--chart", "-20x100"}, "bad chart size \"-20x100\" (WxH, each from 1 to 100000, or none)"},
      {{"--verbose"}, "unknown option \"--verbose\""},
      {{"a.vsc", "b.vsc"}, "only one script can be run"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Error);
    EXPECT_EQ(ParseCommandLine(row.Args).Error, row.Error);
  }
}

TEST(CliOptions, UsageNamesEveryCommand) {
  const std::string usage = UsageText();
  // Each entry is looked up as a plain substring. "print [NAME" leaves its bracket open, so the
  // text after the name is not checked.
  for (const char* word :
       {"--chart WxH", "--chart none", "--help", "--version", "type NAME TEXT", "click NAME", "key NAME CODE",
        "step [N]", "tick [N]", "print [NAME", "state", "samples", "record FILE", "record off", "paint FILE",
        "echo TEXT", "compare A.csv B.csv", "--abs TOL", "--columns NAME,..."}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

// Keeps the order of the selection, so the tests can tell the order given on the command line from
// the order of the column table.
std::vector<std::string_view> ColumnNames(const TCliOptions& options) {
  std::vector<std::string_view> names;
  for (const TSampleColumn* column : options.Compare.Settings.Columns) names.push_back(column->Name);
  return names;
}

TEST(CliOptions, CompareTakesTwoFilesAndItsOptionsInAnyOrder) {
  TCliParse r = Parse({"compare", "ref.csv", "new.csv"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Action, TCliAction::Compare);
  EXPECT_EQ(r.Options.Compare.A, "ref.csv");
  EXPECT_EQ(r.Options.Compare.B, "new.csv");
  // Without options the comparison is exact and covers all five columns in table order.
  EXPECT_EQ(r.Options.Compare.Settings.Tolerance, 0);
  EXPECT_EQ(ColumnNames(r.Options),
            (std::vector<std::string_view>{"VaneRot", "ServoRot", "RudderRot", "Course", "Heel"}));

  r = Parse({"compare", "--columns", "Heel,Course", "ref.csv", "--abs", "0.01", "new.csv"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Action, TCliAction::Compare);
  EXPECT_EQ(r.Options.Compare.A, "ref.csv");
  EXPECT_EQ(r.Options.Compare.B, "new.csv");
  // 0.01 has no exact binary form, so a tolerance rounded to double on the way would not equal the
  // long double literal.
  EXPECT_EQ(r.Options.Compare.Settings.Tolerance, 0.01L);
  EXPECT_EQ(ColumnNames(r.Options), (std::vector<std::string_view>{"Heel", "Course"}));

  // The = forms; the last of an option given twice counts, as with --chart.
  r = Parse({"compare", "a.csv", "b.csv", "--abs=1e-6", "--columns=Course", "--abs", "2", "--columns=VaneRot"});
  // A repeated --columns replaces the earlier list and does not add to it: Course is gone and only
  // VaneRot remains.
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Compare.Settings.Tolerance, 2);
  EXPECT_EQ(ColumnNames(r.Options), (std::vector<std::string_view>{"VaneRot"}));

  // A tolerance that looks like an option is still the tolerance's text.
  EXPECT_EQ(Parse({"compare", "a.csv", "b.csv", "--abs", "-1"}).Error,
            "bad tolerance \"-1\" (a finite number from 0 up)");
  // Only as the first word: elsewhere it is a script's name.
  r = Parse({"--chart", "none", "compare"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Action, TCliAction::Run);
  EXPECT_EQ(r.Options.Script, "compare");
  // One file alone would be refused, yet help still decides the action.
  EXPECT_EQ(Parse({"compare", "a.csv", "--help"}).Options.Action, TCliAction::Help);
  EXPECT_EQ(Parse({"compare", "--version"}).Options.Action, TCliAction::Version);
}

TEST(CliOptions, CompareRefuses) {
  const std::string known = " (the columns are VaneRot, ServoRot, RudderRot, Course, Heel)";
  struct TRow {
    std::vector<std::string_view> Args;
    // A std::string and not a literal, since some rows append the list of known columns at run
    // time.
    std::string Error;
  };
  // A missing value and an empty one are different errors: --columns at the end of the line lacks
  // its list, while --columns= gives a list with one empty name. --chart is refused here although
  // it is valid without compare, and --absolute must not be taken for --abs.
  const std::vector<TRow> rows{
      {{"compare"}, "compare needs two files, A.csv and B.csv (given: 0)"},
      {{"compare", "a.csv"}, "compare needs two files, A.csv and B.csv (given: 1)"},
      {{"compare", "a.csv", "b.csv", "c.csv"}, "compare needs two files, A.csv and B.csv (given: 3)"},
      {{"compare", "a.csv", "b.csv", "--abs"}, "--abs needs a tolerance"},
      {{"compare", "a.csv", "b.csv", "--abs", "x"}, "bad tolerance \"x\" (a finite number from 0 up)"},
      {{"compare", "a.csv", "b.csv", "--abs=inf"}, "bad tolerance \"inf\" (a finite number from 0 up)"},
      {{"compare", "a.csv", "b.csv", "--columns"}, "--columns needs a list of columns"},
      {{"compare", "a.csv", "b.csv", "--columns", "Course,Pitch"}, "unknown column \"Pitch\"" + known},
      {{"compare", "a.csv", "b.csv", "--columns="}, "an empty column name in the list" + known},
      {{"compare", "a.csv", "b.csv", "--chart", "none"}, "unknown option of compare \"--chart\""},
      {{"compare", "a.csv", "b.csv", "--absolute", "1"}, "unknown option of compare \"--absolute\""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Error);
    EXPECT_EQ(ParseCommandLine(row.Args).Error, row.Error);
  }
}

}  // namespace
