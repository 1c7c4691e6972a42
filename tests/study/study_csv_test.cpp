// The study CSV: header and rows with RFC 4180 quoting, the status of a run, reading a file back
// for a resumed study (a killed study's last line dropped), and merging the parts of a sharded
// study into the bytes one process writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_plan.h"
#include "study_csv.h"
#include "study_file.h"
#include "study_test_util.h"

namespace {

const char* const kStudy = "vary EdTcTrnChange 0,26 1\nvary EdSpeed range 2 4 3\nstep 10\n";

const std::string kMetricNames =
    "samples,mean_error,rms_error,max_error,in_band,heel_max,vane_max,servo_max,rudder_max,rudder_rms,"
    "rudder_rate_rms,reversals_per_min,overshoot_pct,settling_time,rise_time,damping,diverged,faults";

// Metrics that differ from run to run, some empty.
TMetricValues MetricsOf(uint64_t run) {
  TMetricValues v;
  v.Samples = 100 + run;
  v.MeanError = 0.1L * static_cast<Extended>(run);
  v.RmsError = 1.0L / 3;
  v.MaxError = -0.0L;
  v.InBand = 1;
  if (run % 2 == 0) v.OvershootPct = 12.5L;
  v.Diverged = run == 4 ? 1 : 0;
  v.Faults = run == 3 ? 2 : 0;
  return v;
}

std::string StatusOf(uint64_t run) {
  if (run == 3) return RunStatus(std::string("Gleitkommadivision durch Null."), false);
  if (run == 5) return RunStatus(std::string("Gleitkomma\u00fcberlauf."), true);
  return RunStatus(std::nullopt, run == 4);
}

std::string RowOf(const TRunPlan& plan, uint64_t run) {
  return StudyCsvRow(run, plan.Values(run), StatusOf(run), MetricsOf(run));
}

// The whole CSV of the runs k with k % shards == shard, as one process of that shard writes it.
std::string Csv(const TRunPlan& plan, uint64_t shard = 0, uint64_t shards = 1) {
  std::string out = StudyCsvHeader(plan.Axes());
  for (uint64_t k = shard; k < plan.Count(); k += shards) out += RowOf(plan, k);
  return out;
}

TEST(StudyCsv, HeaderAndRows) {
  const TRunPlan plan(Parse(kStudy));
  EXPECT_EQ(StudyCsvHeader(plan.Axes()), "run,EdTcTrnChange,EdSpeed,status," + kMetricNames + "\n");
  EXPECT_EQ(RowOf(plan, 0), "0,\"0,26\",2,ok,100,0,0.3333333333333333,-0,1,,,,,,,,12.5,,,,0,0\n");
  EXPECT_EQ(RowOf(plan, 3),
            "3,1,2,fault: Gleitkommadivision durch Null.,103,0.3,0.3333333333333333,-0,1,,,,,,,,,,,,0,2\n");
  EXPECT_EQ(RowOf(plan, 4), "4,1,3,diverged,104,0.4,0.3333333333333333,-0,1,,,,,,,,12.5,,,,1,0\n");
  EXPECT_EQ(RowOf(plan, 5), "5,1,4,fault: Gleitkomma\u00fcberlauf.,105,0.5,0.3333333333333333,-0,1,,,,,,,,,,,,0,0\n");
  // A status with a comma and double quotes is quoted as any field.
  EXPECT_EQ(StudyCsvRow(5, plan.Values(5), "fault: say \"no\", twice", MetricsOf(5)),
            "5,1,4,\"fault: say \"\"no\"\", twice\",105,0.5,0.3333333333333333,-0,1,,,,,,,,,,,,0,0\n");
}

TEST(StudyCsv, StatusOfARun) {
  EXPECT_EQ(RunStatus(std::nullopt, false), "ok");
  EXPECT_EQ(RunStatus(std::nullopt, true), "diverged");
  // A fault says more than the divergence, which the diverged column keeps.
  EXPECT_EQ(RunStatus(std::string("Gleitkommaüberlauf."), true), "fault: Gleitkommaüberlauf.");
}

TEST(StudyCsv, QuotesOnlyWhatNeedsIt) {
  struct TRow {
    const char* Field;
    const char* Written;
  };
  const TRow rows[] = {{"plain", "plain"},
                       {"", ""},
                       {"0,26", "\"0,26\""},
                       {"a\"b", "\"a\"\"b\""},
                       {"two\nlines", "\"two\nlines\""},
                       {"cr\r", "\"cr\r\""},
                       {" blank ", " blank "}};
  for (const TRow& row : rows) {
    std::string out;
    AppendCsvField(out, row.Field);
    EXPECT_EQ(out, row.Written) << row.Field;
  }
}

TEST(StudyCsv, ReadsBackWhatItWrote) {
  const TRunPlan plan(Parse(kStudy));
  const std::string csv = Csv(plan);
  TStudyCsvRows rows;
  std::string error;
  ASSERT_TRUE(ReadStudyCsv(csv, plan, rows, error)) << error;
  EXPECT_FALSE(rows.DroppedIncompleteLine);
  ASSERT_EQ(rows.Rows.size(), 6u);
  for (uint64_t k = 0; k < 6; ++k) {
    EXPECT_EQ(rows.Rows[k].Index, k);
    EXPECT_EQ(rows.Rows[k].Line, static_cast<int>(k) + 2);
    EXPECT_EQ(rows.Rows[k].Text, RowOf(plan, k));
  }
}

TEST(StudyCsv, AQuotedLineBreakIsPartOfItsRecord) {
  // No row a study writes has one (no fault message holds a line break), but quoting allows it:
  // the record runs on past it, and the error names the line the record starts on.
  TStudy study = Parse("vary EdSpeed 1 2\nstep\n");
  const TRunPlan plan(study);
  const std::string csv = StudyCsvHeader(plan.Axes()) + StudyCsvRow(0, plan.Values(0), "ok", TMetricValues{}) +
                          StudyCsvRow(1, plan.Values(1), "fault: one\ntwo", TMetricValues{});
  TStudyCsvRows rows;
  std::string error;
  ASSERT_FALSE(ReadStudyCsv(csv, plan, rows, error));
  EXPECT_EQ(error, "line 3: bad status \"fault: one\\ntwo\"");
}

TEST(StudyCsv, AKilledStudysLastLineIsDropped) {
  const TRunPlan plan(Parse(kStudy));
  const std::string csv = Csv(plan);
  const std::string header = StudyCsvHeader(plan.Axes());
  const size_t five_rows = csv.size() - RowOf(plan, 5).size();
  // Cut anywhere inside the last row, and just before its "\n": the five rows before it stay.
  for (size_t cut = five_rows + 1; cut < csv.size(); ++cut) {
    TStudyCsvRows rows;
    std::string error;
    ASSERT_TRUE(ReadStudyCsv(std::string_view(csv).substr(0, cut), plan, rows, error)) << cut << " " << error;
    EXPECT_TRUE(rows.DroppedIncompleteLine);
    EXPECT_EQ(rows.Rows.size(), 5u);
  }
  // The same inside a quoted field: run 2's "0,26".
  const std::string three = header + RowOf(plan, 0) + RowOf(plan, 1) + RowOf(plan, 2);
  for (size_t cut = three.size() - RowOf(plan, 2).size() + 1; cut < three.size(); ++cut) {
    TStudyCsvRows rows;
    std::string error;
    ASSERT_TRUE(ReadStudyCsv(std::string_view(three).substr(0, cut), plan, rows, error)) << cut << " " << error;
    EXPECT_TRUE(rows.DroppedIncompleteLine);
    EXPECT_EQ(rows.Rows.size(), 2u);
  }
  // Cut inside the header, or nothing written at all: no rows.
  for (size_t cut : {size_t{0}, size_t{1}, header.size() - 1}) {
    TStudyCsvRows rows;
    std::string error;
    ASSERT_TRUE(ReadStudyCsv(std::string_view(csv).substr(0, cut), plan, rows, error)) << error;
    EXPECT_TRUE(rows.Rows.empty());
    EXPECT_EQ(rows.DroppedIncompleteLine, cut != 0);
  }
  TStudyCsvRows rows;
  std::string error;
  ASSERT_TRUE(ReadStudyCsv(header, plan, rows, error));
  EXPECT_TRUE(rows.Rows.empty());
  EXPECT_FALSE(rows.DroppedIncompleteLine);
}

TEST(StudyCsv, RefusesRowsThisStudyCannotHaveWritten) {
  const TRunPlan plan(Parse(kStudy));
  const std::string header = StudyCsvHeader(plan.Axes());
  const std::string row0 = RowOf(plan, 0);
  const std::string metrics = ",ok,100,0,0.3333333333333333,-0,1,,,,,,,,12.5,,,,0,0\n";
  struct TCase {
    std::string Text;
    std::string Error;
  };
  const TCase cases[] = {
      {"run,EdSpeed,status\n",
       "line 1: not the header of this study, which is \"" + header.substr(0, header.size() - 1) + "\""},
      {"something else",
       "line 1: not the header of this study, which is \"" + header.substr(0, header.size() - 1) + "\""},
      // What a spreadsheet saving the file again adds, invisible, is named.
      {"\xEF\xBB\xBF" + header + row0,
       "line 1: not the header of this study, which is \"" + header.substr(0, header.size() - 1) +
           "\" (it starts with a byte-order mark, \\uFEFF, which a study never writes)"},
      {header.substr(0, header.size() - 1) + "\r\n" + row0,
       "line 1: not the header of this study, which is \"" + header.substr(0, header.size() - 1) +
           "\" (its line ends in CR LF, where a study writes LF)"},
      {header + row0 + row0, "line 3: run 0 is on line 2 already"},
      {header + RowOf(plan, 2) + row0 + RowOf(plan, 2),
       "line 3: run 0 comes after run 2 (line 2): a study writes its rows in run order"},
      {header + "6,1,4" + metrics, "line 2: run 6 is not in this study, which has 6 runs"},
      {header + "1,\"0,26\",2" + metrics, "line 2: run 1 has EdSpeed=2 where this study has 3"},
      {header + "0,1,2" + metrics, "line 2: run 0 has EdTcTrnChange=1 where this study has 0,26"},
      {header + "00,\"0,26\",2" + metrics, "line 2: bad run number \"00\""},
      {header + "-1,\"0,26\",2" + metrics, "line 2: bad run number \"-1\""},
      {header + "0,\"0,26\",2,fine,100,0,0,0,1,,,,,,,,,,,,0,0\n", "line 2: bad status \"fine\""},
      {header + "0,\"0,26\",2,fault: ,100,0,0,0,1,,,,,,,,,,,,0,0\n", "line 2: bad status \"fault: \""},
      // A status that goes with its columns, a fault message the model has, finite metrics.
      {header + "0,\"0,26\",2,fault: hello,100,0,0,0,1,,,,,,,,,,,,0,1\n", "line 2: bad status \"fault: hello\""},
      {header + "0,\"0,26\",2,ok,100,0,0,0,1,,,,,,,,,,,,1,0\n", "line 2: status ok with diverged=1"},
      {header + "0,\"0,26\",2,diverged,100,0,0,0,1,,,,,,,,,,,,0,0\n", "line 2: status diverged with diverged=0"},
      {header + "0,\"0,26\",2,ok,100,0,0,0,1,,,,,,,,,,,,0,2\n",
       "line 2: status ok with faults=2 (a fault makes the status)"},
      {header + "0,\"0,26\",2,diverged,100,0,0,0,1,,,,,,,,,,,,1,1\n",
       "line 2: status diverged with faults=1 (a fault makes the status)"},
      {header + "0,\"0,26\",2,ok,100,inf,0,0,1,,,,,,,,,,,,0,0\n", "line 2: bad value \"inf\" for mean_error"},
      {header + "0,\"0,26\",2,ok,100,0,nan,0,1,,,,,,,,,,,,0,0\n", "line 2: bad value \"nan\" for rms_error"},
      {header + "0,\"0,26\",2,ok,100,0,0,-inf,1,,,,,,,,,,,,0,0\n", "line 2: bad value \"-inf\" for max_error"},
      // A record that never ends its line (a device that goes on for ever) is no row.
      {header + std::string(kMaxStudyCsvRecord + 10, '7'),
       "line 2: longer than " + std::to_string(kMaxStudyCsvRecord) + " bytes: not a row of a study CSV"},
      {header + "0,\"0,26\",2,ok,100,0.10,0,0,1,,,,,,,,,,,,0,0\n", "line 2: bad value \"0.10\" for mean_error"},
      {header + "0,\"0,26\",2,ok,100,0,0,0,1,,,,,,,,,,,,2,0\n", "line 2: bad value \"2\" for diverged"},
      {header + "0,\"0,26\",2,ok,x,0,0,0,1,,,,,,,,,,,,0,0\n", "line 2: bad value \"x\" for samples"},
      {header + "0,\"0,26\",2,ok\n", "line 2: 22 fields expected, found 4"},
      {header + "0,\"0,26\",\"2\"" + metrics,
       "line 2: the row is not written as a study writes it (quoting, line end)"},
      {header + "0,\"0,26\",2,ok,100,0,0,0,1,,,,,,,,,,,,0,0\r\n", "line 2: bad value \"0\\r\" for faults"},
      {header + "0,0\"26,2" + metrics,
       "line 2: a double quote inside a field that is not quoted, or after a quoted one"},
      {header + "0,\"0,26\"x,2" + metrics,
       "line 2: a double quote inside a field that is not quoted, or after a quoted one"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TStudyCsvRows rows;
    rows.Rows.push_back({});
    std::string error;
    ASSERT_FALSE(ReadStudyCsv(c.Text, plan, rows, error));
    EXPECT_EQ(error, c.Error);
    EXPECT_TRUE(rows.Rows.empty());
  }
}

TEST(StudyCsv, RowsOutOfRunOrderAreRefused) {
  // A study writes its rows in run order, so that a file is read a row at a time; a file put
  // together by hand in another order is refused, naming the row (its parts merge in any order).
  const TRunPlan plan(Parse(kStudy));
  const std::string csv = StudyCsvHeader(plan.Axes()) + RowOf(plan, 4) + RowOf(plan, 1) + RowOf(plan, 2);
  TStudyCsvRows rows;
  std::string error;
  ASSERT_FALSE(ReadStudyCsv(csv, plan, rows, error));
  EXPECT_EQ(error, "line 3: run 1 comes after run 4 (line 2): a study writes its rows in run order");
}

TEST(StudyCsv, ShardsMergeToTheBytesOfOneProcess) {
  const TRunPlan plan(Parse(kStudy));
  const std::string one = Csv(plan);
  const std::vector<std::string> shards{Csv(plan, 0, 4), Csv(plan, 1, 4), Csv(plan, 2, 4), Csv(plan, 3, 4)};
  std::string merged, error;
  ASSERT_TRUE(
      MergeStudyCsv(plan, {{"s0", shards[0]}, {"s1", shards[1]}, {"s2", shards[2]}, {"s3", shards[3]}}, merged, error))
      << error;
  EXPECT_EQ(merged, one);
  // The order of the parts does not matter, nor does an empty part.
  const std::string empty = StudyCsvHeader(plan.Axes());
  ASSERT_TRUE(MergeStudyCsv(
      plan, {{"s3", shards[3]}, {"e", empty}, {"s1", shards[1]}, {"s0", shards[0]}, {"s2", shards[2]}}, merged, error));
  EXPECT_EQ(merged, one);
}

TEST(StudyCsv, MergeNamesThePartAndTheRun) {
  const TRunPlan plan(Parse(kStudy));
  const std::string s0 = Csv(plan, 0, 2), s1 = Csv(plan, 1, 2);
  const std::string header = StudyCsvHeader(plan.Axes());
  std::string merged = "stale", error;

  EXPECT_FALSE(MergeStudyCsv(plan, {{"a.csv", s0}}, merged, error));
  EXPECT_EQ(error, "run 1 is in no part");
  EXPECT_EQ(merged, "");

  EXPECT_FALSE(MergeStudyCsv(plan, {{"a.csv", s0}, {"b.csv", s1}, {"c.csv", header + RowOf(plan, 3)}}, merged, error));
  EXPECT_EQ(error, "c.csv: line 2: run 3 is in b.csv too");

  EXPECT_FALSE(MergeStudyCsv(plan, {{"a.csv", s0}, {"b.csv", s1.substr(0, s1.size() - 1)}}, merged, error));
  EXPECT_EQ(error, "b.csv: the last line is incomplete (was that study stopped?)");

  const TRunPlan other(Parse("vary EdTcTrnChange 0,26 1\nvary EdSpeed range 2 5 3\nstep 10\n"));
  EXPECT_FALSE(MergeStudyCsv(other, {{"a.csv", s0}, {"b.csv", s1}}, merged, error));
  EXPECT_EQ(error, "a.csv: line 3: run 2 has EdSpeed=4 where this study has 5");

  const TRunPlan fewer(Parse("vary EdTcTrnChange 0,26\nvary EdSpeed range 2 4 3\nstep 10\n"));
  EXPECT_FALSE(MergeStudyCsv(fewer, {{"a.csv", s0}, {"b.csv", s1}}, merged, error));
  EXPECT_EQ(error, "a.csv: line 4: run 4 is not in this study, which has 3 runs");
}

}  // namespace
