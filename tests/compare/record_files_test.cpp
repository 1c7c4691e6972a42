// Reading the two files of a comparison: record files are taken, a history without times is
// refused, and a bad file is named with its line.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "record_files.h"

namespace {

// Files in the temporary folder under the test's own name: CTest runs the tests of this
// program side by side.
class RecordFiles : public ::testing::Test {
 protected:
  // Short record files are written, compared by CompareRecordFiles or read by ReadRecordFile, and
  // the outcome or the reported fault is checked. The fixture puts the running test's name into
  // each path, so tests running at the same time do not overwrite one another's files, and it
  // remembers the paths for removal afterwards. Writing the same name again within a test replaces
  // the file, which the table of bad files uses.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "record_files_test_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    FWritten.push_back(path);
    return path;
  }
  void TearDown() override {
    // The result of remove is ignored on purpose of the list's shape: a name written several times
    // is listed as often, and only its first removal finds a file.
    for (const std::string& path : FWritten) std::remove(path.c_str());
  }

 private:
  std::vector<std::string> FWritten;
};

const std::string kRun =
    "Time,VaneRot,ServoRot,RudderRot,Course,Heel\n"
    "0.1,1,2,3,85,15\n"
    "0.2,1.5,2.5,3.5,86,16\n";

TEST_F(RecordFiles, ComparesTwoRecordFiles) {
  const std::string a = Write("a.csv", kRun);
  // This file has CRLF line ends and lacks the row at 0.2. Time 0.1 therefore matches, 0.2 is
  // found only in the first file, and that alone is enough for the two not to agree.
  const std::string b = Write("b.csv", "Time,VaneRot,ServoRot,RudderRot,Course,Heel\r\n0.1,1,2,3,85,15\r\n");
  const TCompareOutcome outcome = CompareRecordFiles({a, b, {}});
  ASSERT_FALSE(outcome.Error) << outcome.Error->Message();
  EXPECT_EQ(outcome.Comparison.Time.Matched, 1u);
  EXPECT_EQ(outcome.Comparison.Time.OnlyA, 1u);
  EXPECT_FALSE(outcome.Comparison.Agree());
  EXPECT_TRUE(CompareRecordFiles({a, a, {}}).Comparison.Agree());
}

TEST_F(RecordFiles, ABadFileIsNamedWithItsLine) {
  struct TRow {
    const char* Why;
    std::string Text;
    std::string Reason;
  };
  const std::vector<TRow> rows{
      {"a bad value", kRun + "0.3,1,x,3,4,5\n", "line 4: value 3 is not a number: \"x\""},
      {"a short row after a blank line", kRun + "\n0.3,1,2\n", "line 5: 6 values expected, found 3"},
      {"a time that is no number", kRun + "nan,1,2,3,4,5\n", "line 4: the time is not a finite number: \"nan\""},
      {"a history without times", "VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5\n",
       "line 1: a sample history without the Time column; compare needs files written by record"},
      {"no header", "0.1,1,2,3,85,15\n", "line 1: expected the header"},
      {"empty", "", "empty file: no header"},
  };
  const std::string good = Write("good.csv", kRun);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    const std::string bad = Write("bad.csv", row.Text);
    // The bad file is tried in either place, since the error must name it whether it is read first
    // or second.
    for (const TCompareRequest& request : {TCompareRequest{bad, good, {}}, TCompareRequest{good, bad, {}}}) {
      const TCompareOutcome outcome = CompareRecordFiles(request);
      ASSERT_TRUE(outcome.Error);
      EXPECT_EQ(outcome.Error->Path, bad);
      // Searching backwards from position 0 can only match at the start, so this tests for a
      // prefix and lets the reason go on after the expected words.
      EXPECT_EQ(outcome.Error->Reason.rfind(row.Reason, 0), 0u) << outcome.Error->Reason;
    }
  }
}

TEST_F(RecordFiles, AMissingFileGivesTheSystemsReasonAndTheFirstFaultCounts) {
  const std::string bad = Write("bad.csv", "Time\n");
  const TCompareOutcome outcome = CompareRecordFiles({"/nonexistent-directory/a.csv", bad, {}});
  ASSERT_TRUE(outcome.Error);
  EXPECT_EQ(outcome.Error->Message(), "cannot open /nonexistent-directory/a.csv: No such file or directory");
  // Both files are faulty in either order, and the one given first is reported: the missing file
  // above, the bad one here.
  const TCompareOutcome second = CompareRecordFiles({bad, "/nonexistent-directory/b.csv", {}});
  ASSERT_TRUE(second.Error);
  EXPECT_EQ(second.Error->Path, bad);
}

TEST_F(RecordFiles, ReadRecordFileLeavesNothingOfARefusedFile) {
  const std::string history = Write("history.csv", "VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5\n");
  TSamplesCsv read;
  // The function returns the error, so a true value means that the file was refused.
  ASSERT_TRUE(ReadRecordFile(history, read));
  // The file does hold a row of numbers, yet none of it may remain in the result.
  EXPECT_EQ(read.Samples.Count(), 0u);
  EXPECT_FALSE(read.HasTime);
}

}  // namespace
