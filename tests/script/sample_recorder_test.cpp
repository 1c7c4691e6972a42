// The `record` file: made afresh, or appended to with the header only in a new or empty file;
// rows written as they come, and
// failures reported with the file's name and the system's reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "script_errors.h"
#include "sample_recorder.h"
#include "samples_csv.h"

namespace {

class SampleRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPath = ::testing::TempDir() + "vanesim_recorder_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csv";
    std::remove(FPath.c_str());
  }
  void TearDown() override { std::remove(FPath.c_str()); }

  std::string Contents() const {
    std::ifstream in(FPath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string FPath;
};

const char* const kHeader = "Time,VaneRot,ServoRot,RudderRot,Course,Heel\n";

TEST_F(SampleRecorderTest, NewFileGetsHeaderAndRows) {
  TSampleRecorder recorder(FPath);
  // -0 must stay visible; 0x1p-16445L is the smallest subnormal, written with 21 digits.
  recorder.Append(0.1L, TDS{1, -0.0L, 0x1p-16445L, 85, 15});
  recorder.Close();
  EXPECT_EQ(Contents(), std::string(kHeader) + "0.100000000000000000001,1,-0,3.64519953188247460253e-4951,85,15\n");
}

TEST_F(SampleRecorderTest, AppendingAddsNoSecondHeader) {
  {
    TSampleRecorder first(FPath);
    first.Append(1, TDS{});
    first.Close();
  }
  TSampleRecorder second(FPath, true);
  second.Append(2, TDS{});
  second.Close();
  EXPECT_EQ(Contents(), std::string(kHeader) + "1,0,0,0,0,0\n2,0,0,0,0,0\n");
}

TEST_F(SampleRecorderTest, RecordingAgainStartsAfresh) {
  // A second run of the same script leaves one run's rows, not two (the time going back).
  for (int run = 0; run < 2; ++run) {
    TSampleRecorder recorder(FPath);
    recorder.Append(1, TDS{});
    recorder.Close();
  }
  EXPECT_EQ(Contents(), std::string(kHeader) + "1,0,0,0,0,0\n");
}

TEST_F(SampleRecorderTest, EmptyExistingFileGetsHeader) {
  for (bool append : {false, true}) {
    std::ofstream(FPath).close();
    TSampleRecorder recorder(FPath, append);
    recorder.Close();
    EXPECT_EQ(Contents(), kHeader) << append;
  }
}

// The recorder writes what the samples CSV's writer writes, header and rows, column for column.
TEST_F(SampleRecorderTest, WritesWhatTheSampleRowWriterWrites) {
  const TDS samples[] = {TDS{1, 2, 3, 4, 5}, TDS{0.1L, -0.0L, 1e-5L, 180, -2}};
  std::ostringstream expected;
  TSampleRowWriter writer(expected);
  TSampleRecorder recorder(FPath);
  for (int k = 0; k < 2; ++k) {
    writer.Write(k * 0.1L, samples[k]);
    recorder.Append(k * 0.1L, samples[k]);
  }
  recorder.Close();
  EXPECT_EQ(Contents(), expected.str());
}

TEST_F(SampleRecorderTest, FailuresNameTheFileAndTheReason) {
  try {
    TSampleRecorder recorder("/nonexistent-dir/x.csv");
    FAIL() << "opened a file in a directory that does not exist";
  } catch (const TFileError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent-dir/x.csv: No such file or directory");
  }
  // A full device accepts the buffered rows and fails when they are flushed.
  TSampleRecorder full("/dev/full");
  full.Append(1, TDS{});
  try {
    full.Close();
    FAIL() << "a write to a full device passed as success";
  } catch (const TFileError& e) {
    EXPECT_STREQ(e.what(), "/dev/full: No space left on device");
  }
}

}  // namespace
