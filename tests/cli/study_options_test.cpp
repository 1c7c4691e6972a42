// The command line of `vanesim-cli study`: every option, its defaults, and what is refused.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "study_options.h"

namespace {

TEST(StudyOptions, DefaultsAndEveryOption) {
  TStudyParse r = ParseStudyCommandLine({"grid.study"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.File, "grid.study");
  EXPECT_EQ(r.Options.Output, "");
  EXPECT_EQ(r.Options.Workers, 0);
  EXPECT_FALSE(r.Options.DryRun || r.Options.Quiet || r.Options.Resume || r.Options.Merge);
  EXPECT_EQ(r.Options.Shard, 0u);
  EXPECT_EQ(r.Options.Shards, 1u);

  r = ParseStudyCommandLine({"-j", "3", "--quiet", "grid.study", "-o", "out.csv", "--resume", "--shard", "2/5"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.File, "grid.study");
  EXPECT_EQ(r.Options.Output, "out.csv");
  EXPECT_EQ(r.Options.Workers, 3);
  EXPECT_TRUE(r.Options.Quiet && r.Options.Resume);
  EXPECT_EQ(r.Options.Shard, 2u);
  EXPECT_EQ(r.Options.Shards, 5u);

  r = ParseStudyCommandLine({"grid.study", "--dry-run", "--shard", "0/1"});
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.DryRun);
}

TEST(StudyOptions, MergeTakesTheWordsUpToTheNextOption) {
  const TStudyParse r = ParseStudyCommandLine({"grid.study", "--merge", "a.csv", "b.csv", "-o", "all.csv"});
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.Merge);
  EXPECT_EQ(r.Options.Parts, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(r.Options.Output, "all.csv");
}

TEST(StudyOptions, Refused) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> rows{
      {{}, "study needs a study file"},
      {{"a.study", "b.study"}, "a study takes one study file"},
      {{"a.study", "-j"}, "-j needs a value"},
      {{"a.study", "-j", "0"}, "bad number of workers \"0\" (a whole number from 1 to 1024)"},
      {{"a.study", "-j", "1025"}, "bad number of workers \"1025\" (a whole number from 1 to 1024)"},
      {{"a.study", "-j", "two"}, "bad number of workers \"two\" (a whole number from 1 to 1024)"},
      {{"a.study", "--shard", "3/3"}, "bad shard \"3/3\" (K/N with N from 1 and K from 0 to N-1)"},
      {{"a.study", "--shard", "0/0"}, "bad shard \"0/0\" (K/N with N from 1 and K from 0 to N-1)"},
      {{"a.study", "--shard", "1"}, "bad shard \"1\" (K/N with N from 1 and K from 0 to N-1)"},
      {{"a.study", "--resume"}, "--resume needs -o FILE, the output to resume"},
      {{"a.study", "--merge"}, "--merge needs the parts to merge"},
      {{"a.study", "--merge", "a.csv", "--shard", "0/2"}, "--merge takes no --resume, --shard or --dry-run"},
      {{"a.study", "-o", ""}, "-o needs a file name"},
      {{"a.study", "--jobs", "2"}, "unknown study option \"--jobs\""},
  };
  for (const auto& [args, error] : rows) {
    SCOPED_TRACE(error);
    EXPECT_EQ(ParseStudyCommandLine(args).Error, error);
  }
}

}  // namespace
