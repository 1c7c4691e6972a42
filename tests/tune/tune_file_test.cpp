// Tune files: the tune lines above a verbatim script, the objectives and constraints, seeds and
// budget, the search's shape that follows from them, and every error with its line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tune_file.h"

namespace {

// Feeds short tune files to the parser and checks the structure it fills, the search shape it
// derives, and the line and message of each error. Good files go through Parse, which reports a
// failure with its line but still returns the tune, so tests assert a list's size before indexing
// it. Bad files call ParseTuneFile directly, because there the failure is the expected result. The
// shape depends on the fields, choices, objectives and budget together, so its tests need complete
// files.
TTuneFile Parse(const std::string& text) {
  TTuneFile tune;
  TStudyError error;
  EXPECT_TRUE(ParseTuneFile(text, tune, error)) << error.Line << ": " << error.What;
  return tune;
}

TEST(TuneFile, EveryLineAboveAVerbatimScript) {
  const TTuneFile tune = Parse(
      "# A trade-off in waves\n"
      "tune EdTcVRot log 0,1 30\n"
      "\ttune EdVSturnTrm 0.05 3\n"
      "tune Vane USU USD\n"
      "tune CbWCA 0 1\n"
      "tune EdSpeed 2 3 4\n"
      "\n"
      "minimize rms_error + 0.3*rudder_rate_rms\n"
      "maximize in_band\n"
      "subject rudder_max <= 20\n"
      "subject damping >= 0,2\n"
      "seeds 3 10 max\n"
      "budget 960 7\n"
      "click CbWave\n"
      "step 600\r\n");
  ASSERT_EQ(tune.Parameters.size(), 5u);
  const TTuneParameter& vane = tune.Parameters[0];
  EXPECT_EQ(vane.Name, "EdTcVRot");
  EXPECT_EQ(vane.Line, 2);
  EXPECT_FALSE(vane.Choice);
  EXPECT_TRUE(vane.Log);
  // The file says 0,1 here: a decimal comma is read like a point.
  EXPECT_EQ(vane.Lo, 0.1);
  EXPECT_EQ(vane.Hi, 30);
  EXPECT_FALSE(tune.Parameters[1].Log);
  EXPECT_EQ(tune.Parameters[1].Lo, 0.05);
  EXPECT_EQ(tune.Parameters[2].Target.Kind, TAxisKind::Vane);
  EXPECT_EQ(tune.Parameters[2].Texts, (std::vector<std::string>{"USU", "USD"}));
  EXPECT_EQ(tune.Parameters[3].Target.Kind, TAxisKind::CheckBox);
  // Three values of a field are a choice; two would be its bounds.
  EXPECT_TRUE(tune.Parameters[4].Choice);
  EXPECT_EQ(tune.Parameters[4].Texts, (std::vector<std::string>{"2", "3", "4"}));

  ASSERT_EQ(tune.Objectives.size(), 2u);
  EXPECT_FALSE(tune.Objectives[0].Maximize);
  ASSERT_EQ(tune.Objectives[0].Terms.size(), 2u);
  EXPECT_STREQ(tune.Objectives[0].Terms[0].Metric->Name, "rms_error");
  // A term without a weight counts once.
  EXPECT_EQ(tune.Objectives[0].Terms[0].Weight, 1);
  EXPECT_EQ(tune.Objectives[0].Terms[1].Weight, 0.3);
  EXPECT_EQ(tune.Objectives[0].Text(), "rms_error + 0.3*rudder_rate_rms");
  EXPECT_TRUE(tune.Objectives[1].Maximize);
  ASSERT_EQ(tune.Constraints.size(), 2u);
  EXPECT_EQ(tune.Constraints[0].Text(), "rudder_max <= 20");
  EXPECT_FALSE(tune.Constraints[1].AtMost);
  EXPECT_EQ(tune.Constraints[1].Bound, 0.2);
  EXPECT_EQ(tune.Seeds.First, 3u);
  EXPECT_EQ(tune.Seeds.Last, 10u);
  // Both ends belong to the range: 3 to 10 is 8 seeds.
  EXPECT_EQ(tune.Seeds.Count(), 8u);
  EXPECT_TRUE(tune.Seeds.Worst);
  EXPECT_EQ(tune.Budget, 960u);
  // The optional second number of the budget line is the search's own seed, apart from the seeds
  // line; without it the seed is 0.
  EXPECT_EQ(tune.BudgetSeed, 7u);

  ASSERT_EQ(tune.Script.size(), 2u);
  EXPECT_EQ(tune.Script[0].Line, 14);
  EXPECT_EQ(tune.Script[0].Text, "click CbWave");
  // Only the newline is taken off; the carriage return stays, as script lines are kept unaltered.
  EXPECT_EQ(tune.Script[1].Text, "step 600\r");

  // Two fields, 2 x 2 x 3 combinations; NSGA-II's 8 + 4 D = 16 points a generation, 960 / 12 /
  // 16 = 5 generations of each.
  EXPECT_EQ(tune.Shape.Dimensions, 2u);
  EXPECT_EQ(tune.Shape.Combinations, 12u);
  EXPECT_EQ(tune.Shape.Population, 16u);
  EXPECT_EQ(tune.Shape.Generations, 5u);
  // 12 combinations x 16 points x 5 generations = 960, the whole budget. These are points, not
  // runs: the 8 seeds do not enter the count.
  EXPECT_EQ(tune.Shape.Evaluations(), 960u);
}

TEST(TuneFile, TheShapeFollowsFromTheFile) {
  struct TCase {
    const char* Text;
    size_t Population;
    uint64_t Generations;
  };
  // One field gives 4 + 3 ln 1 = 4, raised to 8, and 100 / 8 leaves 12 whole generations. Six
  // fields give 4 + 3 ln 6 = 9.4, cut to 9, and 100 / 9 leaves 11. Two objectives over one field
  // give 8 + 4 = 12, and 100 / 12 leaves 8.
  const TCase cases[] = {
      // One objective: 4 + 3 ln D points, at least 8; the budget rounded down to generations.
      {"tune EdSpeed 1 6\nminimize rms_error\nbudget 100\nstep 1\n", 8, 12},
      {"tune EdSpeed 1 6\ntune EdHeel 0 20\ntune EdCourse 80 90\ntune EdTcVRot 1 5\ntune EdVSturnTrm 0 1\n"
       "tune EdTcTrnChange 1 2\nminimize rms_error\nbudget 100\nstep 1\n",
       9, 11},
      // Two: 8 + 4 D.
      {"tune EdSpeed 1 6\nminimize rms_error\nminimize rudder_rms\nbudget 100\nstep 1\n", 12, 8},
      // The seeds do not change the points, only their runs; one seed is a range too.
      {"tune EdSpeed 1 6\nminimize rms_error\nseeds 1 8\nbudget 8\nstep 1\n", 8, 1},
      {"tune EdSpeed 1 6\nminimize rms_error\nseeds 3 3\nbudget 8\nstep 1\n", 8, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TTuneFile tune = Parse(c.Text);
    EXPECT_EQ(tune.Shape.Population, c.Population);
    EXPECT_EQ(tune.Shape.Generations, c.Generations);
  }
  // Picks the "seeds 3 3" case by its place in the table, as cases[0] below picks one without
  // seeds; a case inserted before either shifts the index.
  const TTuneFile one = Parse(cases[4].Text);
  EXPECT_EQ(one.Seeds.First, 3u);
  EXPECT_EQ(one.Seeds.Count(), 1u);
  // Without a seeds line a point runs once, on the fresh form's seed.
  const TTuneFile plain = Parse(cases[0].Text);
  EXPECT_EQ(plain.Seeds.Line, 0);
  EXPECT_EQ(plain.Seeds.Count(), 1u);
  EXPECT_FALSE(plain.Seeds.Worst);
  EXPECT_EQ(plain.BudgetSeed, 0u);
}

TEST(TuneFile, WeightsAndSums) {
  struct TCase {
    const char* Line;
    std::vector<double> Weights;
  };
  // A plus sign separates terms except inside an exponent, so 1e+3*rudder_rms is one term of
  // weight 1000. Spaces around the plus are optional, and a weight may have a decimal comma.
  const TCase cases[] = {
      {"minimize rms_error", {1}},
      {"minimize rms_error+0.3*rudder_rate_rms", {1, 0.3}},
      {"minimize 2*rms_error + 1e+3*rudder_rms + 0,5*settling_time", {2, 1000, 0.5}},
      {"minimize  1.5E+2*rms_error  +  reversals_per_min", {150, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // A budget of 8 is exactly one generation for one field and one objective, the least that
    // parses.
    const TTuneFile tune = Parse("tune EdSpeed 1 6\n" + std::string(c.Line) + "\nbudget 8\nstep 1\n");
    ASSERT_EQ(tune.Objectives[0].Terms.size(), c.Weights.size());
    for (size_t i = 0; i < c.Weights.size(); ++i) EXPECT_EQ(tune.Objectives[0].Terms[i].Weight, c.Weights[i]);
  }
}

TEST(TuneFile, ErrorsNameTheirLine) {
  struct TCase {
    const char* Text;
    // The line the error must name. An error in a line names that line, while something the whole
    // file lacks, such as a budget or a script, is reported on the last line.
    int Line;
    const char* What;
  };
  // Completes a case that holds only the line under test. It goes after that line, so the case's
  // own line numbers stay as they are.
  const std::string ok = "minimize rms_error\nbudget 100\nstep 1\n";
  const TCase cases[] = {
      {"tune EdNothing 1 2\n", 1, "unknown name \"EdNothing\" (a numeric field, a check box or Vane)"},
      {"tune EdTcVrot 1 2\n", 1,
       "unknown name \"EdTcVrot\" (a numeric field, a check box or Vane; did you mean \"EdTcVRot\"?)"},
      {"tune cbwave 0 1\n", 1, "did you mean \"CbWave\"?"},
      {"tune EdSpeed 3 3\n", 1, "LO must lie below HI"},
      {"tune EdSpeed 4 2\n", 1, "LO must lie below HI"},
      {"tune EdTcVRot log 0 3\n", 1, "\"log\" needs LO above 0"},
      {"tune EdTcVRot log -1 3\n", 1, "\"log\" needs LO above 0"},
      {"tune EdTcVRot 0.0001 3\n", 1, "LO lies below EdTcVRot's least value, 0.001"},
      {"tune EdTcVRot 1 3000\n", 1, "HI lies above EdTcVRot's largest value, 1000"},
      {"tune EdSpeed 1 x\n", 1, "bad number \"x\""},
      {"tune EdSpeed 1\n", 1, "needs LO HI"},
      {"tune Vane USU\n", 1, "two or more values"},
      {"tune Vane USU USX\n", 1, "bad value \"USX\" for Vane"},
      {"tune CbWave 0 2\n", 1, "bad value \"2\" for the check box CbWave"},
      {"tune CbWave 0 1 0\n", 1, "listed twice"},
      {"tune Seed 1 5\n", 1, "\"seeds A B\""},
      {"tune EdSpeed 1 2\ntune EdSpeed 2 3\n", 2, "EdSpeed is tuned already (line 1)"},
      {"vary EdSpeed 1 2\n", 1, "belongs to a study file"},
      {"tune EdSpeed 1 2\nsearch EdSpeed 1 2\n", 2, "belongs to a study file"},
      {"tune EdSpeed 1 2\ncombine grid\n", 2, "belongs to a study file"},
      {"tune EdSpeed 1 2\nstep 1\ntune EdHeel 1 2\n", 3, "must stand above the script, which began on line 2"},
      {"tune EdSpeed 1 2\nminimize rms\n", 2, "unknown metric \"rms\""},
      {"tune EdSpeed 1 2\nminimize\n", 2, "needs a metric"},
      {"tune EdSpeed 1 2\nminimize rms_error +\n", 2, "an empty term"},
      {"tune EdSpeed 1 2\nminimize -1*rms_error\n", 2, "bad weight \"-1\""},
      {"tune EdSpeed 1 2\nminimize 0*rms_error\n", 2, "bad weight \"0\""},
      {"tune EdSpeed 1 2\nminimize rms_error + rms_error\n", 2, "in the sum twice"},
      {"tune EdSpeed 1 2\nminimize rms_error\nminimize rudder_rms\nmaximize in_band\n", 4, "a third objective"},
      {"tune EdSpeed 1 2\nsubject rudder_max < 3\n", 2, "METRIC <= V"},
      {"tune EdSpeed 1 2\nsubject rudder_max <= x\n", 2, "bad number \"x\""},
      {"tune EdSpeed 1 2\nseeds 5 4\n", 2, "must not lie above"},
      {"tune EdSpeed 1 2\nseeds 0 1000\n", 2, "more than 1000 seeds"},
      {"tune EdSpeed 1 2\nseeds 1 x\n", 2, "bad seed \"x\""},
      {"tune EdSpeed 1 2\nseeds 1 2 median\n", 2, "(mean or max)"},
      {"tune EdSpeed 1 2\nseeds 1 2\nseeds 1 2\n", 3, "a second \"seeds\" line (line 2)"},
      {"tune EdSpeed 1 2\nbudget 0\n", 2, "bad budget \"0\""},
      {"tune EdSpeed 1 2\nbudget 10 x\n", 2, "bad seed \"x\""},
      {"tune EdSpeed 1 2\nbudget 7\nminimize rms_error\nstep 1\n", 2, "below one generation (8 points)"},
      {"tune EdSpeed 1 2\ntune Vane USU USD\nbudget 15\nminimize rms_error\nstep 1\n", 3,
       "below one generation (8 points for each of 2 choice combinations)"},
      {"tune EdSpeed 1 2\nseeds 1 100\nbudget 20000\nminimize rms_error\nstep 1\n", 3, "more than 1000000 runs"},
      {"tune Vane USU USD\nminimize rms_error\nbudget 8\nstep 1\n", 1, "no field to search"},
      {"tune EdSpeed 1 2\ntune CbWave 0 1\ntune CbWCA 0 1\ntune CbWCB 0 1\ntune CbWCC 0 1\ntune Vane USU USD\n", 6,
       "more than 16 combinations"},
      {"tune EdSpeed 1 2\nbudget 8\nstep 1\n", 3, "no \"minimize\" or \"maximize\" line"},
      {"tune EdSpeed 1 2\nminimize rms_error\nstep 1\n", 3, "no \"budget N\" line"},
      {"tune EdSpeed 1 2\nminimize rms_error\nbudget 8\n", 3, "no script"},
      {"minimize rms_error\nbudget 8\nstep 1\n", 3, "nothing to tune"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TTuneFile tune;
    TStudyError error;
    std::string text = c.Text;
    // A case with its own budget or "step 1" is left as it stands, because the tail would supply
    // the very line that some of them lack.
    if (text.find("step 1") == std::string::npos && text.find("budget") == std::string::npos) text += ok;
    ASSERT_FALSE(ParseTuneFile(text, tune, error));
    EXPECT_EQ(error.Line, c.Line);
    // Only a part of the message is compared, so a case may give just its telling words.
    EXPECT_NE(error.What.find(c.What), std::string::npos) << error.What;
    // A failed parse must leave no parameters behind, even when valid tune lines came before the
    // bad one.
    EXPECT_TRUE(tune.Parameters.empty());
  }
}

}  // namespace
