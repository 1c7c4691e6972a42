// The script line parser: what each command takes from its line, and which lines are errors.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <utility>
#include <string>

#include "script_parser.h"

namespace {

// Feeds single script lines to the parser and compares what comes back, a command with its fields
// or an error message, with expected values. Most tests walk a table of rows and put the line into
// the trace, so that a failure names its row. Where a line should pass, the result is asked
// whether it is Ok before its command is read. No form and no runner takes part, so what is fixed
// here is the shape of a line, not whether its names exist. The helper that reads counts is also
// called directly, with limits of the test's own choosing.
struct TTextRow {
  const char* Line;
  TCommandKind Kind;
  // Empty for the commands that take no control name, such as echo, record and paint.
  const char* Name;
  const char* Text;
  // Goes into the trace beside the line; no check reads it.
  const char* Why;
};

// `type`, `echo`, `record` and `paint` keep their text; the rest of the line matters here.
constexpr std::array<TTextRow, 16> kTextRows{{
    {"type EdCourse 87,5", TCommandKind::Type, "EdCourse", "87,5", "plain"},
    {"type EdCourse  87,5 ", TCommandKind::Type, "EdCourse", " 87,5 ", "only the one blank goes"},
    {"type EdTimeStep", TCommandKind::Type, "EdTimeStep", "", "nothing after the name empties"},
    {"type EdTimeStep ", TCommandKind::Type, "EdTimeStep", "", "one blank and nothing"},
    {"type\tEdHeel\t1e30", TCommandKind::Type, "EdHeel", "1e30", "tabs are blanks"},
    {"type EdHeel 25\r", TCommandKind::Type, "EdHeel", "25", "a trailing CR is dropped"},
    {"type EdHeel 25\r\r", TCommandKind::Type, "EdHeel", "25\r", "only one CR is a line end"},
    {"  type EdHeel #1", TCommandKind::Type, "EdHeel", "#1", "indented; # inside a text"},
    {"echo", TCommandKind::Echo, "", "", "an empty line"},
    {"echo  a,  b ", TCommandKind::Echo, "", " a,  b ", "verbatim after the one blank"},
    {"record out.csv", TCommandKind::Record, "", "out.csv", "a file"},
    {"record  out file.csv  ", TCommandKind::Record, "", "out file.csv", "blanks around go"},
    {"record off", TCommandKind::RecordOff, "", "", "stops recording"},
    {"record off\r", TCommandKind::RecordOff, "", "", "CR dropped before the check"},
    {"record ./off", TCommandKind::Record, "", "./off", "a file named off"},
    {"paint chart.svg", TCommandKind::Paint, "", "chart.svg", "a file"},
}};

// Two rules for blanks meet in this table. `type` and `echo` lose just the one separating blank,
// so two blanks before 87,5 leave one in the text and trailing blanks stay. `record` strips both
// ends, so "  out file.csv  " gives "out file.csv" with the inner blank kept. The word off is
// compared as the entire argument, which is why "./off" is still a file.
TEST(ScriptParser, TextCommandsKeepTheirText) {
  for (const TTextRow& row : kTextRows) {
    // The first operand has to be a std::string, since two C strings cannot be joined with +.
    SCOPED_TRACE(std::string(row.Line) + " (" + row.Why + ")");
    const TParseResult r = ParseScriptLine(row.Line);
    // A failed ASSERT leaves the whole test, so the rows after a wrongly refused line are not
    // tried; the EXPECTs below let the loop go on.
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, row.Kind);
    EXPECT_EQ(r.Command.Name, row.Name);
    EXPECT_EQ(r.Command.Text, row.Text);
  }
}

// `append` counts as the option when it is the last word, stands apart from the name and has a
// file name before it. The trailing CR and blanks go first, so "append  \r" still matches. One
// such word is taken off: "out.csv append append" leaves the name "out.csv append" with the flag
// set.
TEST(ScriptParser, RecordStartsAfreshUnlessItAppends) {
  struct TRow {
    const char* Line;
    const char* File;
    bool Append;
  };
  const TRow rows[] = {
      {"record out.csv", "out.csv", false},
      {"record out.csv append", "out.csv", true},
      {"record  out file.csv\tappend  \r", "out file.csv", true},
      {"record append", "append", false},        // a file named append
      {"record out.csv append append", "out.csv append", true},
      {"record out.csvappend", "out.csvappend", false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult r = ParseScriptLine(row.Line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, TCommandKind::Record);
    EXPECT_EQ(r.Command.Text, row.File);
    EXPECT_EQ(r.Command.Append, row.Append);
  }
  EXPECT_FALSE(ParseScriptLine("paint chart.svg append").Command.Append);  // a paint is written whole
}

// An empty line is a success with a kind of its own, not an error, so a script may hold such lines
// anywhere. A # opens a comment as the first character that is not a blank; further on it belongs
// to the text, as in "type EdHeel #1" above.
TEST(ScriptParser, SkipsBlankLinesAndComments) {
  for (const char* line : {"", "\r", "   ", " \t \r", "# a comment", "   #indented", "#"}) {
    SCOPED_TRACE(line);
    const TParseResult r = ParseScriptLine(line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, TCommandKind::Nothing);
  }
}

struct TCountRow {
  const char* Line;
  TCommandKind Kind;
  // Holds 1 when the line gives no number.
  uint64_t Count;
};

// The blanks around the number are dropped before it is read, however many there are. The upper
// bound is tested from both sides: 1000000000 passes here, and 1000000001 is among the malformed
// lines below.
TEST(ScriptParser, RepetitionCounts) {
  constexpr std::array<TCountRow, 7> rows{{
      {"step", TCommandKind::Step, 1},
      {"step 5", TCommandKind::Step, 5},
      {"step   7   ", TCommandKind::Step, 7},
      {"tick", TCommandKind::Tick, 1},
      {"tick 007", TCommandKind::Tick, 7},                  // leading zeros are still plain decimals
      {"step 1000000000", TCommandKind::Step, 1000000000},  // the largest count taken
      {"tick\t2\r", TCommandKind::Tick, 2},
  }};
  for (const TCountRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult r = ParseScriptLine(row.Line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, row.Kind);
    EXPECT_EQ(r.Command.Count, row.Count);
  }
}

// The result is assigned anew for every line, so a modifier or name left by one line cannot make a
// later check pass.
TEST(ScriptParser, ClickKeyPrintStateSamples) {
  TParseResult r = ParseScriptLine("click CbTimer");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Command.Kind, TCommandKind::Click);
  EXPECT_EQ(r.Command.Name, "CbTimer");

  // Modifiers follow the key code in any order, here alt before shift, and the one not named must
  // stay false.
  r = ParseScriptLine("key EdHeel 13 alt shift");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Command.Kind, TCommandKind::Key);
  EXPECT_EQ(r.Command.Name, "EdHeel");
  EXPECT_EQ(r.Command.KeyCode, 13);
  EXPECT_TRUE(r.Command.Shift);
  EXPECT_FALSE(r.Command.Ctrl);
  EXPECT_TRUE(r.Command.Alt);

  r = ParseScriptLine("key EdHeel 0");  // code 0 is a code, unlike a count of 0
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Command.KeyCode, 0);
  // The largest code that 16 bits hold; 65536 is refused in the error table.
  r = ParseScriptLine("key EdHeel 65535 ctrl");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Command.KeyCode, 65535);
  EXPECT_TRUE(r.Command.Ctrl);

  // Names are parted by runs of blanks and tabs, while the dot stays inside a name, so this line
  // gives two names.
  r = ParseScriptLine("print  EdTime\tTm.Interval ");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Command.Kind, TCommandKind::Print);
  // The extra parentheses keep the macro from taking the comma inside the braces as one between
  // its arguments.
  EXPECT_EQ(r.Command.Names, (std::vector<std::string>{"EdTime", "Tm.Interval"}));
  // Without names the command is valid and its list is empty, unlike `click` or `type`, which need
  // a name.
  r = ParseScriptLine("print");
  ASSERT_TRUE(r.Ok());
  EXPECT_TRUE(r.Command.Names.empty());

  // A trailing blank or CR is no argument, though these commands refuse a real one, as "samples
  // now" shows below.
  EXPECT_EQ(ParseScriptLine("state ").Command.Kind, TCommandKind::State);
  EXPECT_EQ(ParseScriptLine("samples\r").Command.Kind, TCommandKind::Samples);
}

// The state must be exactly 0 or 1 once the blanks and the CR are gone; "01" and "on" are errors,
// though a count may have leading zeros.
TEST(ScriptParser, SetTakesANameAndAState) {
  struct TRow {
    const char* Line;
    const char* Name;
    bool Checked;
  };
  constexpr std::array<TRow, 4> rows{{
      {"set CbWave 1", "CbWave", true},
      {"set CbTimer 0", "CbTimer", false},
      {"  set\tRbUSD  1 \r", "RbUSD", true},
      {"set EdHeel 1", "EdHeel", true},  // whether the name is a switch is the runner's to say
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult r = ParseScriptLine(row.Line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, TCommandKind::Set);
    EXPECT_EQ(r.Command.Name, row.Name);
    EXPECT_EQ(r.Command.Checked, row.Checked);
  }
}

struct TErrorRow {
  const char* Line;
  const char* Error;
};

// Arguments are judged by position: in "set 1 CbWave" the 1 is taken as the name, so the message
// complains of the state "CbWave". The longest count is 2^64 + 1, which would wrap to 1, a valid
// count. Command names are matched by exact case, but the suggestion is not, so "Step" is refused
// and still leads to "step".
TEST(ScriptParser, MalformedLinesAreErrors) {
  constexpr std::array<TErrorRow, 27> rows{{
      {"stepp", "unknown command \"stepp\" (did you mean \"step\"?)"},
      {"xyzzy", "unknown command \"xyzzy\""},
      {"Step 1", "unknown command \"Step\" (did you mean \"step\"?)"},  // commands are lower case
      {"step 0", "bad number of repetitions \"0\" (a whole number from 1 to 1000000000)"},
      {"step -1", "bad number of repetitions \"-1\" (a whole number from 1 to 1000000000)"},
      {"step +1", "bad number of repetitions \"+1\" (a whole number from 1 to 1000000000)"},
      {"tick 1e3", "bad number of repetitions \"1e3\" (a whole number from 1 to 1000000000)"},
      {"step 1000000001", "bad number of repetitions \"1000000001\" (a whole number from 1 to 1000000000)"},
      // Far beyond 64 bits: must not wrap around to a small count.
      {"step 18446744073709551617",
       "bad number of repetitions \"18446744073709551617\" (a whole number from 1 to 1000000000)"},
      {"step 1 2", "\"step\" takes at most one number of repetitions"},
      {"type", "\"type\" needs a field name"},
      {"click", "\"click\" needs a control name"},
      {"click Button1 Button2", "\"click\" takes one control name"},
      {"key", "\"key\" needs a field name and a key code"},
      {"key EdHeel", "\"key\" needs a key code after the field name"},
      {"key EdHeel 65536", "bad key code \"65536\" (a whole number from 0 to 65535)"},
      {"key EdHeel -13", "bad key code \"-13\" (a whole number from 0 to 65535)"},
      {"key EdHeel 13 Shift", "unknown modifier \"Shift\" (shift, ctrl or alt)"},
      {"set", "\"set\" needs a check box or radio button and 0 or 1"},
      {"set CbWave", "\"set\" needs 0 or 1 after the name"},
      {"set CbWave 1 1", "\"set\" takes one name and one state"},
      {"set CbWave on", "bad state \"on\" (0 or 1)"},
      {"set CbWave 01", "bad state \"01\" (0 or 1)"},
      {"set 1 CbWave", "bad state \"CbWave\" (0 or 1)"},
      {"record", "\"record\" needs a file name or off"},
      {"paint \t ", "\"paint\" needs a file name"},
      {"samples now", "\"samples\" takes no arguments"},
  }};
  for (const TErrorRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult r = ParseScriptLine(row.Line);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Error, row.Error);
  }
}

// The limit is inclusive: with a limit of 1, "1" passes and "2" does not. Zero in any spelling, an
// empty text and a leading blank all give no value, so a caller has to strip blanks first.
TEST(ParsePositiveCount, BoundsAndForms) {
  EXPECT_EQ(ParsePositiveCount("1", 1), 1u);
  EXPECT_EQ(ParsePositiveCount("2", 1), std::nullopt);
  EXPECT_EQ(ParsePositiveCount("", 10), std::nullopt);
  EXPECT_EQ(ParsePositiveCount("00", 10), std::nullopt);
  EXPECT_EQ(ParsePositiveCount(" 1", 10), std::nullopt);
  // The limit is a tenth of the 64-bit maximum, 1844674407370955161, and the digits run far past
  // 64 bits. The answer must be no value, not a wrapped number that might happen to lie under the
  // limit.
  EXPECT_EQ(ParsePositiveCount("99999999999999999999999", UINT64_MAX / 10), std::nullopt);
}

}  // namespace

namespace {

struct TMeasureRow {
  const char* Line;
  // From and To bound the window in seconds, with To infinite when the line sets no end; the two
  // bands are in degrees.
  long double From, To, Band, DeadBand;
};

// Settings come as pairs of a word and a number, and one that is not named keeps its default: from
// 0, no end, band 2, dead band 0.5. So "measure band 1 deadband 0,25" changes the two bands,
// reading the decimal comma as 0.25, and leaves the window open from 0 to infinity.
TEST(ScriptParser, MeasureSettingsInAnyOrderWithDefaults) {
  constexpr long double kNoEnd = std::numeric_limits<long double>::infinity();
  const std::array<TMeasureRow, 6> rows{{
      {"measure", 0, kNoEnd, 2, 0.5L},
      {"measure from 30", 30, kNoEnd, 2, 0.5L},
      {"measure to 60 from 10", 10, 60, 2, 0.5L},
      {"measure band 1 deadband 0,25", 0, kNoEnd, 1, 0.25L},
      {"measure\tfrom 0.1 to 0.1 band 0 deadband 0\r", 0.1, 0.1, 0, 0},  // an instant, no band
      {"measure deadband 1e1 band 5E-1", 0, kNoEnd, 0.5L, 10},
  }};
  for (const TMeasureRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult r = ParseScriptLine(row.Line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    ASSERT_EQ(r.Command.Kind, TCommandKind::Measure);
    // Each number is read as a field reads it, to a double.
    EXPECT_EQ(r.Command.Measure.From, static_cast<long double>(static_cast<double>(row.From)));
    // Rounding to double matters for a value such as 0.1, which a wider long double holds
    // differently; halves and quarters are exact in both.
    EXPECT_EQ(r.Command.Measure.To, row.To == kNoEnd ? kNoEnd : static_cast<double>(row.To));
    EXPECT_EQ(r.Command.Measure.Band, static_cast<double>(row.Band));
    EXPECT_EQ(r.Command.Measure.DeadBand, static_cast<double>(row.DeadBand));
  }
}

// Zero is a valid seed, though not a valid count. Leading zeros do not make a number octal: "0012"
// is 12, not 10. The largest seed is 2^32 - 1, and the next number is refused in the test below.
TEST(ScriptParser, SeedsFromZeroToTheLargest32BitNumber) {
  // The loop keeps the temporary array alive until it ends, so the bound names stay valid in the
  // body.
  for (const auto& [line, seed] : std::array<std::pair<const char*, uint32_t>, 4>{
           {{"seed 0", 0u}, {"seed 4294967295", 4294967295u}, {"seed  0012 ", 12u}, {"seed\t7\r", 7u}}}) {
    SCOPED_TRACE(line);
    const TParseResult r = ParseScriptLine(line);
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Command.Kind, TCommandKind::Seed);
    EXPECT_EQ(r.Command.Seed, seed);
  }
  EXPECT_EQ(ParseScriptLine("metrics").Command.Kind, TCommandKind::Metrics);
}

// A setting given twice is refused, so neither value silently wins. The window from 20 to 10 is an
// error, while equal ends pass in the test above, as does a band of 0; only values below zero are
// refused for the bands.
TEST(ScriptParser, BadMeasureSeedAndMetricsLines) {
  const std::array<std::pair<const char*, const char*>, 14> rows{{
      {"seed", "\"seed\" needs one number"},
      {"seed 1 2", "\"seed\" needs one number"},
      {"seed 4294967296", "bad seed \"4294967296\" (a whole number from 0 to 4294967295)"},
      {"seed -1", "bad seed \"-1\" (a whole number from 0 to 4294967295)"},
      {"seed 1e3", "bad seed \"1e3\" (a whole number from 0 to 4294967295)"},
      {"metrics now", "\"metrics\" takes no arguments"},
      {"measure until 5", "unknown setting \"until\" (from, to, band or deadband)"},
      {"measure from", "\"from\" needs a number"},
      {"measure band .", "bad number \".\" after \"band\""},  // a field reads it as 0: refused
      {"measure to 1e999", "bad number \"1e999\" after \"to\""},
      {"measure to 5 to 6", "\"to\" is given twice"},
      {"measure from 20 to 10", "the window must not end before it starts"},
      {"measure band -1", "the band must be a number of degrees from 0 up"},
      {"measure deadband -0,5", "the dead band must be a number of degrees from 0 up"},
  }};
  for (const auto& [line, error] : rows) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseScriptLine(line).Error, error);
  }
}

}  // namespace
