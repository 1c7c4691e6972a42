// The command line of `vanesim-cli tune`: every option, the forms users type, and what is
// refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tune_options.h"

namespace {

// Word lists are parsed by ParseTuneCommandLine and the returned Options or Error checked, without
// running a tune. The first test goes from the bare defaults to a line with every option and then
// to the attached and "=" forms. The second is a table of refusals, matched by a part of the
// message.
TEST(TuneOptions, DefaultsAndEveryOption) {
  TTuneParse r = ParseTuneCommandLine({"gear.tune"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.File, "gear.tune");
  EXPECT_EQ(r.Options.Output, "");
  EXPECT_EQ(r.Options.Workers, 0);
  EXPECT_EQ(r.Options.BestFile, "");
  EXPECT_EQ(r.Options.PlotFile, "");
  EXPECT_FALSE(r.Options.Resume || r.Options.Quiet);

  r = ParseTuneCommandLine(
      {"-j", "3", "--quiet", "gear.tune", "-o", "evals.csv", "--resume", "--best", "best.vsc", "--plot", "front.svg"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Output, "evals.csv");
  EXPECT_EQ(r.Options.Workers, 3);
  EXPECT_EQ(r.Options.BestFile, "best.vsc");
  EXPECT_EQ(r.Options.PlotFile, "front.svg");
  EXPECT_TRUE(r.Options.Resume && r.Options.Quiet);

  // The forms study takes too.
  r = ParseTuneCommandLine({"gear.tune", "-j4", "--jobs=5", "-oevals.csv", "--best=b.vsc", "--plot=p.svg"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Workers, 5);
  EXPECT_EQ(r.Options.Output, "evals.csv");
  EXPECT_EQ(r.Options.BestFile, "b.vsc");
  EXPECT_EQ(r.Options.PlotFile, "p.svg");
}

TEST(TuneOptions, Refused) {
  struct TCase {
    std::vector<std::string_view> Args;
    const char* Error;
  };
  const TCase cases[] = {
      {{}, "tune needs a tune file"},
      {{"a.tune", "b.tune"}, "a tune takes one tune file"},
      {{"a.tune", "-j", "0"}, "bad number of workers \"0\""},
      {{"a.tune", "-j", "1025"}, "bad number of workers \"1025\""},
      {{"a.tune", "-o"}, "-o needs a value"},
      {{"a.tune", "--best", ""}, "--best needs a file name"},
      {{"a.tune", "--resume"}, "--resume needs -o FILE"},
      {{"a.tune", "--shard", "0/2"}, "unknown tune option \"--shard\""},
  };
  for (const TCase& c : cases) {
    const TTuneParse r = ParseTuneCommandLine(c.Args);
    // Finding the fragment anywhere in the message is enough, so a row may leave out details such
    // as the allowed range. The whole message is printed on failure.
    EXPECT_NE(r.Error.find(c.Error), std::string::npos) << r.Error;
  }
}

}  // namespace
