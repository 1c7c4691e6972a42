// The command line of `vanesim-cli study`: every option, its defaults, and what is refused.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "study_options.h"

namespace {

// Each test hands a list of words to ParseStudyCommandLine and looks at the Error and the Options
// it returns; no study is run and no file is opened here. Accepted lines are checked option by
// option once Error is known to be empty, first for the defaults and then for the values typed.
// The last test is a table of refused lines with their exact messages. Between them they fix the
// limits of single values as well as the rules on which options need or exclude one another.
TEST(StudyOptions, DefaultsAndEveryOption) {
  TStudyParse r = ParseStudyCommandLine({"grid.study"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.File, "grid.study");
  EXPECT_EQ(r.Options.Output, "");
  EXPECT_EQ(r.Options.Workers, 0);
  // The four flags are joined by "or", so a single one that starts out set fails the check.
  EXPECT_FALSE(r.Options.DryRun || r.Options.Quiet || r.Options.Resume || r.Options.Merge);
  EXPECT_EQ(r.Options.Shard, 0u);
  // The default is shard 0 of 1, a single part that holds the whole study. Typing "--shard 0/1"
  // gives the same pair.
  EXPECT_EQ(r.Options.Shards, 1u);

  // The study file stands between options here. "3" belongs to -j and "out.csv" to -o, so neither
  // may be counted as a second study file, which would be refused.
  r = ParseStudyCommandLine({"-j", "3", "--quiet", "grid.study", "-o", "out.csv", "--resume", "--shard", "2/5"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.File, "grid.study");
  EXPECT_EQ(r.Options.Output, "out.csv");
  EXPECT_EQ(r.Options.Workers, 3);
  EXPECT_TRUE(r.Options.Quiet && r.Options.Resume);
  EXPECT_EQ(r.Options.Shard, 2u);
  EXPECT_EQ(r.Options.Shards, 5u);

  // A dry run may be combined with a shard, although --plot and --traces refuse both of these
  // options.
  r = ParseStudyCommandLine({"grid.study", "--dry-run", "--shard", "0/1"});
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.DryRun);
}

TEST(StudyOptions, PlotAndTraces) {
  TStudyParse r = ParseStudyCommandLine({"grid.study"});
  EXPECT_EQ(r.Options.PlotFile, "");
  EXPECT_EQ(r.Options.TracesFile, "");
  EXPECT_EQ(r.Options.Metric, "rms_error");
  EXPECT_EQ(r.Options.Column, "e");
  EXPECT_TRUE(r.Options.TracedRuns.empty());
  // With no --baseline the field tests as false, so a caller can tell that no run was asked for.
  EXPECT_FALSE(r.Options.Baseline);

  // A comma has two meanings in this line: it separates the numbers in "7,0,5", but is the decimal
  // sign in "2,5", which is read as 2.5.
  r = ParseStudyCommandLine({"grid.study", "--plot", "p.svg", "--metric", "overshoot_pct", "--traces", "t.svg",
                             "--runs", "7,0,5", "--baseline", "3", "--column", "RudderRot", "--from", "2,5", "--to",
                             "60"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.PlotFile, "p.svg");
  EXPECT_EQ(r.Options.Metric, "overshoot_pct");
  EXPECT_EQ(r.Options.TracesFile, "t.svg");
  // The runs come back in ascending order, whatever order they were typed in: "7,0,5" gives 0, 5,
  // 7.
  EXPECT_EQ(r.Options.TracedRuns, (std::vector<uint64_t>{0, 5, 7}));
  EXPECT_EQ(r.Options.Baseline, 3u);
  EXPECT_EQ(r.Options.Column, "RudderRot");
  EXPECT_EQ(r.Options.From, 2.5);
  EXPECT_EQ(r.Options.To, 60);

  // The merged parts and a resumed study's rows can be plotted.
  EXPECT_EQ(ParseStudyCommandLine({"g.study", "--merge", "a.csv", "--plot", "p.svg"}).Error, "");
  // The -o is needed because --resume without an output file is refused, which would hide what is
  // tested here.
  EXPECT_EQ(ParseStudyCommandLine({"g.study", "-o", "o.csv", "--resume", "--plot", "p.svg"}).Error, "");
  // Twelve runs, the baseline among them.
  EXPECT_EQ(ParseStudyCommandLine({"g.study", "--traces", "t.svg", "--runs", "0,1,2,3,4,5,6,7,8,9,10,11"}).Error, "");
  // The limit of 12 counts the baseline: runs 0 to 10 are eleven, and run 11 as baseline makes
  // twelve. The table of refusals goes one further in both ways, with thirteen listed runs and
  // with twelve plus a baseline outside the list.
  EXPECT_EQ(
      ParseStudyCommandLine({"g.study", "--traces", "t.svg", "--runs", "0,1,2,3,4,5,6,7,8,9,10", "--baseline", "11"})
          .Error,
      "");
}

// Options as users type them: "-j4" as "-j 4", "--jobs=4" and "--jobs 4" too, a long option's
// value after "=", a short option's attached; a value is taken as it stands, even when it looks
// like an option.
TEST(StudyOptions, TheFormsUsersType) {
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"g.study", "-j", "4"}, {"g.study", "-j4"}, {"g.study", "--jobs", "4"}, {"g.study", "--jobs=4"}}) {
    SCOPED_TRACE(args.back());
    const TStudyParse r = ParseStudyCommandLine(args);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Options.Workers, 4);
    EXPECT_EQ(r.Options.File, "g.study");
  }
  // The shard is given as K/N, so "1/4" sets Shard to 1 and Shards to 4.
  TStudyParse r = ParseStudyCommandLine({"g.study", "-oout.csv", "--shard=1/4"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Output, "out.csv");
  EXPECT_EQ(r.Options.Shards, 4u);
  EXPECT_EQ(r.Options.Shard, 1u);
  r = ParseStudyCommandLine({"g.study", "--plot=p.svg", "--metric=faults"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.PlotFile, "p.svg");
  EXPECT_EQ(r.Options.Metric, "faults");
  // Both values look like options that set the number of workers. Workers must still be 0 at the
  // end, which shows that the words were used up as file names and not read a second time.
  r = ParseStudyCommandLine({"g.study", "-o", "-j2", "--plot", "--jobs=3"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Output, "-j2");
  EXPECT_EQ(r.Options.PlotFile, "--jobs=3");
  EXPECT_EQ(r.Options.Workers, 0);
  // The word after "=" is only the first part; the list goes on with "b.csv" and ends at
  // "--jobs=2", which is then read as an option of its own.
  r = ParseStudyCommandLine({"g.study", "--merge=a.csv", "b.csv", "--jobs=2"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Options.Parts, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(r.Options.Workers, 2);
}

// The study file comes before --merge because the words that follow it are taken as parts until an
// option appears. Here -o ends the list after two parts, and "all.csv" is its value, not a third
// part.
TEST(StudyOptions, MergeTakesTheWordsUpToTheNextOption) {
  const TStudyParse r = ParseStudyCommandLine({"grid.study", "--merge", "a.csv", "b.csv", "-o", "all.csv"});
  ASSERT_EQ(r.Error, "");
  EXPECT_TRUE(r.Options.Merge);
  EXPECT_EQ(r.Options.Parts, (std::vector<std::string>{"a.csv", "b.csv"}));
  EXPECT_EQ(r.Options.Output, "all.csv");
}

// A row is meant to reach one particular message, so it supplies whatever the other rules ask for:
// the unknown column "Pitch" comes with --traces, as --column without it gets a different error.
// Limits are tried just outside the range, such as 0 and 1025 workers or 1000001 shards. For the
// huge shard count, 5 + 18446744073709551613 is 2 more than 2^64, so a 64-bit sum would come out
// as run 2, before the shard's first run.
TEST(StudyOptions, Refused) {
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> rows{
      {{}, "study needs a study file"},
      {{"a.study", "b.study"}, "a study takes one study file"},
      {{"a.study", "-j"}, "-j needs a value"},
      {{"a.study", "-j", "0"}, "bad number of workers \"0\" (a whole number from 1 to 1024)"},
      {{"a.study", "-j", "1025"}, "bad number of workers \"1025\" (a whole number from 1 to 1024)"},
      {{"a.study", "-j", "two"}, "bad number of workers \"two\" (a whole number from 1 to 1024)"},
      {{"a.study", "--shard", "3/3"}, "bad shard \"3/3\" (K/N with N from 1 to 1000000 and K from 0 to N-1)"},
      {{"a.study", "--shard", "0/0"}, "bad shard \"0/0\" (K/N with N from 1 to 1000000 and K from 0 to N-1)"},
      {{"a.study", "--shard", "1"}, "bad shard \"1\" (K/N with N from 1 to 1000000 and K from 0 to N-1)"},
      // A shard count near 2^64 would make K + N wrap round to an earlier run.
      {{"a.study", "--shard", "5/18446744073709551613"},
       "bad shard \"5/18446744073709551613\" (K/N with N from 1 to 1000000 and K from 0 to N-1)"},
      {{"a.study", "--shard", "5/1000001"}, "bad shard \"5/1000001\" (K/N with N from 1 to 1000000 and K from 0 to N-1)"},
      {{"a.study", "--resume"}, "--resume needs -o FILE, the output to resume"},
      {{"a.study", "--merge"}, "--merge needs the parts to merge"},
      {{"a.study", "--merge", "a.csv", "--shard", "0/2"}, "--merge takes no --resume, --shard or --dry-run"},
      {{"a.study", "-o", ""}, "-o needs a file name"},
      {{"a.study", "--jobs"}, "--jobs needs a value"},
      {{"a.study", "--jobs=0"}, "bad number of workers \"0\" (a whole number from 1 to 1024)"},
      {{"a.study", "-jx"}, "bad number of workers \"x\" (a whole number from 1 to 1024)"},
      {{"a.study", "--job", "2"}, "unknown study option \"--job\""},
      {{"a.study", "--quiet=1"}, "unknown study option \"--quiet=1\""},
      {{"a.study", "-q"}, "unknown study option \"-q\""},
      {{"a.study", "--plot"}, "--plot needs a value"},
      {{"a.study", "--plot", ""}, "--plot needs a file name"},
      {{"a.study", "--plot", "p.svg", "--metric", "rms"},
       "unknown metric \"rms\" (one of samples, mean_error, rms_error, max_error, in_band, heel_max, vane_max, "
       "servo_max, rudder_max, rudder_rms, rudder_rate_rms, reversals_per_min, overshoot_pct, settling_time, "
       "rise_time, damping, diverged, faults)"},
      {{"a.study", "--metric", "rms_error"}, "--metric needs --plot FILE"},
      {{"a.study", "--runs", "1"}, "--runs, --baseline, --column, --from and --to need --traces FILE"},
      {{"a.study", "--baseline", "1"}, "--runs, --baseline, --column, --from and --to need --traces FILE"},
      {{"a.study", "--column", "e"}, "--runs, --baseline, --column, --from and --to need --traces FILE"},
      {{"a.study", "--traces", "t.svg", "--column", "Pitch"},
       "unknown column \"Pitch\" (one of e, SetCourse, Course, VaneRot, ServoRot, Heel, RudderRot)"},
      {{"a.study", "--traces", "t.svg", "--runs", "1,,2"},
       "bad list of runs \"1,,2\" (run numbers separated by commas, each once)"},
      {{"a.study", "--traces", "t.svg", "--runs", "1,2,1"},
       "bad list of runs \"1,2,1\" (run numbers separated by commas, each once)"},
      {{"a.study", "--traces", "t.svg", "--runs", "-1"},
       "bad list of runs \"-1\" (run numbers separated by commas, each once)"},
      {{"a.study", "--traces", "t.svg", "--baseline", "x"}, "bad baseline run \"x\""},
      {{"a.study", "--from", "1"}, "--runs, --baseline, --column, --from and --to need --traces FILE"},
      {{"a.study", "--traces", "t.svg", "--to", "soon"}, "bad time \"soon\" for --to"},
      {{"a.study", "--traces", "t.svg", "--from", "5", "--to", "5"}, "--from must come before --to"},
      {{"a.study", "--traces", "t.svg", "--runs", "0,1,2,3,4,5,6,7,8,9,10,11,12"},
       "--traces draws at most 12 runs, the baseline among them"},
      {{"a.study", "--traces", "t.svg", "--runs", "0,1,2,3,4,5,6,7,8,9,10,11", "--baseline", "12"},
       "--traces draws at most 12 runs, the baseline among them"},
      {{"a.study", "--plot", "p.svg", "--shard", "0/2"},
       "--plot and --traces take no --shard (plot the merged parts with --merge)"},
      {{"a.study", "--traces", "t.svg", "--shard", "0/2"},
       "--plot and --traces take no --shard (plot the merged parts with --merge)"},
      {{"a.study", "--plot", "p.svg", "--dry-run"}, "--plot and --traces take no --dry-run, which runs nothing"},
      {{"a.study", "--traces", "t.svg", "--merge", "a.csv"},
       "--traces takes no --merge or --resume, which keep no samples"},
      {{"a.study", "--traces", "t.svg", "-o", "o.csv", "--resume"},
       "--traces takes no --merge or --resume, which keep no samples"},
  };
  for (const auto& [args, error] : rows) {
    // The expected message serves as the label, since it tells the rows apart better than the
    // words typed. Some rows share a message, so the label does not always single out one row.
    SCOPED_TRACE(error);
    // Only Error is compared. What Options holds after a refusal is left open, and callers should
    // not rely on it.
    EXPECT_EQ(ParseStudyCommandLine(args).Error, error);
  }
}

}  // namespace
