// Resuming and merging as streams: the runs left to do as a bit set (TRunList), a resume that
// sets the rows after a gap aside before it cuts its file and loses none of them wherever it is
// stopped, and the merge of parts read from files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run_list.h"
#include "run_plan.h"
#include "study_csv.h"
#include "study_merge.h"
#include "study_resume.h"
#include "study_test_util.h"

namespace fs = std::filesystem;

namespace {

TEST(RunList, IsTheShardLessTheRunsDone) {
  struct TCase {
    uint64_t Count, Shard, Shards;
    std::vector<uint64_t> Done;
  };
  const TCase cases[] = {
      {10, 0, 1, {}},
      {10, 0, 1, {0, 3, 9}},
      {10, 1, 3, {4}},
      {10, 2, 3, {2, 5, 8}},  // everything done
      {3, 5, 7, {}},          // a shard beyond the runs: none
      {200, 0, 1, {0, 1, 2, 63, 64, 65, 127, 128, 199}},
      {1000, 3, 4, {3, 7, 255, 259, 999}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Count) + " runs, shard " + std::to_string(c.Shard) + "/" + std::to_string(c.Shards));
    TRunList runs(c.Count, c.Shard, c.Shards);
    std::vector<uint64_t> shard, todo;
    for (uint64_t k = c.Shard; k < c.Count; k += c.Shards) shard.push_back(k);
    for (uint64_t k : c.Done) runs.MarkDone(k);
    for (uint64_t k : shard) {
      if (std::find(c.Done.begin(), c.Done.end(), k) == c.Done.end()) todo.push_back(k);
    }
    ASSERT_EQ(runs.ShardSize(), shard.size());
    for (uint64_t p = 0; p < shard.size(); ++p) EXPECT_EQ(runs.ShardRun(p), shard[p]);
    ASSERT_EQ(runs.Size(), todo.size());
    for (uint64_t j = 0; j < todo.size(); ++j) EXPECT_EQ(runs.At(j), todo[j]) << j;
    EXPECT_THROW(runs.At(todo.size()), std::out_of_range);
  }
}

TEST(RunList, AHugeShardCountDoesNotWrap) {
  // K + N beyond 2^64: stepping from run 5 would wrap to run 2.
  const TRunList runs(10, 5, UINT64_MAX - 2);
  ASSERT_EQ(runs.ShardSize(), 1u);
  EXPECT_EQ(runs.At(0), 5u);
  EXPECT_FALSE(runs.InShard(2));
}

TEST(RunList, WorkersFindTheirRunsSideBySide) {
  TRunList runs(100000, 0, 1);
  std::mt19937_64 random(7);
  std::set<uint64_t> done;
  while (done.size() < 5000) done.insert(random() % 100000);
  for (uint64_t k : done) runs.MarkDone(k);
  std::vector<std::vector<uint64_t>> seen(4);
  std::vector<std::thread> workers;
  for (size_t w = 0; w < seen.size(); ++w) {
    workers.emplace_back([&, w] {
      for (uint64_t j = w; j < runs.Size(); j += seen.size()) seen[w].push_back(runs.At(j));
    });
  }
  for (std::thread& t : workers) t.join();
  std::set<uint64_t> all;
  for (const auto& some : seen) all.insert(some.begin(), some.end());
  EXPECT_EQ(all.size() + done.size(), 100000u);
  for (uint64_t k : done) EXPECT_FALSE(all.contains(k));
}

// A study of 12 runs and its CSV, in a folder of the test's own.
class Resume : public ::testing::Test {
 protected:
  Resume() : FPlan(Parse("vary EdSpeed range 1 12 12\nstep 10\n")) {}
  void SetUp() override {
    char path[] = "/tmp/vanesim-resume-XXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    FDir = path;
    FFile = FDir + "/out.csv";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(FDir, ignored);
  }

  std::string Row(uint64_t run) const {
    TMetricValues metrics;
    metrics.Samples = 10 + run;
    metrics.RmsError = 0.5L + static_cast<Extended>(run);
    return StudyCsvRow(run, FPlan.Values(run), "ok", metrics);
  }
  std::string Rows(const std::vector<uint64_t>& runs) const {
    std::string text = StudyCsvHeader(FPlan.Axes());
    for (uint64_t run : runs) text += Row(run);
    return text;
  }
  std::string Whole() const { return Rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Side() const { return TStudyResume::SideFile(FFile); }
  void Append(const std::string& text) const { std::ofstream(FFile, std::ios::binary | std::ios::app) << text; }

  // What the study does after Prepare: every run to do appended in order, the rows set aside
  // written back in their turn, up to `stopBefore` runs to do (all when it is larger).
  void RunTheRest(TStudyResume& resume, const TRunList& runs, size_t stopBefore = SIZE_MAX) {
    auto back = [&](const TStudyCsvReader& from) { Append(from.Current().Text); };
    for (uint64_t j = 0; j < runs.Size() && j < stopBefore; ++j) {
      ASSERT_FALSE(resume.WriteSetAsideBefore(runs.At(j), back));
      Append(Row(runs.At(j)));
    }
    if (stopBefore < runs.Size()) {
      ASSERT_FALSE(resume.WriteSetAsideBefore(runs.At(stopBefore), back));
      return;
    }
    ASSERT_FALSE(resume.WriteSetAsideBefore(UINT64_MAX, back));
    resume.Finish();
  }

  // Every row of `rows` is in the file or in the side file.
  void ExpectOnDisk(const std::vector<uint64_t>& rows) const {
    const std::string there = Read(FFile) + (fs::exists(Side()) ? Read(Side()) : "");
    for (uint64_t run : rows) EXPECT_NE(there.find(Row(run)), std::string::npos) << "run " << run << " lost";
  }

  const TRunPlan FPlan;
  std::string FDir, FFile;
};

TEST_F(Resume, AStoppedStudysFileIsCutAfterItsLastCompleteRow) {
  const std::string five = Rows({0, 1, 2, 3, 4});
  Write(FFile, five + Row(5).substr(0, 7));
  TRunList runs(FPlan.Count(), 0, 1);
  TStudyResume resume(FPlan, FFile);
  std::vector<uint64_t> heard;
  ASSERT_FALSE(resume.Prepare(runs, [&](const TStudyCsvReader& row) { heard.push_back(row.Current().Index); }));
  EXPECT_EQ(heard, (std::vector<uint64_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(resume.HeaderThere());
  EXPECT_EQ(resume.RowsThere(), 5u);
  EXPECT_EQ(Read(FFile), five);
  EXPECT_FALSE(fs::exists(Side()));  // nothing to set aside
  ASSERT_EQ(runs.Size(), 7u);
  EXPECT_EQ(runs.At(0), 5u);
  RunTheRest(resume, runs);
  EXPECT_EQ(Read(FFile), Whole());
}

TEST_F(Resume, RowsAfterAGapAreSetAsideAndWrittenBackInTheirTurn) {
  const std::vector<uint64_t> kept{0, 1, 2, 3, 6, 7, 9, 10, 11};
  Write(FFile, Rows(kept));
  TRunList runs(FPlan.Count(), 0, 1);
  TStudyResume resume(FPlan, FFile);
  std::vector<uint64_t> heard;
  ASSERT_FALSE(resume.Prepare(runs, [&](const TStudyCsvReader& row) { heard.push_back(row.Current().Index); }));
  EXPECT_EQ(heard, (std::vector<uint64_t>{0, 1, 2, 3}));  // the unbroken start
  EXPECT_EQ(Read(FFile), Rows({0, 1, 2, 3}));
  EXPECT_EQ(Read(Side()), Rows({6, 7, 9, 10, 11}));
  EXPECT_EQ(resume.RowsThere(), kept.size());
  ASSERT_EQ(runs.Size(), 3u);
  EXPECT_EQ(runs.At(0), 4u);
  EXPECT_EQ(runs.At(2), 8u);
  ExpectOnDisk(kept);
  RunTheRest(resume, runs);
  EXPECT_EQ(Read(FFile), Whole());
  EXPECT_FALSE(fs::exists(Side()));
}

TEST_F(Resume, AResumeStoppedAnywhereLosesNoRow) {
  // Stopped after each number of runs to do: the next resume takes the file and the side file
  // and ends with the whole study.
  const std::vector<uint64_t> kept{0, 1, 5, 6, 8, 11};
  for (size_t stop = 0; stop <= 6; ++stop) {
    SCOPED_TRACE("stopped after " + std::to_string(stop) + " runs");
    Write(FFile, Rows(kept));
    fs::remove(Side());
    {
      TRunList runs(FPlan.Count(), 0, 1);
      TStudyResume resume(FPlan, FFile);
      ASSERT_FALSE(resume.Prepare(runs, [](const TStudyCsvReader&) {}));
      RunTheRest(resume, runs, stop);
    }
    ExpectOnDisk(kept);
    TRunList runs(FPlan.Count(), 0, 1);
    TStudyResume again(FPlan, FFile);
    ASSERT_FALSE(again.Prepare(runs, [](const TStudyCsvReader&) {}));
    ExpectOnDisk(kept);
    RunTheRest(again, runs);
    EXPECT_EQ(Read(FFile), Whole());
    EXPECT_FALSE(fs::exists(Side()));
  }
}

TEST_F(Resume, ARowInTheFileAndInTheSideFileIsTakenOnce) {
  // Stopped after the side file was made and before the file was cut: both hold rows 6 to 11.
  Write(FFile, Rows({0, 1, 2, 6, 7, 8, 9, 10, 11}));
  Write(Side(), Rows({6, 7, 8, 9, 10, 11}));
  Write(Side() + ".new", Rows({6}));  // half a side file of a resume stopped while it wrote it
  TRunList runs(FPlan.Count(), 0, 1);
  TStudyResume resume(FPlan, FFile);
  ASSERT_FALSE(resume.Prepare(runs, [](const TStudyCsvReader&) {}));
  EXPECT_FALSE(fs::exists(Side() + ".new"));
  EXPECT_EQ(Read(Side()), Rows({6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(runs.Size(), 3u);
  RunTheRest(resume, runs);
  EXPECT_EQ(Read(FFile), Whole());
}

TEST_F(Resume, AFileOfAnotherShardOrStudyIsRefusedAndLeftAsItIs) {
  struct TCase {
    std::string Text;
    uint64_t Shard, Shards;
    std::string Problem;
  };
  const std::string foreign = "run,EdTcVRot,status\n";
  const TCase cases[] = {
      {Rows({1, 4, 7}), 0, 3, FFile + ": line 2: run 1 is not in this shard"},
      {Rows({0, 3}) + Row(5), 0, 3, FFile + ": line 4: run 5 is not in this shard"},
      {foreign, 0, 1,
       FFile + ": line 1: not the header of this study, which is \"" +
           StudyCsvHeader(FPlan.Axes()).substr(0, StudyCsvHeader(FPlan.Axes()).size() - 1) + "\""},
      {Rows({0, 2, 1}), 0, 1,
       FFile + ": line 4: run 1 comes after run 2 (line 3): a study writes its rows in run order"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Write(FFile, c.Text);
    TRunList runs(FPlan.Count(), c.Shard, c.Shards);
    TStudyResume resume(FPlan, FFile);
    const std::optional<TStudyCsvProblem> problem = resume.Prepare(runs, [](const TStudyCsvReader&) {});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Text, c.Problem);
    EXPECT_FALSE(problem->ReadFailed);
    EXPECT_EQ(Read(FFile), c.Text);
    EXPECT_FALSE(fs::exists(Side()));
  }
}

TEST_F(Resume, PartsOnDiskMergeAsStreams) {
  std::vector<TMergePart> parts;
  for (int k = 0; k < 3; ++k) {
    std::vector<uint64_t> rows;
    for (uint64_t run = static_cast<uint64_t>(k); run < 12; run += 3) rows.push_back(run);
    const std::string path = FDir + "/part-" + std::to_string(k) + ".csv";
    Write(path, Rows(rows));
    parts.insert(parts.begin(), {"part-" + std::to_string(k) + ".csv", path, {}});  // in any order
  }
  ASSERT_FALSE(CheckStudyParts(FPlan, parts));
  std::string merged = StudyCsvHeader(FPlan.Axes());
  ASSERT_FALSE(MergeStudyParts(FPlan, parts, [&](const TStudyCsvReader& from) { merged += from.Current().Text; }));
  EXPECT_EQ(merged, Whole());

  // A part that cannot be read is a file error, not a wrong part.
  fs::create_directory(FDir + "/folder.csv");
  parts.push_back({"folder.csv", FDir + "/folder.csv", {}});
  const std::optional<TStudyCsvProblem> folder = CheckStudyParts(FPlan, parts);
  ASSERT_TRUE(folder);
  EXPECT_TRUE(folder->ReadFailed);
  EXPECT_EQ(folder->Text, "folder.csv: Is a directory");
  parts.back() = {"gone.csv", FDir + "/gone.csv", {}};
  const std::optional<TStudyCsvProblem> gone = CheckStudyParts(FPlan, parts);
  ASSERT_TRUE(gone);
  EXPECT_TRUE(gone->ReadFailed);
  // An endless part (a device) is read only as far as its first record's bound.
  parts.back() = {"/dev/zero", "/dev/zero", {}};
  const std::optional<TStudyCsvProblem> endless = CheckStudyParts(FPlan, parts);
  ASSERT_TRUE(endless);
  EXPECT_FALSE(endless->ReadFailed);
  EXPECT_EQ(endless->Text.find("/dev/zero: line 1: not the header of this study"), 0u) << endless->Text;
}

}  // namespace
