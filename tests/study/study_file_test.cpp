// Study files: axis lines, the script kept verbatim with its line numbers, the values that
// range and log compute, and every error with its line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_table.h"
#include "study_file.h"
#include "study_run.h"
#include "study_test_util.h"

namespace {

// Checks how the text of a study becomes a TStudy: its axes, how they combine or search, the run
// count and the script lines. Most tests pass a short text to Parse and compare the fields it
// fills, while Errors calls ParseStudy directly to see its failure result. AllValues asks an axis
// for the text of each value from index 0 to Count - 1, so listed and computed values are compared
// as the strings they are typed as. Names and decimals come from the real panel fields, so a
// change to a field's name, decimals or initial value can change what is expected here.
std::vector<std::string> AllValues(const TAxis& axis) {
  std::vector<std::string> values;
  for (uint64_t k = 0; k < axis.Count; ++k) values.push_back(axis.ValueText(k));
  return values;
}

using TTexts = std::vector<std::string>;

// Blank lines, comments and leading white space between axis lines are skipped, but once the first
// script line is met nothing is dropped. The sample text mixes both cases and ends without a
// newline, so the last line must still be kept.
TEST(StudyFile, AxesAboveAVerbatimScript) {
  const TStudy study = Parse(
      "# The turn-change constant against the ship speed\n"
      "vary EdTcTrnChange 0,26 1 2\n"
      "\n"
      "\t vary EdSpeed range 2 4 5\n"
      "click CbWave\n"
      "# comments and blanks of the script stay in it\n"
      "\n"
      "  step 600\r\n"
      "measure");
  // ASSERT rather than EXPECT, because the lines below index Axes and would read past its end if
  // the count were wrong.
  ASSERT_EQ(study.Axes.size(), 2u);
  EXPECT_EQ(study.Axes[0].Name, "EdTcTrnChange");
  EXPECT_EQ(study.Axes[0].Line, 2);
  EXPECT_EQ(study.Axes[0].Target.Kind, TAxisKind::Field);
  EXPECT_STREQ(study.Axes[0].Target.Field->Name, "EdTcTrnChange");
  // Listed values keep their own spelling, so "0,26" still has its decimal comma.
  EXPECT_EQ(AllValues(study.Axes[0]), (TTexts{"0,26", "1", "2"}));
  // Computed values are written with a decimal point and no trailing zeros. Five values from 2 to
  // 4 step by (4 - 2) / (5 - 1) = 0.5, which gives 2, 2.5, 3, 3.5, 4.
  EXPECT_EQ(AllValues(study.Axes[1]), (TTexts{"2", "2.5", "3", "3.5", "4"}));
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Grid);
  EXPECT_EQ(study.Combine.Line, 0);
  // A grid runs each value with each other: 3 * 5 = 15.
  EXPECT_EQ(study.RunCount, 15u);
  ASSERT_EQ(study.Script.size(), 5u);
  EXPECT_EQ(study.Script[0].Line, 5);
  EXPECT_EQ(study.Script[0].Text, "click CbWave");
  EXPECT_EQ(study.Script[1].Text, "# comments and blanks of the script stay in it");
  EXPECT_EQ(study.Script[2].Text, "");
  EXPECT_EQ(study.Script[3].Line, 8);
  EXPECT_EQ(study.Script[3].Text, "  step 600\r");  // the script parser drops the CR
  EXPECT_EQ(study.Script[4].Text, "measure");
}

// The grid's product over no axes is 1, so a plain script is a study with a single run.
TEST(StudyFile, NoAxesIsOneRun) {
  const TStudy study = Parse("step 10\n");
  EXPECT_TRUE(study.Axes.empty());
  EXPECT_EQ(study.RunCount, 1u);
}

// Each row is one axis line and the texts it must yield. Both bounds come back as the first and
// last value, a range may fall as well as rise, and log steps by a constant factor: 0.1 to 1000 in
// 5 values multiplies by 10 each time.
TEST(StudyFile, ComputedAndListedValues) {
  struct TRow {
    const char* Line;
    // Left empty where the row is there just to parse, as with the thousand-value range, whose
    // list would be too long to write out.
    TTexts Values;
  };
  const TRow rows[] = {
      {"vary EdSpeed range 4 2 3", {"4", "3", "2"}},
      {"vary EdSpeed range 0,5 1,5 3", {"0.5", "1", "1.5"}},
      {"vary EdSpeed range 0 1 11", {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {"vary EdSpeed range 3 3 2", {"3", "3"}},
      {"vary EdSpeed range -1e-3 1e-3 3", {"-0.001", "0", "0.001"}},
      {"vary EdTcVRot log 0.1 1000 5", {"0.1", "1", "10", "100", "1000"}},
      // Computed values are typed at the field's decimals (EdTcVRot four, EdSpeed three,
      // EdCourse eight), with three significant digits at least.
      {"vary EdTcVRot log 1 2 3", {"1", "1.4142", "2"}},
      {"vary EdSpeed log 0.1 10 5", {"0.1", "0.316", "1", "3.162", "10"}},
      {"vary EdTcVRot range 0.2 0.21 4", {"0.2", "0.2033", "0.2067", "0.21"}},
      {"vary EdCourse range 80 90 4", {"80", "83.33333333", "86.66666667", "90"}},
      {"vary EdTcVRot log 0.00001 0.00002 3", {"0.00001", "0.0000141", "0.00002"}},
      {"vary EdSpeed range 1 2 1000", {}},  // neighbours 0.001001 apart stay apart
      {"vary EdTcVRot log 8 1 4", {"8", "4", "2", "1"}},
      {"vary Seed range 1 5 5", {"1", "2", "3", "4", "5"}},
      {"vary Seed range 0 4294967295 4", {"0", "1431655765", "2863311530", "4294967295"}},
      {"vary Seed range 10 0 3", {"10", "5", "0"}},
      {"vary Seed 007 4294967295", {"007", "4294967295"}},
      {"vary CbWave 0 1", {"0", "1"}},
      {"vary CbTimer 1", {"1"}},
      {"vary Vane USD USU", {"USD", "USU"}},
      {"vary EdHeel -5 0,0 1e1 +3", {"-5", "0,0", "1e1", "+3"}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    // The script line is appended because a text with axis lines alone is refused.
    const TStudy study = Parse(std::string(row.Line) + "\nstep\n");
    // Stops the test before Axes[0] is read from a study that did not yield its axis.
    ASSERT_EQ(study.Axes.size(), 1u);
    if (row.Values.empty()) continue;  // only that it parses
    EXPECT_EQ(AllValues(study.Axes[0]), row.Values);
    // With a single axis the grid has one run for each value, duplicates included: "range 3 3 2"
    // makes two runs of the same value.
    EXPECT_EQ(study.RunCount, row.Values.size());
  }
}

// The name alone decides the kind of an axis, and the kind tells which part of Target is set:
// Switch for a check box, Field for a numeric field.
TEST(StudyFile, AxisKinds) {
  const TStudy study = Parse("vary Seed 1\nvary CbWCB 0\nvary Vane USU\nvary EdTime 1\nstep\n");
  EXPECT_EQ(study.Axes[0].Target.Kind, TAxisKind::Seed);
  EXPECT_EQ(study.Axes[1].Target.Kind, TAxisKind::CheckBox);
  EXPECT_STREQ(study.Axes[1].Target.Switch->Name, "CbWCB");
  EXPECT_EQ(study.Axes[2].Target.Kind, TAxisKind::Vane);
  EXPECT_EQ(study.Axes[3].Target.Kind, TAxisKind::Field);
}

TEST(StudyFile, Combinations) {
  // Zip pairs the values by position, so two axes of three values make 3 runs where a grid would
  // make 9.
  TStudy study = Parse("vary EdSpeed 1 2 3\nvary Seed 1 2 3\ncombine zip\nstep\n");
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Zip);
  EXPECT_EQ(study.Combine.Line, 3);
  EXPECT_EQ(study.RunCount, 3u);

  // The "combine" line may stand before the axes it combines. The seed is the largest that 32 bits
  // hold, and the next number up is refused in Errors.
  study = Parse("combine lhs 25 4294967295\nvary EdSpeed range 1 3 2\nvary CbWave 0 1\nstep\n");
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Lhs);
  EXPECT_EQ(study.Combine.Runs, 25u);
  EXPECT_EQ(study.Combine.Seed, 4294967295u);
  // A Latin hypercube takes its run count from its own line: 25, although the axes have just two
  // values each.
  EXPECT_EQ(study.RunCount, 25u);

  // For "oat" the axes are written without values, since these are derived from each field's
  // initial value. The parser can accept such a bare "vary" just when it knows the combination,
  // which here comes after the axes.
  study = Parse("vary EdTcVRot\nvary EdTcTrnChange\ncombine oat 12,5\nstep\n");
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Oat);
  EXPECT_EQ(study.Combine.Percent, 12.5);
  EXPECT_EQ(study.Axes[0].Form, TAxisForm::FromField);
  // One base run, then a low and a high run for each axis: 1 + 2 * 2 = 5.
  EXPECT_EQ(study.RunCount, 5u);
}

// The run count of these designs follows from the number of axes d and the samples asked for, not
// from the counts on the axis lines.
TEST(StudyFile, SensitivityDesigns) {
  // d + 2 runs per base sample, 2d + 2 with second order; d + 1 per trajectory.
  TStudy study = Parse("vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\nvary EdHeel range 0 20 9\n"
                       "combine sobol 1024 17\nstep\n");
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Sobol);
  EXPECT_EQ(study.Combine.Runs, 1024u);
  EXPECT_EQ(study.Combine.Seed, 17u);
  EXPECT_FALSE(study.Combine.SecondOrder);
  // Three axes give 3 + 2 = 5 runs for each of the 1024 base samples.
  EXPECT_EQ(study.RunCount, 1024u * 5);
  study = Parse("vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\nvary EdHeel range 0 20 9\n"
                "combine sobol 1 0 second\nstep\n");
  EXPECT_TRUE(study.Combine.SecondOrder);
  // One base sample with second order: 2 * 3 + 2 = 8 runs. This also shows that 1 counts as a
  // power of two and 0 as a seed.
  EXPECT_EQ(study.RunCount, 8u);

  study = Parse("vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\ncombine morris 10 3\nstep\n");
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Morris);
  EXPECT_EQ(study.Combine.Runs, 10u);
  // The levels were left out, so this is the default.
  EXPECT_EQ(study.Combine.Levels, 4u);
  // Ten trajectories over two axes: 10 * (2 + 1) = 30.
  EXPECT_EQ(study.RunCount, 30u);
  EXPECT_EQ(Parse("vary EdSpeed range 1 6 2\ncombine morris 7 3 8\nstep\n").Combine.Levels, 8u);
  // The axes' counts are not used: one that a grid would type alike is no error here.
  EXPECT_EQ(Parse("vary EdSpeed range 1 2 5000\ncombine sobol 4 1\nstep\n").RunCount, 12u);
  // One axis, so 4 * (1 + 1) = 8. As a grid the same axis would step by about 0.0002, which
  // EdSpeed's three decimals cannot tell apart.
  EXPECT_EQ(Parse("vary EdSpeed range 1 2 5000\ncombine morris 4 1\nstep\n").RunCount, 8u);
  // At the bound: 2^18 base samples of 3 runs, 333333 trajectories of 3.
  EXPECT_EQ(Parse("vary EdSpeed range 1 6 2\ncombine sobol 262144 1\nstep\n").RunCount, 786432u);
  // One trajectory more would make 333334 * 3 = 1000002 runs, over the limit. For Sobol the next
  // power of two, 524288, would do so with its 3 runs per sample.
  EXPECT_EQ(Parse("vary EdSpeed range 1 6 2\nvary EdHeel range 1 6 2\ncombine morris 333333 1\nstep\n").RunCount,
            999999u);
}

// A search takes the place of axes: one numeric field, its bounds, then an optional tolerance and
// an optional "probes" count, in that order.
TEST(StudyFile, Search) {
  TStudy study = Parse("search EdTcTrnChange 0,01 10\nstep 600\n");
  ASSERT_TRUE(study.Search.has_value());
  EXPECT_EQ(study.Search->Name, "EdTcTrnChange");
  EXPECT_EQ(study.Search->Line, 1);
  // An exact comparison of doubles: "0,01" with a decimal comma must read as the very value of the
  // literal 0.01.
  EXPECT_EQ(study.Search->Lo, 0.01);
  EXPECT_EQ(study.Search->Hi, 10);
  // The default, as the line gives no tolerance.
  EXPECT_EQ(study.Search->Tolerance, 1e-3);
  // A search leaves the count at 0, unlike a script without axes, which counts as one run.
  EXPECT_EQ(study.RunCount, 0u);
  EXPECT_EQ(study.Search->ProbesPerRound, kDefaultSearchProbes);
  study = Parse("search EdSpeed -1 1 1e-6\nstep\n");
  EXPECT_EQ(study.Search->Tolerance, 1e-6);
  // The probes a round, with or without a tolerance before them.
  study = Parse("search EdSpeed -1 1 1e-6 probes 7\nstep\n");
  EXPECT_EQ(study.Search->Tolerance, 1e-6);
  EXPECT_EQ(study.Search->ProbesPerRound, 7);
  // "probes" straight after HI must be taken as the keyword and not as a bad tolerance, which then
  // keeps its default. 64 is the largest number of probes accepted.
  study = Parse("search EdSpeed 1 2 probes 64\nstep\n");
  EXPECT_EQ(study.Search->Tolerance, 1e-3);
  EXPECT_EQ(study.Search->ProbesPerRound, 64);
}

// An editor's byte-order mark before the first line is nothing; anywhere else it is named.
TEST(StudyFile, AByteOrderMarkAtTheStartIsSkipped) {
  // The three bytes are the UTF-8 form of U+FEFF. A hex escape in C++ runs on as long as hex
  // digits follow; here the "v" ends it, so a word beginning with a to f could not be written
  // straight after it.
  const TStudy study = Parse("\xEF\xBB\xBFvary EdSpeed 1 2\nstep\n");
  ASSERT_EQ(study.Axes.size(), 1u);
  EXPECT_EQ(study.Axes[0].Name, "EdSpeed");
  // Later, the marked line is no axis line: it starts the script, whose check names the mark.
  const TStudy marked = Parse("vary EdSpeed 1\n\xEF\xBB\xBFvary EdHeel 1\nstep\n");
  TStudyScript script;
  TStudyError error;
  EXPECT_FALSE(PrepareStudyScript(marked, script, error));
  EXPECT_EQ(error.Line, 2);
  // The mark is spelled out as an escape in the message, since the character itself would be
  // invisible and the command would look correct.
  EXPECT_EQ(error.What, "unknown command \"\\uFEFFvary\"");
}

// The limit itself is allowed, reached once by a product, 1000 * 1000, and once by a number on the
// "lhs" line. Errors holds the cases just above it.
TEST(StudyFile, TheLargestStudyIsAllowed) {
  EXPECT_EQ(Parse("vary EdSpeed range 1 2 1000\nvary EdHeel range 1 2 1000\nstep\n").RunCount, kMaxStudyRuns);
  EXPECT_EQ(Parse("combine lhs 1000000 0\nvary EdSpeed range 1 2 2\nstep\n").RunCount, kMaxStudyRuns);
}

// Shared by the cases where the words of a "search" line are too few, too many or out of order.
// Words in the right places with bad values get messages of their own.
constexpr const char* kSearchUsage =
    "\"search\" needs a field name, LO, HI, optionally a tolerance, and optionally \"probes\" with a number of probes a round";

// One faulty study text with the one error it must give.
struct TErrorCase {
  const char* Text;
  // The line at fault, which need not be the last one read. For "zip" with unequal lengths it is
  // the axis that differs from the first, not the "combine" line; with no script it is the last
  // line of the text, or 1 for an empty text.
  int Line;
  const char* What;  // the whole message
};

TEST(StudyFile, Errors) {
  const TErrorCase cases[] = {
      {"vary EdFoo 1 2\nstep\n", 1, "unknown name \"EdFoo\" (a numeric field, a check box, Seed or Vane)"},
      {"vary RbUSU 1\nstep\n", 1, "unknown name \"RbUSU\" (a numeric field, a check box, Seed or Vane)"},
      {"vary EdTcVrot 1 2\nstep\n", 1,
       "unknown name \"EdTcVrot\" (a numeric field, a check box, Seed or Vane; did you mean \"EdTcVRot\"?)"},
      {"vary seed 1\nstep\n", 1,
       "unknown name \"seed\" (a numeric field, a check box, Seed or Vane; did you mean \"Seed\"?)"},
      {"vary\nstep\n", 1, "\"vary\" needs a name"},
      {"vary EdSpeed 1 x\nstep\n", 1, "bad number \"x\" for EdSpeed"},
      {"vary EdSpeed 1 .\nstep\n", 1, "bad number \".\" for EdSpeed"},
      {"vary EdSpeed range 1 x 3\nstep\n", 1, "bad number \"x\""},
      {"vary EdSpeed range 1 1e999 3\nstep\n", 1, "bad number \"1e999\""},
      {"vary EdTcVRot log 0.1 19E9999999999999999999999990 2\nstep\n", 1,
       "bad number \"19E9999999999999999999999990\""},
      {"vary EdSpeed 1 1e99999\nstep\n", 1, "bad number \"1e99999\" for EdSpeed"},
      {"vary EdSpeed range 1 2\nstep\n", 1, "\"range\" needs a first value, a last value and a count"},
      {"vary EdSpeed range 1 2 3 4\nstep\n", 1, "\"range\" needs a first value, a last value and a count"},
      {"vary EdSpeed range 1 2 1\nstep\n", 1, "bad count \"1\" (a whole number from 2 to 1000000)"},
      {"vary EdSpeed log 1 2 0\nstep\n", 1, "bad count \"0\" (a whole number from 2 to 1000000)"},
      {"vary EdSpeed range 1 2 1000001\nstep\n", 1, "bad count \"1000001\" (a whole number from 2 to 1000000)"},
      {"vary EdSpeed range 1 2 2.5\nstep\n", 1, "bad count \"2.5\" (a whole number from 2 to 1000000)"},
      {"vary EdSpeed log 0 2 3\nstep\n", 1, "\"log\" needs a first and a last value above 0"},
      {"vary EdSpeed log 1 -2 3\nstep\n", 1, "\"log\" needs a first and a last value above 0"},
      {"vary CbWave 0 2\nstep\n", 1, "bad value \"2\" for the check box CbWave (0 or 1)"},
      {"vary CbWave 0 1,0\nstep\n", 1, "bad value \"1,0\" for the check box CbWave (0 or 1)"},
      {"vary Vane USU usd\nstep\n", 1, "bad value \"usd\" for Vane (USU or USD)"},
      {"vary Seed 4294967296\nstep\n", 1, "bad seed \"4294967296\" (a whole number from 0 to 4294967295)"},
      {"vary Seed -1\nstep\n", 1, "bad seed \"-1\" (a whole number from 0 to 4294967295)"},
      {"vary Seed range 1 2,5 2\nstep\n", 1, "bad seed \"2,5\" (a whole number from 0 to 4294967295)"},
      {"vary Seed range 1 10 3\nstep\n", 1, "the seeds from 1 to 10 in 3 values are not whole numbers"},
      {"vary Seed log 1 10 3\nstep\n", 1, "\"log\" is not for Seed (the seed): list its values"},
      {"vary CbWave range 0 1 2\nstep\n", 1, "\"range\" is not for CbWave (a check box): list its values"},
      {"vary Vane range 0 1 2\nstep\n", 1, "\"range\" is not for Vane (the vane type): list its values"},
      {"vary EdSpeed 1\nvary EdSpeed 2\nstep\n", 2, "EdSpeed is an axis already (line 1)"},
      {"vary EdSpeed 1 2\nvary EdHeel 1 2 3\ncombine zip\nstep\n", 2,
       "\"combine zip\" needs axes of equal length: EdHeel has 3 values, EdSpeed (line 1) 2"},
      {"vary EdSpeed 1\ncombine grid\ncombine zip\nstep\n", 3, "a second \"combine\" line (the first is line 2)"},
      {"vary EdSpeed 1\ncombine grid x\nstep\n", 2, "\"combine grid\" takes nothing more"},
      {"vary EdSpeed 1\ncombine\nstep\n", 2,
       "\"combine\" needs grid, zip, lhs N SEED, oat P, sobol N SEED [second] or morris R SEED [LEVELS]"},
      {"vary EdSpeed 1\ncombine random\nstep\n", 2,
       "unknown combination \"random\" (grid, zip, lhs N SEED, oat P, sobol N SEED [second] or morris R SEED "
       "[LEVELS])"},
      {"vary EdSpeed range 1 2 2\ncombine sobol 8\nstep\n", 2,
       "\"combine sobol\" needs a number of base samples, a seed and optionally \"second\""},
      {"vary EdSpeed range 1 2 2\ncombine sobol 8 1 third\nstep\n", 2,
       "\"combine sobol\" needs a number of base samples, a seed and optionally \"second\""},
      {"vary EdSpeed range 1 2 2\ncombine sobol 8 1 second 2\nstep\n", 2,
       "\"combine sobol\" needs a number of base samples, a seed and optionally \"second\""},
      {"vary EdSpeed range 1 2 2\ncombine sobol 1000 1\nstep\n", 2,
       "bad number of base samples \"1000\" (a power of two: 1, 2, 4 ... 524288)"},
      {"vary EdSpeed range 1 2 2\ncombine sobol 0 1\nstep\n", 2,
       "bad number of base samples \"0\" (a power of two: 1, 2, 4 ... 524288)"},
      {"vary EdSpeed range 1 2 2\ncombine sobol 1048576 1\nstep\n", 2,
       "bad number of base samples \"1048576\" (a power of two: 1, 2, 4 ... 524288)"},
      {"vary EdSpeed range 1 2 2\ncombine sobol 8 -1\nstep\n", 2,
       "bad seed \"-1\" (a whole number from 0 to 4294967295)"},
      {"vary EdSpeed range 1 2 2\nvary EdHeel range 1 2 2\ncombine sobol 262144 1\nstep\n", 3,
       "the study has more than 1000000 runs: 4 runs per base sample"},
      {"vary EdSpeed 1 2\ncombine sobol 8 1\nstep\n", 1,
       "\"combine sobol\" samples \"range\" and \"log\" axes of numeric fields, not a list of values (EdSpeed)"},
      {"vary EdSpeed range 1 2 2\nvary Seed range 1 4 4\ncombine sobol 8 1\nstep\n", 2,
       "\"combine sobol\" samples \"range\" and \"log\" axes of numeric fields, not the seed (Seed)"},
      {"vary CbWave 0 1\ncombine morris 8 1\nstep\n", 1,
       "\"combine morris\" samples \"range\" and \"log\" axes of numeric fields, not a check box (CbWave)"},
      {"vary EdSpeed range 2 2 2\ncombine morris 8 1\nstep\n", 1,
       "\"combine morris\" needs an axis whose first and last values differ"},
      {"vary EdSpeed\ncombine sobol 8 1\nstep\n", 1,
       "\"combine sobol\" samples \"range\" and \"log\" axes of numeric fields, not a list of values (EdSpeed)"},
      {"vary EdSpeed range 1 2 2\ncombine morris 10\nstep\n", 2,
       "\"combine morris\" needs a number of trajectories, a seed and optionally a number of levels"},
      {"vary EdSpeed range 1 2 2\ncombine morris 0 1\nstep\n", 2,
       "bad number of trajectories \"0\" (a whole number from 1 to 1000000)"},
      {"vary EdSpeed range 1 2 2\ncombine morris 10 1 5\nstep\n", 2,
       "bad number of levels \"5\" (an even number from 2 to 1000)"},
      {"vary EdSpeed range 1 2 2\ncombine morris 10 1 0\nstep\n", 2,
       "bad number of levels \"0\" (an even number from 2 to 1000)"},
      {"vary EdSpeed range 1 2 2\ncombine morris 10 1 1002\nstep\n", 2,
       "bad number of levels \"1002\" (an even number from 2 to 1000)"},
      {"vary EdSpeed range 1 2 2\nvary EdHeel range 1 2 2\ncombine morris 400000 1\nstep\n", 3,
       "the study has more than 1000000 runs: 3 runs per trajectory"},
      {"vary EdSpeed 1\ncombine lhs 10\nstep\n", 2, "\"combine lhs\" needs a number of runs and a seed"},
      {"vary EdSpeed 1\ncombine lhs 0 1\nstep\n", 2, "bad number of runs \"0\" (a whole number from 1 to 1000000)"},
      {"vary EdSpeed 1\ncombine lhs 1000001 1\nstep\n", 2,
       "bad number of runs \"1000001\" (a whole number from 1 to 1000000)"},
      {"vary EdSpeed 1\ncombine lhs 5 4294967296\nstep\n", 2,
       "bad seed \"4294967296\" (a whole number from 0 to 4294967295)"},
      {"vary EdSpeed\ncombine oat 0\nstep\n", 2, "the percentage of \"combine oat\" must lie above 0 and at most 100"},
      {"vary EdSpeed\ncombine oat 100,5\nstep\n", 2,
       "the percentage of \"combine oat\" must lie above 0 and at most 100"},
      {"vary EdSpeed\ncombine oat\nstep\n", 2, "\"combine oat\" needs a percentage"},
      {"vary EdSpeed 1 2\ncombine oat 10\nstep\n", 1,
       "with \"combine oat\" write \"vary EdSpeed\" without values: they come from the field's initial "
       "value"},
      {"vary Seed\ncombine oat 10\nstep\n", 1, "\"combine oat\" varies numeric fields only, not Seed (the seed)"},
      {"vary EdVRot\ncombine oat 10\nstep\n", 1, "\"combine oat\" cannot vary EdVRot: its initial value is 0"},
      {"vary EdSpeed\nstep\n", 1, "\"vary EdSpeed\" needs values (only \"combine oat\" takes them from the field)"},
      {"combine zip\nstep\n", 1, "\"combine\" needs at least one \"vary\" line"},
      {"vary EdSpeed 1\nsearch EdSpeed 1 2\nstep\n", 2, "\"search\" cannot stand with \"vary\" (line 1)"},
      {"combine grid\nsearch EdSpeed 1 2\nstep\n", 2, "\"search\" cannot stand with \"combine\" (line 1)"},
      {"search EdSpeed 1 2\nvary EdHeel 1\nstep\n", 2, "\"vary\" cannot stand with \"search\" (line 1)"},
      {"search EdSpeed 1 2\ncombine zip\nstep\n", 2, "\"combine\" cannot stand with \"search\" (line 1)"},
      {"search EdSpeed 1 2\nsearch EdHeel 1 2\nstep\n", 2, "a second \"search\" line (the first is line 1)"},
      {"search EdSpeed 1\nstep\n", 1, kSearchUsage},
      {"search EdSpeed 1 2 0.1 5\nstep\n", 1, kSearchUsage},
      {"search EdSpeed 1 2 probes\nstep\n", 1, kSearchUsage},
      {"search EdSpeed 1 2 0.1 probes\nstep\n", 1, kSearchUsage},
      {"search EdSpeed 1 2 probes 3 0.1\nstep\n", 1, kSearchUsage},
      {"search EdSpeed probes 3\nstep\n", 1, kSearchUsage},
      {"search EdSpeed 1 2 probes 0\nstep\n", 1, "bad number of probes \"0\" (a whole number from 1 to 64)"},
      {"search EdSpeed 1 2 probes 65\nstep\n", 1, "bad number of probes \"65\" (a whole number from 1 to 64)"},
      {"search EdSpeed 1 2 0.1 probes 2,5\nstep\n", 1, "bad number of probes \"2,5\" (a whole number from 1 to 64)"},
      {"search Seed 1 2\nstep\n", 1, "\"search\" needs a numeric field, not Seed (the seed)"},
      {"search CbWave 0 1\nstep\n", 1, "\"search\" needs a numeric field, not CbWave (a check box)"},
      {"search EdSpeed 2 2\nstep\n", 1, "\"search\" needs LO below HI"},
      {"search EdSpeed 3 2\nstep\n", 1, "\"search\" needs LO below HI"},
      {"search EdSpeed 1 2 0\nstep\n", 1, "the tolerance of \"search\" must lie between 0 and 1"},
      {"search EdSpeed 1 2 1\nstep\n", 1, "the tolerance of \"search\" must lie between 0 and 1"},
      {"search EdFoo 1 2\nstep\n", 1, "unknown name \"EdFoo\" (a numeric field, a check box, Seed or Vane)"},
      {"vary EdSpeed 1\nstep\nvary EdHeel 1\n", 3, "\"vary\" must stand above the script, which began on line 2"},
      {"vary EdSpeed 1\n# c\nclick CbWave\n\n  combine zip\n", 5,
       "\"combine\" must stand above the script, which began on line 3"},
      {"step\nsearch EdSpeed 1 2\n", 2, "\"search\" must stand above the script, which began on line 1"},
      {"vary EdSpeed 1 2\n", 1, "no script after the axis lines"},
      {"vary EdSpeed 1 2\n# only a comment\n\n", 3, "no script after the axis lines"},
      {"", 1, "no script after the axis lines"},
      // Computed neighbours closer than the field's last place would be typed alike.
      {"vary EdSpeed range 1 1.001 5\nstep\n", 1,
       "values 1 and 2 of 5 are both typed as \"1\": EdSpeed shows 3 decimals (fewer values or bounds further apart)"},
      {"vary EdHeel 1\nvary EdTcVRot log 1.0001 1 4\nstep\n", 2,
       "values 1 and 2 of 4 are both typed as \"1.0001\": EdTcVRot shows 4 decimals (fewer values or bounds "
       "further "
       "apart)"},
      // A design's points are typed so too: a Morris step (Sobol's: the range's ends) must move.
      {"vary EdSpeed range 1 1.0004 2\ncombine sobol 8 1\nstep\n", 1,
       "the range's ends are both typed as \"1\": EdSpeed shows 3 decimals (bounds further apart)"},
      {"vary EdHeel range 1 2 2\nvary EdSpeed log 1 1.0004 2\ncombine morris 4 1 8\nstep\n", 2,
       "levels 1 and 5 of 8, a step apart, are both typed as \"1\": EdSpeed shows 3 decimals (bounds further "
       "apart)"},
      {"vary EdSpeed range 1 2 1000\nvary EdHeel range 1 2 1000\nvary Seed 1 2\nstep\n", 3,
       "the grid has more than 1000000 runs"},
  };
  for (const TErrorCase& c : cases) {
    // Names the study text in a failure, as the cases share the same checks.
    SCOPED_TRACE(c.Text);
    TStudy study;
    study.RunCount = 99;
    TStudyError error;
    // A text that parses by mistake ends the whole test here, so later cases are not run; a wrong
    // line or message below lets the loop go on.
    ASSERT_FALSE(ParseStudy(c.Text, study, error));
    EXPECT_EQ(error.Line, c.Line);
    // The whole message is compared, so a change to the wording in the parser has to be made in
    // the table too.
    EXPECT_EQ(error.What, c.What);
    EXPECT_TRUE(study.Axes.empty() && study.Script.empty() && !study.Search);
  }
}

// These initial values are what "combine oat" works from, so they must come out as numbers equal
// to what the panel shows at the start.
TEST(StudyFile, InitialValueAsTheFieldReadsIt) {
  // Looks the field up by its exact name. The string_view parameter makes the comparison one of
  // text; two plain char pointers would be compared by address.
  const auto initial = [](std::string_view name) {
    for (const TFieldSpec& field : PanelFields()) {
      if (name == field.Name) return FieldInitialValue(field);
    }
    // ADD_FAILURE records the missing name but does not leave the lambda, so a value must still be
    // returned; -1 differs from each value expected below.
    ADD_FAILURE() << name;
    return -1.0;
  };
  // Compared exactly, without a tolerance, so the field's text must convert to the same double as
  // the literal.
  EXPECT_EQ(initial("EdTcTrnChange"), 0.26);
  EXPECT_EQ(initial("EdCourse"), 85);
  EXPECT_EQ(initial("EdPeriodA"), 17.1);
}

}  // namespace
