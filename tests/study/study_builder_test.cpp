// The study window's settings written as a study file: the lines each setting gives, the base
// panel's lines that would undo an axis left out, the run length and the step in steps of the
// base time step, errors at the setting they come from; and the input fields a study offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel_table.h"
#include "run_plan.h"
#include "study_builder.h"
#include "study_inputs.h"

namespace {

// Checks the path from study settings to runs in two stages: BuildStudyText turns the settings
// into text and records where each line came from, then ParseBuiltStudy reads that text and
// reports a refusal at the setting behind the line. Some mistakes are caught in the first stage
// and others pass it and fail in the second, so the tests call the two in that order and compare
// the TStudyPart of the error. Most expected texts are compared whole, so a change in line order
// or number format fails here. The last two tests pin the tables of fields and check boxes that
// can be varied.
constexpr const char* kHeader = "# A parameter study: the axes, the panel it starts from, the metric window, the run\n";

// From, to and count are passed as text, as the settings hold them, so a decimal comma or an empty
// count can reach the builder. The list member stays empty because a range does not use it.
TStudyAxisSetting Range(const char* field, const char* from, const char* to, const char* count,
                        TSpacing spacing = TSpacing::Linear) {
  return {field, spacing, from, to, count, ""};
}

TStudyAxisSetting List(const char* field, const char* values) { return {field, TSpacing::List, "", "", "", values}; }

// For settings that are expected to build. A failure is recorded with its part and message but
// does not stop the test, so the caller's comparison still runs on whatever text there is.
std::string Built(const TStudySettings& settings) {
  TBuiltStudy built;
  TBuildError error;
  EXPECT_TRUE(BuildStudyText(settings, built, error)) << StudyPartName(error.Part) << ": " << error.What;
  return built.Text;
}

TEST(StudyBuilder, SettingsBecomeTheLinesInOrder) {
  struct TCase {
    const char* What;
    TStudySettings Settings;
    std::string Body;  // after the header line
  };
  TStudySettings twoAxes;
  // Blanks, semicolons and tabs separate list values, but a comma does not, because it is the
  // decimal sign: " 0,26 ; 1\t2 " gives the three values 0,26 and 1 and 2.
  twoAxes.Axes = {Range("EdSpeed", "1", "4", "3"), List("EdTcTrnChange", " 0,26 ; 1\t2 ")};
  // 30 s become 300 steps, so settings that leave StepsPerSecond alone run at 10 steps a second.
  // The cases below that leave RunSeconds alone too end in 600 steps, which is 60 s.
  twoAxes.RunSeconds = "30";
  TStudySettings logSeeds;
  logSeeds.Axes = {Range("EdTcVRot", "0,5", "8", "5", TSpacing::Log)};
  // Sea states become a last axis named Seed, counted from 0: four of them give "range 0 3 4", the
  // seeds 0 to 3 in 4 values.
  logSeeds.SeaStates = 4;
  logSeeds.StepsPerSecond = 20;
  // A decimal comma is understood in the run length as well: 12.5 s at 20 steps a second are 250
  // steps.
  logSeeds.RunSeconds = "12,5";
  TStudySettings window;
  window.MeasureFrom = "10";
  // The blanks around the band are trimmed. MeasureTo is not set, so the measure line has no "to".
  window.Band = " 1,5 ";
  // 0.25 s at 10 steps a second are 2.5 steps, and the expected line is "step 3": a half rounds
  // up.
  window.RunSeconds = "0.25";
  TStudySettings stepped;
  stepped.Axes = {Range("EdSpeed", "2", "3", "2")};
  // The step comes at 20 s of a 60 s run, so 200 steps are written before the type line and the
  // remaining 400 after it. Both parts must add up to the 600 steps of the unsplit run.
  stepped.CourseStep = TSetCourseStep{"20", "100"};
  stepped.MeasureFrom = "20";
  stepped.MeasureTo = "60";
  TStudySettings stepAtZero;
  // With the step at 0 s there is nothing to run before it, so no "step 0" line is written and the
  // full 600 steps follow the type line.
  stepAtZero.CourseStep = TSetCourseStep{"0", "95"};
  TStudySettings words;
  words.Axes = {List("Vane", "USU USD"), List("CbWave", "0;1"), Range("EdSpeed", "1", "2", "2"), List("EdHeel", "5")};
  TStudySettings hypercube;
  hypercube.Axes = {Range("EdTcVRot", "0,5", "8", "2", TSpacing::Log)};
  hypercube.SeaStates = 3;
  // The blanks around the sample count are trimmed. The combine line has to come after the Seed
  // line too, since the seeds are one of the combined axes.
  hypercube.Design = {TStudyDesignKind::Lhs, " 40 ", "7"};
  const std::vector<TCase> cases{
      {"two axes, no window", twoAxes, "vary EdSpeed range 1 4 3\nvary EdTcTrnChange 0,26 1 2\nstep 300\n"},
      {"log axis, sea states, 20 steps a second", logSeeds,
       "vary EdTcVRot log 0,5 8 5\nvary Seed range 0 3 4\nstep 250\n"},
      {"only the settings given go into measure; a run rounds to whole steps", window,
       "measure from 10 band 1,5\nstep 3\n"},
      {"a set-course step splits the run", stepped,
       "vary EdSpeed range 2 3 2\nmeasure from 20 to 60\nstep 200\ntype EdSetCourse 100\nstep 400\n"},
      {"a step at the start types first", stepAtZero, "type EdSetCourse 95\nstep 600\n"},
      {"the vane, a check box and four axes", words,
       "vary Vane USU USD\nvary CbWave 0 1\nvary EdSpeed range 1 2 2\nvary EdHeel 5\nstep 600\n"},
      {"a Latin hypercube after the axes and the seeds", hypercube,
       "vary EdTcVRot log 0,5 8 2\nvary Seed range 0 2 3\ncombine lhs 40 7\nstep 600\n"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Built(c.Settings), kHeader + c.Body) << c.What;
}

TEST(StudyBuilder, BaseLinesThatWouldUndoAnAxisAreLeftOut) {
  TStudySettings settings;
  settings.Axes = {Range("EdHeel", "0", "20", "3")};
  settings.SeaStates = 2;
  // A base line typed after the vary lines would overwrite the varied value. Both the type and the
  // key line of EdHeel go, while EdHeelX stays because the whole name is compared, not its
  // beginning. "seed 7" goes because two sea states make Seed an axis. The EdTime line is dropped
  // as well, although EdTime is not varied here.
  settings.BaseLines = {"type EdTime 12,3", "type EdHeel 15", "key EdHeel 13", "type EdHeelX 1",
                        "type EdSpeed 3",   "seed 7",         "set CbWave 1",  "type EdSetCourse 90"};
  EXPECT_EQ(Built(settings), std::string(kHeader) +
                                 "vary EdHeel range 0 20 3\nvary Seed range 0 1 2\n"
                                 "type EdHeelX 1\ntype EdSpeed 3\nset CbWave 1\ntype EdSetCourse 90\nstep 600\n");
  // Without a seed axis the base keeps its seed.
  settings.SeaStates = 1;
  EXPECT_NE(Built(settings).find("seed 7\n"), std::string::npos);
  // A varied check box is not set again, nor is either vane button when the vane varies.
  TStudySettings switches;
  // The vane axis is called Vane, but base lines set it through RbUSU and RbUSD, so comparing
  // names alone would miss them. CbWCA is not varied and keeps its line.
  switches.Axes = {List("CbWave", "0 1"), List("Vane", "USD")};
  switches.BaseLines = {"set CbWave 1", "set CbWCA 1", "set RbUSU 1", "set RbUSD 1", "type EdSpeed 3"};
  EXPECT_EQ(Built(switches),
            std::string(kHeader) + "vary CbWave 0 1\nvary Vane USD\nset CbWCA 1\ntype EdSpeed 3\nstep 600\n");
}

TEST(StudyBuilder, ErrorsNameTheSetting) {
  struct TCase {
    const char* What;
    TStudySettings Settings;
    TStudyPart Part;
  };
  // Starts from default settings and applies one change, so each case has a single mistake and the
  // reported part can be traced to it.
  auto with = [](auto change) {
    TStudySettings settings;
    change(settings);
    return settings;
  };
  const std::vector<TCase> cases{
      {"five axes", with([](TStudySettings& s) {
         // Four axes are accepted, as the test above shows. The fifth has no part of its own here,
         // so the error is reported at the fourth.
         s.Axes = {Range("EdSpeed", "1", "2", "2"), Range("EdHeel", "1", "2", "2"), Range("EdTcVRot", "1", "2", "2"),
                   Range("EdSRTrm", "1", "2", "2"), Range("EdTcSpend", "1", "2", "2")};
       }),
       TStudyPart::FourthAxis},
      {"the third axis the first's again", with([](TStudySettings& s) {
         // A repeated field is reported at the later axis, even when another axis stands between
         // the two.
         s.Axes = {List("Vane", "USU"), Range("EdHeel", "1", "2", "2"), List("Vane", "USD")};
       }),
       TStudyPart::ThirdAxis},
      {"a check box not as a list", with([](TStudySettings& s) { s.Axes = {Range("CbWave", "0", "1", "2")}; }),
       TStudyPart::FirstAxis},
      {"the timer's box, which no run has", with([](TStudySettings& s) { s.Axes = {List("CbTimer", "0 1")}; }),
       TStudyPart::FirstAxis},
      {"a hypercube without a seed", with([](TStudySettings& s) {
         s.Axes = {Range("EdSpeed", "1", "2", "2")};
         // The sample count is good and the seed is just a blank, which counts as missing.
         s.Design = {TStudyDesignKind::Lhs, "10", " "};
       }),
       TStudyPart::Design},
      {"the same field twice", with([](TStudySettings& s) {
         s.Axes = {Range("EdSpeed", "1", "2", "2"), List("EdSpeed", "3")};
       }),
       TStudyPart::SecondAxis},
      {"a computed field", with([](TStudySettings& s) { s.Axes = {Range("EdRrot", "1", "2", "2")}; }),
       TStudyPart::FirstAxis},
      {"the time step", with([](TStudySettings& s) { s.Axes = {Range("EdTimeStep", "1", "2", "2")}; }),
       TStudyPart::FirstAxis},
      {"an empty list", with([](TStudySettings& s) { s.Axes = {List("EdSpeed", " ; ")}; }), TStudyPart::FirstAxis},
      {"a missing count", with([](TStudySettings& s) { s.Axes = {Range("EdSpeed", "1", "2", "")}; }),
       TStudyPart::FirstAxis},
      {"two words for one number", with([](TStudySettings& s) {
         // The first axis is valid, so the error shows that the part follows the position of the
         // bad axis and is not simply the first.
         s.Axes = {List("EdSpeed", "1"), Range("EdHeel", "1 2", "3", "2")};
       }),
       TStudyPart::SecondAxis},
      {"no sea state", with([](TStudySettings& s) { s.SeaStates = 0; }), TStudyPart::SeaStates},
      {"no time step", with([](TStudySettings& s) { s.StepsPerSecond = 0; }), TStudyPart::Base},
      {"a run length that is no number", with([](TStudySettings& s) { s.RunSeconds = "long"; }), TStudyPart::RunLength},
      {"a run shorter than a step", with([](TStudySettings& s) { s.RunSeconds = "0,04"; }), TStudyPart::RunLength},
      {"a step after the run", with([](TStudySettings& s) {
         // The default run is 60 s long, so a step at 60 s falls exactly on its end and would
         // leave no steps after it. The limit itself is already refused.
         s.CourseStep = TSetCourseStep{"60", "100"};
       }),
       TStudyPart::CourseStep},
      {"a step before the run", with([](TStudySettings& s) {
         s.CourseStep = TSetCourseStep{"-1", "100"};
       }),
       TStudyPart::CourseStep},
      {"a set course that is no number", with([](TStudySettings& s) {
         s.CourseStep = TSetCourseStep{"5", "x"};
       }),
       TStudyPart::CourseStep},
      {"a base line with a line break", with([](TStudySettings& s) { s.BaseLines = {"type EdSpeed 3\nstep"}; }),
       TStudyPart::Base},
  };
  for (const TCase& c : cases) {
    // Fresh for each case, so a part or message left by the case before cannot satisfy the checks.
    TBuiltStudy built;
    TBuildError error;
    EXPECT_FALSE(BuildStudyText(c.Settings, built, error)) << c.What;
    EXPECT_EQ(error.Part, c.Part) << c.What << ": " << error.What;
    EXPECT_FALSE(error.What.empty()) << c.What;
    // A refused study must not hand out half a text that a caller could go on to save or run.
    EXPECT_TRUE(built.Text.empty()) << c.What;
  }
}

TEST(StudyBuilder, TheTextParsesToTheRunsShownAndItsErrorsPointAtTheSetting) {
  TStudySettings settings;
  settings.Axes = {Range("EdSpeed", "1", "3", "2"), List("EdTcTrnChange", "0,26 1 2")};
  settings.SeaStates = 3;
  settings.BaseLines = {"type EdSpeed 5", "type EdWindSpeed 8"};
  TBuiltStudy built;
  TBuildError error;
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  TStudy study;
  ASSERT_TRUE(ParseBuiltStudy(built, study, error)) << error.What;
  // Two speeds, three list values and three seeds make 2 * 3 * 3 = 18 runs.
  EXPECT_EQ(study.RunCount, 18u);
  const TRunPlan plan(study);
  // Values come in the order of the vary lines, with the seed last, and keep their spelling: 0,26
  // is still written with its comma. Run 17, the last one, has the last value of each axis.
  EXPECT_EQ(plan.Values(0), (std::vector<std::string>{"1", "0,26", "0"}));
  EXPECT_EQ(plan.Values(17), (std::vector<std::string>{"3", "2", "2"}));
  // Every line is accounted for.
  EXPECT_EQ(built.Lines.size(), static_cast<size_t>(std::count(built.Text.begin(), built.Text.end(), '\n')));

  // What only the study file's reader knows is reported at the setting.
  settings.Axes[0].Count = "1";
  // The builder accepts a range from 1 to 3 with a count of 1. The refusal comes from the parser,
  // so building must succeed first or the next check would test the wrong stage.
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  EXPECT_FALSE(ParseBuiltStudy(built, study, error));
  EXPECT_EQ(error.Part, TStudyPart::FirstAxis);
  settings.Axes[0].Count = "2";
  settings.Axes[1].List = "0,26 fast";
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  EXPECT_FALSE(ParseBuiltStudy(built, study, error));
  EXPECT_EQ(error.Part, TStudyPart::SecondAxis);
  // A word a check box does not take, and a hypercube of no runs, likewise.
  settings.Axes = {List("EdSpeed", "1 2"), Range("EdHeel", "1", "2", "2"), List("CbWave", "0 2")};
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  EXPECT_FALSE(ParseBuiltStudy(built, study, error));
  EXPECT_EQ(error.Part, TStudyPart::ThirdAxis);
  // Removes the bad check box axis, so that the hypercube's count of 0 is the only thing left to
  // refuse.
  settings.Axes.pop_back();
  settings.Design = {TStudyDesignKind::Lhs, "0", "1"};
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  EXPECT_FALSE(ParseBuiltStudy(built, study, error));
  EXPECT_EQ(error.Part, TStudyPart::Design) << error.What;
  // A line number that belongs to no setting falls back to Header instead of failing; 1000 lies
  // far beyond the few lines built here.
  EXPECT_EQ(PartOfLine(built, 0), TStudyPart::Header);
  EXPECT_EQ(PartOfLine(built, 1000), TStudyPart::Header);
}

TEST(StudyBuilder, SensitivityDesigns) {
  // The axes are ranges whose count the design does not use; the combine line follows them.
  TStudySettings settings;
  // The counts 7 and empty both come out as 2 in the text. An empty count is an error for a plain
  // range, as ErrorsNameTheSetting shows, but not under these designs.
  settings.Axes = {Range("EdSpeed", "1", "4", "7"), Range("EdTcVRot", "1", "10", "", TSpacing::Log)};
  settings.Design = {TStudyDesignKind::Sobol, "64", "5"};
  EXPECT_EQ(Built(settings), std::string(kHeader) +
                                 "vary EdSpeed range 1 4 2\nvary EdTcVRot log 1 10 2\ncombine sobol 64 5\nstep 600\n");
  settings.Design = {TStudyDesignKind::Morris, "10", "0"};
  TBuiltStudy built;
  TBuildError error;
  ASSERT_TRUE(BuildStudyText(settings, built, error));
  TStudy study;
  ASSERT_TRUE(ParseBuiltStudy(built, study, error)) << error.What;
  EXPECT_EQ(study.Combine.Kind, TCombineKind::Morris);
  // Each Morris trajectory takes one run more than there are axes: 10 * (2 + 1) = 30.
  EXPECT_EQ(study.RunCount, 30u);

  // What a design cannot take, at the setting it comes from.
  struct TCase {
    const char* What;
    TStudySettings Settings;
    TStudyPart Part;
    bool Builds;  // the builder writes it, the study file's reader refuses it
  };
  // Copies the outer settings, which by now hold the two ranges and the Morris design with 10
  // trajectories. Changing those settings above would change the cases below.
  auto with = [&](auto change) {
    TStudySettings s = settings;
    change(s);
    return s;
  };
  const std::vector<TCase> cases{
      {"a list", with([](TStudySettings& s) { s.Axes[1] = List("EdTcVRot", "1 2"); }), TStudyPart::SecondAxis, false},
      {"sea states", with([](TStudySettings& s) { s.SeaStates = 3; }), TStudyPart::SeaStates, false},
      {"no axis", with([](TStudySettings& s) { s.Axes.clear(); }), TStudyPart::FirstAxis, false},
      {"no seed", with([](TStudySettings& s) { s.Design.Seed = " "; }), TStudyPart::Design, false},
      {"a check box", with([](TStudySettings& s) { s.Axes[0] = List("CbWave", "0 1"); }), TStudyPart::FirstAxis,
       false},
      {"base samples not a power of two", with([](TStudySettings& s) { s.Design = {TStudyDesignKind::Sobol, "100", "1"}; }),
       TStudyPart::Design, true},
      {"no trajectory", with([](TStudySettings& s) { s.Design = {TStudyDesignKind::Morris, "0", "1"}; }), TStudyPart::Design,
       true},
  };
  for (const TCase& c : cases) {
    // built and error are shared by the cases. If the build fails, error comes from the builder;
    // if it succeeds, the parser must refuse the text and fill error, so the part compared at the
    // end comes from whichever stage refused.
    const bool builds = BuildStudyText(c.Settings, built, error);
    EXPECT_EQ(builds, c.Builds) << c.What;
    if (builds) {
      EXPECT_FALSE(ParseBuiltStudy(built, study, error)) << c.What;
    }
    EXPECT_EQ(error.Part, c.Part) << c.What << ": " << error.What;
  }
}

TEST(StudyInputs, ThePlainFieldsButTheTimeStepWithTheirCaptions) {
  std::vector<std::string> names, captions;
  // Taken by reference because the lookup below is compared by address: FindStudyInput has to
  // return the entry of this same table, and a copy would never match.
  for (const TStudyInput& input : StudyInputs()) {
    names.emplace_back(input.Field->Name);
    captions.push_back(input.Caption);
    EXPECT_EQ(input.Field->Look, TFieldLook::Plain) << input.Field->Name;
    EXPECT_EQ(FindStudyInput(input.Field->Name), &input);
  }
  // The order is part of the check, and the caption indexes below rely on it: 11 is EdPeriodA, the
  // first of three period fields, and 19 is EdOffCC, the third of its group.
  EXPECT_EQ(names, (std::vector<std::string>{"EdSetCourse",   "EdCourse",   "EdHeel",      "EdSpeed",   "EdWindSpeed",
                                             "EdVaneTilt",    "EdTcVRot",   "EdVSturnTrm", "EdTcSpend", "EdSRTrm",
                                             "EdTcTrnChange", "EdPeriodA",  "EdPeriodB",   "EdPeriodC", "EdAddHeelA",
                                             "EdAddHeelB",    "EdAddHeelC", "EdOffCA",     "EdOffCB",   "EdOffCC"}));
  // Trailing blanks go; a caption several fields share gets the field's place among them.
  EXPECT_EQ(captions[1], "Course\u00B0");
  EXPECT_EQ(captions[3], "Ship speed [m/s]");
  EXPECT_EQ(captions[11], "Period 1");
  EXPECT_EQ(captions[19], "Course err 3");
  EXPECT_EQ(FindStudyInput("EdTimeStep"), nullptr);
  EXPECT_EQ(FindStudyInput("EdRrot"), nullptr);
  // Seed can be an axis in the study text but is not an input field, so the lookup does not find
  // it.
  EXPECT_EQ(FindStudyInput("Seed"), nullptr);
}

TEST(StudyInputs, TheCheckBoxesButTheTimersNamedByTheirCaptions) {
  std::vector<std::string> names, captions;
  for (const TStudySwitchInput& input : StudySwitchInputs()) {
    names.emplace_back(input.Switch->Name);
    captions.push_back(input.Caption);
    EXPECT_EQ(FindStudySwitchInput(input.Switch->Name), &input);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CbWave", "CbWCA", "CbWCB", "CbWCC"}));
  // CbWave has a caption of its own, while for the other three the caption is the same as the
  // name.
  EXPECT_EQ(captions, (std::vector<std::string>{"Add Waves", "CbWCA", "CbWCB", "CbWCC"}));
  EXPECT_EQ(FindStudySwitchInput("CbTimer"), nullptr);
  // The vane buttons are not offered as check boxes; a study varies them through the Vane axis.
  EXPECT_EQ(FindStudySwitchInput("RbUSU"), nullptr);
}

}  // namespace
