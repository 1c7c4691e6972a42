// The window's Tune mode written as a tune file: the tune lines, the objectives, constraints,
// sea states and budget above the study builder's script (the tuned fields' base lines left
// out), and what is wrong named by the setting it comes from.

#include <gtest/gtest.h>

#include <string>

#include "tune_builder.h"
#include "tune_file.h"

namespace {

TTuneSettings Gear() {
  TTuneSettings s;
  s.Fields = {{"EdTcVRot", true, "0.3", "30", ""}, {"Vane", false, "", "", "USU USD"}};
  s.Objectives = {{false, "rms_error", "0.3", "rudder_rate_rms"}};
  s.Constraints = {{"rudder_max", true, "20"}};
  s.SeaStates = 3;
  s.Budget = "96";
  s.Seed = "7";
  s.Run.BaseLines = {"type EdTcVRot 3", "type EdSpeed 4", "set CbWave 1", "set RbUSU 1", "type EdTime 12"};
  s.Run.RunSeconds = "60";
  s.Run.MeasureFrom = "10";
  return s;
}

TEST(TuneBuilder, TheTuneLinesAboveTheStudysScript) {
  std::string text, error;
  ASSERT_TRUE(BuildTuneText(Gear(), text, error)) << error;
  EXPECT_NE(text.find("\ntune EdTcVRot log 0.3 30\ntune Vane USU USD\n"
                      "minimize rms_error + 0.3*rudder_rate_rms\nsubject rudder_max <= 20\nseeds 0 2\n"
                      "budget 96 7\n"),
            std::string::npos)
      << text;
  // The base without what the tune types: its field, the vane's buttons, the time.
  EXPECT_NE(text.find("type EdSpeed 4\nset CbWave 1\n"), std::string::npos) << text;
  for (const char* undone : {"type EdTcVRot 3", "set RbUSU 1", "type EdTime"}) {
    EXPECT_EQ(text.find(undone), std::string::npos) << undone;
  }
  EXPECT_NE(text.find("measure from 10\nstep 600\n"), std::string::npos) << text;
  // What the window runs is a tune file.
  TTuneFile tune;
  TStudyError parsed;
  ASSERT_TRUE(ParseTuneFile(text, tune, parsed)) << parsed.What;
  EXPECT_EQ(tune.Shape.Combinations, 2u);
  EXPECT_EQ(tune.Seeds.Count(), 3u);

  // Two objectives and the worst sea state.
  TTuneSettings front = Gear();
  front.Objectives = {{false, "rms_error", "", ""}, {true, "in_band", "", ""}};
  front.Worst = true;
  ASSERT_TRUE(BuildTuneText(front, text, error)) << error;
  EXPECT_NE(text.find("\nminimize rms_error\nmaximize in_band\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nseeds 0 2 max\n"), std::string::npos) << text;
}

TEST(TuneBuilder, WhatIsWrongNamesItsSetting) {
  struct TCase {
    const char* Name;
    void (*Change)(TTuneSettings&);
    const char* What;
  };
  const TCase cases[] = {
      {"no field", [](TTuneSettings& s) { s.Fields.clear(); }, "first field: choose a field"},
      {"no bounds", [](TTuneSettings& s) { s.Fields[0].Hi = ""; }, "first field: a field is searched between"},
      {"bounds reversed", [](TTuneSettings& s) { s.Fields[0].Lo = "40"; }, "first field: LO must lie below HI"},
      {"a grey field", [](TTuneSettings& s) { s.Fields[1] = {"EdRrot", false, "1", "2", ""}; },
       "second field: \"EdRrot\" is no input field"},
      {"a bad vane", [](TTuneSettings& s) { s.Fields[1].Choices = "USU UXD"; }, "second field: bad value \"UXD\""},
      {"a lone weight", [](TTuneSettings& s) { s.Objectives[0].Metric2 = ""; },
       "objective: a weight needs the metric it weighs"},
      {"a bad weight", [](TTuneSettings& s) { s.Objectives[0].Weight = "-1"; }, "objective: bad weight \"-1\""},
      {"a bad bound", [](TTuneSettings& s) { s.Constraints[0].Bound = "high"; }, "constraint: bad number \"high\""},
      {"a small budget", [](TTuneSettings& s) { s.Budget = "10"; }, "budget: a budget of 10 is below one generation"},
      {"a bad run", [](TTuneSettings& s) { s.Run.RunSeconds = "long"; }, "run length: \"long\" is no number"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTuneSettings s = Gear();
    c.Change(s);
    std::string text, error;
    EXPECT_FALSE(BuildTuneText(s, text, error));
    EXPECT_NE(error.find(c.What), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
  }
}

}  // namespace
