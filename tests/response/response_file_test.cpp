// Response files: what a good file gives (the outputs, the frequencies in increasing order, log
// spaced ones rounded to short decimals, the periods, the script), and the errors of bad files,
// each with its line; then the checks that need the panel as the script leaves it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response_file.h"
#include "response_run.h"
#include "response_test_util.h"

namespace {

TResponseFile Parsed(const std::string& text) {
  TResponseFile file;
  TStudyError error;
  EXPECT_TRUE(ParseResponseFile(text, file, error)) << error.Line << ": " << error.What;
  return file;
}

TEST(ResponseFile, ReadsTheTopLinesAndKeepsTheScript) {
  const TResponseFile file = Parsed(
      "# course tracking\n"
      "input EdSetCourse 5\n"
      "\n"
      "output Course e\n"
      "output VaneRot\n"
      "frequencies 0,2 0.05 1\n"
      "periods 8 3\n"
      "step 600\r\n"
      "# a comment of the script\n"
      "type EdSpeed 4\n");
  EXPECT_EQ(file.InputName, "EdSetCourse");
  EXPECT_EQ(file.Amplitude, 5);
  EXPECT_EQ(file.InputLine, 2);
  ASSERT_EQ(file.Outputs.size(), 3u);
  EXPECT_EQ(file.Outputs[0].Name, "Course");
  EXPECT_TRUE(file.Outputs[1].CourseError);
  EXPECT_EQ(file.Outputs[2].Name, "VaneRot");
  EXPECT_EQ(file.Frequencies, (std::vector<double>{0.05, 0.2, 1}));
  EXPECT_EQ(file.Measure, 8);
  EXPECT_EQ(file.Settle, 3);
  ASSERT_EQ(file.Setup.Script.size(), 3u);
  EXPECT_EQ(file.Setup.Script[0].Line, 8);
  EXPECT_EQ(file.Setup.Script[2].Text, "type EdSpeed 4");
  // The rudder is measured beside the outputs for its distortion, after them.
  ASSERT_EQ(file.Measured().size(), 4u);
  EXPECT_EQ(file.Measured()[3].Name, "RudderRot");
  EXPECT_EQ(file.RudderIndex(), 3u);
}

TEST(ResponseFile, DefaultsAndAnEmptyScript) {
  const TResponseFile file = Parsed("input EdHeel 2\noutput RudderRot Heel\nfrequencies 0.1\n");
  EXPECT_EQ(file.Measure, 6);
  EXPECT_FALSE(file.Settle.has_value());
  EXPECT_TRUE(file.Setup.Script.empty());
  // The rudder asked for is not measured twice.
  EXPECT_EQ(file.Measured().size(), 2u);
  EXPECT_EQ(file.RudderIndex(), 0u);
}

TEST(ResponseFile, LogSpacedFrequenciesAreShortDecimalsBetweenTheEnds) {
  const TResponseFile file = Parsed("input EdSetCourse 5\noutput Course\nfrequencies log 1 0.005 12\n");
  // 0.005 x 200^(k/11), each within half a percent, the ends as written.
  EXPECT_EQ(file.Frequencies,
            (std::vector<double>{0.005, 0.0081, 0.0131, 0.0212, 0.0343, 0.0556, 0.09, 0.146, 0.236, 0.38, 0.62, 1}));
  // Dense spacing rounds less, so that no two come together.
  const TResponseFile dense = Parsed("input EdSetCourse 5\noutput Course\nfrequencies log 0.1 0.101 5\n");
  ASSERT_EQ(dense.Frequencies.size(), 5u);
  for (size_t k = 1; k < 5; ++k) EXPECT_GT(dense.Frequencies[k], dense.Frequencies[k - 1]);
}

struct TBadFile {
  const char* Text;
  int Line;
  const char* What;
};

TEST(ResponseFile, BadFilesNameTheirLine) {
  const std::string top = "input EdSetCourse 5\noutput Course\nfrequencies 0.1\n";
  const TBadFile cases[] = {
      {"output Course\nfrequencies 0.1\n", 2, "no \"input NAME AMPLITUDE\" line"},
      {"input EdSetCourse 5\nfrequencies 0.1\n", 2, "no \"output COLUMN ...\" line"},
      {"input EdSetCourse 5\noutput Course\n", 2, "no \"frequencies\" line"},
      {"input EdSetCourse\noutput Course\nfrequencies 0.1\n", 1, "\"input\" needs a numeric field and an amplitude"},
      {"input CbWave 5\n", 1, "unknown numeric field \"CbWave\""},
      {"input EdSetCurse 5\n", 1, "unknown numeric field \"EdSetCurse\" (did you mean \"EdSetCourse\"?)"},
      {"input EdSetCourse five\n", 1, "bad number \"five\""},
      {"input EdSetCourse -5\n", 1, "the amplitude must lie above 0"},
      {"input EdSetCourse 0.005\n", 1,
       "the amplitude 0.005 is too small for EdSetCourse, which shows 3 decimals: at least 0.01"},
      {"input EdSetCourse 5\ninput EdHeel 1\n", 2, "a second \"input\" line (the first is line 1)"},
      {"output Pitch\n", 1, "unknown output \"Pitch\" (one of Course, RudderRot, ServoRot, VaneRot, Heel, e)"},
      {"output Course\noutput e Course\n", 2, "Course is an output already"},
      {"output\n", 1, "\"output\" needs one or more of Course, RudderRot, ServoRot, VaneRot, Heel, e"},
      {"frequencies\n", 1, "\"frequencies\" needs frequencies in Hz, or log F1 F2 N"},
      {"frequencies 0.1 0 0.2\n", 1, "the frequency 0 must lie above 0"},
      {"frequencies 0.1 0.2 0.10\n", 1, "the frequency 0.1 comes twice"},
      {"frequencies log 0.1 1\n", 1, "\"frequencies log\" needs a first frequency, a last one and a count"},
      {"frequencies log 0.1 0.1 5\n", 1, "\"frequencies log\" needs two different frequencies"},
      {"frequencies log 0.1 1 1\n", 1, "bad count \"1\" (a whole number from 2 to 1000)"},
      {"frequencies log 0.1 1 1001\n", 1, "bad count \"1001\" (a whole number from 2 to 1000)"},
      {"frequencies 0.1\nfrequencies 0.2\n", 2, "a second \"frequencies\" line (the first is line 1)"},
      {"periods 3\n", 1, "bad number of periods to measure \"3\" (a whole number from 4 to 1000)"},
      {"periods 6 x\n", 1, "bad number of periods to settle \"x\" (a whole number from 0 to 1000)"},
      {"periods 6 1 2\n", 1, "\"periods\" needs MEASURE and optionally SETTLE"},
      {"input EdSetCourse 5\nstep 10\noutput Course\n", 3,
       "\"output\" must stand above the script, which began on line 2"},
  };
  for (const TBadFile& c : cases) {
    SCOPED_TRACE(c.Text);
    TResponseFile file;
    TStudyError error;
    ASSERT_FALSE(ParseResponseFile(c.Text, file, error));
    EXPECT_EQ(error.Line, c.Line);
    EXPECT_EQ(error.What, c.What);
    EXPECT_TRUE(file.Outputs.empty());
  }
  // A bad script line is the study engine's to find, with its line.
  TResponseFile file;
  TStudyError error;
  ASSERT_TRUE(ParseResponseFile(top + "step 10\nclick EdNothing\n", file, error));
  TStudyScript script;
  EXPECT_FALSE(PrepareStudyScript(file.Setup, script, error));
  EXPECT_EQ(error.Line, 5);
  // Each frequency is a run: a file every run would write is refused, as in a study, unless
  // there is one frequency; a name with {run} is each frequency's own.
  const std::string two = "input EdSetCourse 5\noutput Course\nfrequencies 0.1 0.2\n";
  for (const auto& [text, line] : {std::pair{two + "record rec.csv\nstep 10\n", 4},
                                   std::pair{two + "step 10\npaint chart.svg\n", 5},
                                   std::pair{top + "record rec.csv\n", 0}, std::pair{two + "record r{run}.csv\n", 0}}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ParseResponseFile(text, file, error));
    script = TStudyScript();
    EXPECT_EQ(PrepareStudyScript(file.Setup, script, error), line == 0);
    if (line == 0) continue;
    EXPECT_EQ(error.Line, line);
    EXPECT_NE(error.What.find("put {run} in the name"), std::string::npos) << error.What;
  }
}

TEST(ResponseSetup, ChecksTheSweepAgainstThePanelTheScriptLeaves) {
  struct TCase {
    const char* Text;
    int Line;
    const char* What;  // "" for a sweep that can run
  };
  const TCase cases[] = {
      {"input EdSetCourse 5\noutput Course\nfrequencies 0.1 4.99\n", 0, ""},
      {"input EdSetCourse 5\noutput Course\nfrequencies 0.1 5\n", 3,
       "the frequency 5 Hz is not below half the step rate (10 steps a second: below 5 Hz)"},
      // The script's own step rate counts.
      {"input EdSetCourse 5\noutput Course\nfrequencies 0.1 2\ntype EdTimeStep 4\n", 3,
       "the frequency 2 Hz is not below half the step rate (4 steps a second: below 2 Hz)"},
      {"input EdSetCourse 5\noutput Course\nfrequencies 0.1\ntype EdTimeStep 0\n", 3,
       "the script leaves EdTimeStep at 0: no steps a second"},
      // The field's value when the sine starts, as the script leaves it.
      {"input EdSetCourse 89\noutput Course\nfrequencies 0.1\n", 0, ""},  // 1 to 179
      {"input EdSetCourse 5\noutput Course\nfrequencies 0.1\ntype EdSetCourse 176\n", 1,
       "the sine 176 \u00B1 5 would leave EdSetCourse above its maximum 180"},
      {"input EdSetCourse 89.5\noutput Course\nfrequencies 0.1\n", 1,
       "the sine 90 \u00B1 89.5 would leave EdSetCourse below its minimum 1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TResponseFile file;
    TStudyError error;
    ASSERT_TRUE(ParseResponseFile(c.Text, file, error));
    TStudyScript script;
    ASSERT_TRUE(PrepareStudyScript(file.Setup, script, error));
    const TResponseSetup setup = ResponseSetup(file, script);
    EXPECT_EQ(CheckResponseSetup(file, setup, error), std::string(c.What).empty());
    if (!std::string(c.What).empty()) {
      EXPECT_EQ(error.Line, c.Line);
      EXPECT_EQ(error.What, c.What);
    }
  }
}

TEST(ResponseSetup, IsThePanelWhereTheSineStarts) {
  const TPreparedResponse r = PreparedResponse(
      "input EdHeel 3\noutput Course\nfrequencies 0.1\n"
      "type EdHeel 12\nkey EdHeel 13\ntype EdPeriodA 9\nrecord no-such-folder/never.csv\nstep 5\n");
  // The script's record is left out of the setup's run: nothing is written, nothing fails.
  EXPECT_EQ(r.Setup.Base, 12);
  EXPECT_EQ(r.Setup.StepsPerSecond, 10);
  EXPECT_EQ(r.Setup.WavePeriods[0], 9);
  EXPECT_EQ(r.Setup.WavePeriods[1], 5.1);
}

}  // namespace
