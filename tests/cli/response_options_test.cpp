// The command line of `vanesim-cli response`: its options in the forms users type (as study
// takes them), and what is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response_options.h"

namespace {

// Argument lists go straight to ParseResponseCommandLine, and each result is judged by its Error
// text and the options it filled in. Where a line should be accepted, an empty Error is asserted
// before the options are read. The first test covers the accepted spellings, the second a table of
// refusals whose messages are compared whole, so a changed wording fails here too.
TEST(ResponseOptions, TheFormsUsersType) {
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"r.response", "-j", "4"},
           {"r.response", "-j4"},
           {"r.response", "--jobs", "4"},
           {"r.response", "--jobs=4"}}) {
    // The last word marks the failing form: "-j4" or "--jobs=4", but plain "4" for both forms of
    // two words.
    SCOPED_TRACE(args.back());
    const TResponseParse r = ParseResponseCommandLine(args);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Options.Workers, 4);
    EXPECT_EQ(r.Options.File, "r.response");
  }
  TResponseParse r = ParseResponseCommandLine({"r.response", "-oout.csv", "--plot=b.svg", "--quiet"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Output, "out.csv");
  EXPECT_EQ(r.Options.PlotFile, "b.svg");
  EXPECT_TRUE(r.Options.Quiet);
  // Without -j the number of workers stays 0, a value that cannot be typed: --jobs=0 is refused
  // below.
  EXPECT_EQ(r.Options.Workers, 0);
  // A value is taken as it stands, even when it looks like an option.
  r = ParseResponseCommandLine({"r.response", "-o", "-j2"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Output, "-j2");
}

TEST(ResponseOptions, Refused) {
  const struct {
    std::vector<std::string_view> Args;
    const char* Error;
  } rows[] = {
      {{}, "response needs a response file"},
      {{"a.response", "b.response"}, "response takes one response file"},
      {{"a.response", "-j"}, "-j needs a value"},
      {{"a.response", "--jobs=0"}, "bad number of workers \"0\" (a whole number from 1 to 1024)"},
      {{"a.response", "-jx"}, "bad number of workers \"x\" (a whole number from 1 to 1024)"},
      {{"a.response", "--plot="}, "--plot needs a file name"},
      {{"a.response", "-o", "p.csv", "--plot", "p.csv"}, "-o and --plot name the same file"},
      {{"a.response", "--shard=1/2"}, "unknown response option \"--shard=1/2\""},
  };
  for (const auto& row : rows) {
    const TResponseParse r = ParseResponseCommandLine(row.Args);
    EXPECT_EQ(r.Error, row.Error);
  }
}

}  // namespace
