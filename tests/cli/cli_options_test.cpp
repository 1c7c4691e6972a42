// The command line: chart size, script, help and version, and what is refused.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli_options.h"

namespace {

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

  r = Parse({"-", "--chart=none"});
  ASSERT_EQ(r.Error, "");
  EXPECT_FALSE(r.Options.Paints);
  // A paint into a file without a chart uses the window's size.
  EXPECT_EQ(r.Options.ChartWidth, 1236);
  EXPECT_EQ(r.Options.ChartHeight, 395);
  EXPECT_EQ(r.Options.Script, "-");

  r = Parse({"--chart", "none", "--chart", "100000x1"});  // the last one counts
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.Paints);
  EXPECT_EQ(r.Options.ChartWidth, 100000);
  EXPECT_EQ(r.Options.ChartHeight, 1);
}

TEST(CliOptions, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(Parse({"x.vsc", "--help"}).Options.Action, TCliAction::Help);
  EXPECT_EQ(Parse({"-h"}).Options.Action, TCliAction::Help);
  EXPECT_EQ(Parse({"--version", "--bogus"}).Options.Action, TCliAction::Version);
  EXPECT_TRUE(Parse({"--peak-memory"}).Options.ReportPeakMemory);
}

TEST(CliOptions, Refused) {
  struct TRow {
    std::vector<std::string_view> Args;
    const char* Error;
  };
  const std::array<TRow, 9> rows{{
      {{"--chart"}, "--chart needs a size WxH or none"},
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
  for (const char* word : {"--chart WxH", "--chart none", "--help", "--version", "type NAME TEXT", "click NAME",
                           "key NAME CODE", "step [N]", "tick [N]", "print [NAME", "state", "samples", "record FILE",
                           "record off", "paint FILE", "echo TEXT"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
