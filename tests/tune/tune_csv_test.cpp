// The tune CSV: its header and rows, read back as the points that wrote them (a stopped tune's
// last line dropped), and the files a tune did not write refused with their line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tune_csv.h"
#include "tune_file.h"

namespace {

// Checks that tune points written as CSV rows come back unchanged from the reader, and that text
// which does not match the tune is refused with a line number. Parse builds a tune from a few head
// lines, Point makes a judged evaluation for it, and the tests pass both through the header and
// row writers. The reader's result is then compared with the points and byte offsets noted while
// writing. Parse adds the budget and script itself, so a head must hold only the lines above them.
TTuneFile Parse(const std::string& head) {
  TTuneFile tune;
  TStudyError error;
  EXPECT_TRUE(ParseTuneFile(head + "budget 100\nstep 1\n", tune, error)) << error.What;
  return tune;
}

// The index is the distance of the found entry from the table's start, so the name must be one the
// table holds.
size_t At(const char* name) { return static_cast<size_t>(FindMetric(name) - MetricTable().data()); }

// Metrics not set here stay empty and become empty cells. JudgePoint must come last, since it
// works out the objectives and feasibility from the status and metrics filled in before it.
TTunePoint Point(const TTuneFile& tune, uint64_t eval, std::vector<std::string> values, double rms, double rudder,
                 const char* status = "ok") {
  TTunePoint p;
  p.Eval = eval;
  p.Generation = eval / 8;
  p.Values = std::move(values);
  p.Status = status;
  p.Metrics.assign(MetricTable().size(), std::nullopt);
  p.Metrics[At("samples")] = 10;
  p.Metrics[At("rms_error")] = rms;
  p.Metrics[At("rudder_rms")] = rudder;
  p.Metrics[At("diverged")] = 0;
  p.Metrics[At("faults")] = status[0] == 'f' ? 1 : 0;
  JudgePoint(tune, p);
  return p;
}

// The constraint is on rudder_rms, so a test breaks it just by passing Point a rudder above 5.
const std::string kTwo =
    "tune EdSpeed 1 6\ntune Vane USU USD\nminimize rms_error\nminimize rudder_rms\nsubject rudder_rms <= 5\n";

TEST(TuneCsv, HeaderAndRows) {
  const TTuneFile one = Parse("tune EdSpeed 1 6\nminimize rms_error\n");
  EXPECT_EQ(TuneCsvHeader(one),
            "eval,generation,EdSpeed,status,samples,mean_error,rms_error,max_error,in_band,heel_max,vane_max,"
            "servo_max,rudder_max,rudder_rms,rudder_rate_rms,reversals_per_min,overshoot_pct,settling_time,"
            "rise_time,damping,diverged,faults,objective,feasible\n");
  // Evaluation 9 gives generation 9 / 8 = 1. The value 2,5 holds a comma and so is quoted, and a
  // single objective has no front column.
  EXPECT_EQ(TuneCsvRow(one, Point(one, 9, {"2,5"}, 0.1, 2), false), "9,1,\"2,5\",ok,10,,0.1,,,,,,,2,,,,,,,0,0,0.1,1\n");

  const TTuneFile two = Parse(kTwo);
  EXPECT_TRUE(TuneCsvHeader(two).ends_with(",objective1,objective2,feasible,front\n"));
  const std::string row = TuneCsvRow(two, Point(two, 0, {"3", "USD"}, 0.5, 7), false);
  EXPECT_TRUE(row.ends_with(",0.5,7,0,0\n")) << row;  // breaks its constraint
  // The offset is that of the front digit, the last character before the newline.
  EXPECT_EQ(row.substr(TuneCsvFrontOffset(row), 2), "0\n");
  const std::string failed = TuneCsvRow(two, Point(two, 1, {"3", "USU"}, 0.5, 1, "fault: X."), false);
  EXPECT_TRUE(failed.starts_with("1,0,3,USU,fault: X.,")) << failed;
}

TEST(TuneCsv, ReadsBackWhatItWrote) {
  const TTuneFile tune = Parse(kTwo);
  // Evaluation 2 has rudder_rms 9 and is infeasible. The other three are written with front 1
  // although (0.1, 0.5) dominates them, so the test shows that the reader returns the flags as
  // written.
  const std::vector<TTunePoint> points{Point(tune, 0, {"3", "USD"}, 0.5, 1), Point(tune, 1, {"1.25", "USU"}, 0.25, 2),
                                       Point(tune, 2, {"6", "USD"}, 1, 9), Point(tune, 3, {"2", "USU"}, 0.1, 0.5)};
  std::string text = TuneCsvHeader(tune);
  std::vector<uint64_t> starts;
  for (size_t i = 0; i < points.size(); ++i) {
    // Taken before the row is appended, so each start is the offset of the row's first byte,
    // counted from the start of the header.
    starts.push_back(text.size());
    text += TuneCsvRow(tune, points[i], i != 2);
  }
  const size_t complete = text.size();
  text += "4,0,3,US";  // a stopped tune's last line

  TTuneCsvRead read;
  std::string error;
  ASSERT_TRUE(ReadTuneCsv(text, tune, read, error)) << error;
  EXPECT_TRUE(read.DroppedIncompleteLine);
  EXPECT_EQ(read.CompleteBytes, complete);
  EXPECT_EQ(read.RowStarts, starts);
  EXPECT_EQ(read.Front, (std::vector<char>{'1', '1', '0', '1'}));
  ASSERT_EQ(read.Points.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.Points[i].Values, points[i].Values);
    // The row has no column for the combination; the reader finds it from the choice's place in
    // the tune line, USU 0 and USD 1.
    EXPECT_EQ(read.Points[i].Combination, points[i].Values[1] == "USU" ? 0u : 1u);
    EXPECT_EQ(read.Points[i].Generation, points[i].Generation);
    EXPECT_EQ(read.Points[i].Metrics, points[i].Metrics);
    EXPECT_EQ(read.Points[i].Objectives, points[i].Objectives);
    EXPECT_EQ(read.Points[i].Feasible, points[i].Feasible);
  }
  // Nothing, or a header cut short, holds no evaluation.
  ASSERT_TRUE(ReadTuneCsv("", tune, read, error));
  // The same read held four points from the call above, so this also shows that each read starts
  // afresh.
  EXPECT_TRUE(read.Points.empty());
  ASSERT_TRUE(ReadTuneCsv("eval,gener", tune, read, error));
  EXPECT_EQ(read.CompleteBytes, 0u);
}

TEST(TuneCsv, RefusesWhatThisTuneDidNotWrite) {
  const TTuneFile tune = Parse(kTwo);
  const std::string header = TuneCsvHeader(tune);
  const std::string row0 = TuneCsvRow(tune, Point(tune, 0, {"3", "USD"}, 0.5, 1), true);
  // Changes the first match only, in a copy of the row. The text sought must occur, or replace
  // throws.
  const auto replaced = [&](std::string row, const std::string& from, const std::string& to) {
    return row.replace(row.find(from), from.size(), to);
  };
  struct TCase {
    std::string Text;
    const char* What;
  };
  // Each case departs from a good file in one place. Evaluations must count up from 0, and a
  // number must be spelt as the writer spells it: 0.50 is refused though it equals 0.5. The
  // objective and feasible cells are checked against the row's own metrics.
  const TCase cases[] = {
      {"eval,generation,EdHeel\n", "line 1: the header is not this tune's"},
      {header + TuneCsvRow(tune, Point(tune, 1, {"3", "USD"}, 0.5, 1), true), "line 2: evaluation \"1\" where 0"},
      {header + row0 + row0, "line 3: evaluation \"0\" where 1"},
      {header + replaced(row0, "USD", "USX"), "line 2: a choice this tune does not list"},
      {header + replaced(row0, ",ok,", ",fine,"), "line 2: bad status \"fine\""},
      {header + replaced(row0, ",0.5,", ",0.50,"), "line 2: bad value \"0.50\" for rms_error"},
      {header + replaced(row0, ",0.5,1,1,1\n", ",0.5,1,1,2\n"), "line 2: bad front \"2\""},
      {header + replaced(row0, ",0.5,1,1,1\n", ",0.4,1,1,1\n"), "line 2: objective \"0.4\" is not what"},
      {header + replaced(row0, ",0.5,1,1,1\n", ",0.5,1,0,1\n"), "line 2: feasible is not"},
      {header + replaced(row0, ",ok,", ",ok,x,"), "line 2: 28 fields where the header has 27"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TTuneCsvRead read;
    std::string error;
    EXPECT_FALSE(ReadTuneCsv(c.Text, tune, read, error));
    EXPECT_NE(error.find(c.What), std::string::npos) << error;
  }
}

}  // namespace
