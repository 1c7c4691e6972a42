// A frequency's run on the model, through the study engine's run: the tracking of a slow swing of
// the set course, the estimate against a direct fit of the samples that `record` wrote in the
// same run, the distortion when the amplitude drives the rudder to its limit, a run that faults
// and one that never settles; and the sweep's bytes at any number of workers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "response_results.h"
#include "response_run.h"
#include "response_test_util.h"

namespace {

constexpr double kPi = std::numbers::pi;

const TSineEstimate& OutputOf(const TPreparedResponse& r, const TFrequencyResult& result, const std::string& name) {
  const std::vector<TResponseOutput> measured = r.File.Measured();
  for (size_t j = 0; j < measured.size(); ++j) {
    if (measured[j].Name == name) return result.Outputs.at(j);
  }
  ADD_FAILURE() << "no output " << name;
  return result.Outputs.at(0);
}

TEST(ResponseRun, TheCourseFollowsASlowSwingOfTheSetCourse) {
  const TPreparedResponse r =
      PreparedResponse("input EdSetCourse 5\noutput Course e\nfrequencies 0.005 0.2\nstep 600\n");
  const TFrequencyResult slow = RunResponseFrequency(r.File, r.Script, r.Setup, 0);
  ASSERT_EQ(slow.Status, "ok");
  ASSERT_TRUE(slow.Estimated);
  const TSineEstimate& course = OutputOf(r, slow, "Course");
  EXPECT_NEAR(course.GainDb, 0, 0.05);
  EXPECT_NEAR(course.PhaseDeg, 0, 2);
  EXPECT_NEAR(course.Mean, 90, 0.05);  // around the set course the script left
  // The course error of a 200 s swing is small and leads by about a quarter period.
  const TSineEstimate& e = OutputOf(r, slow, "e");
  EXPECT_LT(e.GainDb, -25);
  EXPECT_NEAR(e.PhaseDeg, -90, 3);
  // At 0.2 Hz the loop lags.
  const TFrequencyResult quick = RunResponseFrequency(r.File, r.Script, r.Setup, 1);
  ASSERT_EQ(quick.Status, "ok");
  EXPECT_LT(OutputOf(r, quick, "Course").PhaseDeg, -30);
}

// Every output asked at once: the servo's swing at a slow frequency is a few thousandths of a
// degree, the last decimal its field shows, so its estimate is mostly rounding and cannot agree
// with the period before within 0.1 %. It is estimated (and flagged) but does not hold the
// course's estimate back: the frequency settles as it does without the servo.
TEST(ResponseRun, AnOutputThatBarelyMovesDoesNotKeepTheOthersFromSettling) {
  const TPreparedResponse all = PreparedResponse(
      "input EdSetCourse 5\noutput Course e RudderRot ServoRot VaneRot\nfrequencies 0.0066 0.0087 0.0115\nstep 600\n");
  const TPreparedResponse course = PreparedResponse(
      "input EdSetCourse 5\noutput Course e RudderRot VaneRot\nfrequencies 0.0066 0.0087 0.0115\nstep 600\n");
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(all.File.Frequencies[k]);
    const TFrequencyResult with = RunResponseFrequency(all.File, all.Script, all.Setup, k);
    const TFrequencyResult without = RunResponseFrequency(course.File, course.Script, course.Setup, k);
    ASSERT_EQ(without.Status, "ok");
    ASSERT_EQ(with.Status, "ok");
    EXPECT_EQ(with.SettlePeriods, without.SettlePeriods);
    EXPECT_EQ(OutputOf(all, with, "Course").GainDb, OutputOf(course, without, "Course").GainDb);
    EXPECT_EQ(OutputOf(all, with, "Course").PhaseDeg, OutputOf(course, without, "Course").PhaseDeg);
    EXPECT_LT(OutputOf(all, with, "ServoRot").GainDb, -50);
  }
}

// A least-squares fit of c + a cos + b sin over the samples, by the normal equations.
struct TDirectFit {
  double Gain = 0, PhaseDeg = 0;
};
TDirectFit DirectFit(const std::vector<double>& t, const std::vector<double>& y, double f, double amplitude) {
  double m[3][3] = {}, v[3] = {};
  for (size_t k = 0; k < t.size(); ++k) {
    const double row[3] = {1, std::cos(2 * kPi * f * t[k]), std::sin(2 * kPi * f * t[k])};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
      v[i] += row[i] * y[k];
    }
  }
  // Cramer's rule.
  const auto det = [](double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  double coef[3];
  for (int c = 0; c < 3; ++c) {
    double mc[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) mc[i][j] = j == c ? v[i] : m[i][j];
    }
    coef[c] = det(mc) / det(m);
  }
  return {std::hypot(coef[1], coef[2]) / amplitude, std::atan2(coef[1], coef[2]) * 180 / kPi};
}

TEST(ResponseRun, TheEstimateIsADirectFitOfTheRecordedSamplesOfTheSameRun) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "response_record";
  std::filesystem::create_directories(folder);
  const std::string record = (folder / "run{run}.csv").string();
  const TPreparedResponse r =
      PreparedResponse("input EdSetCourse 5\noutput RudderRot\nfrequencies 0.1 0.3\nstep 600\nrecord " + record + "\n");
  for (size_t index : {0u, 1u}) {
    const double f = r.File.Frequencies[index];
    SCOPED_TRACE(f);
    const TFrequencyResult result = RunResponseFrequency(r.File, r.Script, r.Setup, index);
    ASSERT_EQ(result.Status, "ok");
    // The recorded rows: the time after the step, and the rudder the step set (FRudderRot,
    // which the field shows rounded). The step read the time one step earlier; the sine started
    // at 60 s.
    std::ifstream in(folder / ("run" + std::to_string(index) + ".csv"));
    std::string line;
    std::getline(in, line);
    ASSERT_EQ(line, "Time,VaneRot,ServoRot,RudderRot,Course,Heel");
    const double from = result.SettlePeriods / f, to = (result.SettlePeriods + r.File.Measure) / f;
    std::vector<double> t, y;
    while (std::getline(in, line)) {
      std::stringstream row(line);
      std::string cell[6];
      for (std::string& c : cell) std::getline(row, c, ',');
      const double read = std::strtod(cell[0].c_str(), nullptr) - 0.1 - 60;
      if (read >= from - 1e-6 && read < to - 1e-6) {
        t.push_back(read);
        y.push_back(std::strtod(cell[3].c_str(), nullptr));
      }
    }
    // About 0.6 samples a step are recorded: a fit over those, not the correlation of every step.
    ASSERT_GT(t.size(), 0.5 * r.File.Measure / f / 0.1);
    const TDirectFit direct = DirectFit(t, y, f, r.File.Amplitude);
    const TSineEstimate& estimate = result.Outputs[0];
    EXPECT_NEAR(estimate.GainDb, 20 * std::log10(direct.Gain), 0.01);
    EXPECT_NEAR(estimate.PhaseDeg, direct.PhaseDeg, 0.1);
  }
}

TEST(ResponseRun, DistortionRisesWhenTheAmplitudeDrivesTheRudderToItsLimit) {
  // Three times the pendulum on the rudder: a large swing of the set course drives the rudder to
  // its 50 degree stop, and the course still looks clean.
  const std::string rest = "\noutput Course\nfrequencies 0.25\ntype EdSRTrm 3\nstep 600\n";
  const TPreparedResponse small = PreparedResponse("input EdSetCourse 10" + rest);
  const TPreparedResponse large = PreparedResponse("input EdSetCourse 40" + rest);
  const TFrequencyResult a = RunResponseFrequency(small.File, small.Script, small.Setup, 0);
  const TFrequencyResult b = RunResponseFrequency(large.File, large.Script, large.Setup, 0);
  ASSERT_TRUE(a.Estimated && b.Estimated);
  const TSineEstimate& rudder_small = OutputOf(small, a, "RudderRot");
  const TSineEstimate& rudder_large = OutputOf(large, b, "RudderRot");
  EXPECT_LT(rudder_small.Distortion, 0.001);
  EXPECT_GT(rudder_large.Distortion, kDistortionFlag);
  EXPECT_LT(OutputOf(large, b, "Course").Distortion, 0.01);
  // The table flags the course's row for the rudder.
  TResponseResults results(large.File);
  const std::span<const TResponsePoint> rows = results.Add(b);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].Distorted());
  EXPECT_TRUE(rows[0].RudderDistorted());
  EXPECT_NE(ResponseTableRow(rows[0]).find("rudder distorted"), std::string::npos);
}

TEST(ResponseRun, AFaultOrAStreamThatNeverSettlesIsReportedNotEstimated) {
  // The linkage's arc sine out of range at the first step of the sine.
  const TPreparedResponse fault =
      PreparedResponse("input EdVSturnTrm 1\noutput Course\nfrequencies 0.1\ntype EdVSturnTrm 10\n");
  const TFrequencyResult faulted = RunResponseFrequency(fault.File, fault.Script, fault.Setup, 0);
  EXPECT_EQ(faulted.Status, "fault: Ung\u00FCltige Gleitkommaoperation.");
  EXPECT_FALSE(faulted.Estimated);
  // A swing of 80 degrees at 0.2 Hz throws the gear from stop to stop, never the same twice.
  const TPreparedResponse wild = PreparedResponse("input EdSetCourse 80\noutput Course\nfrequencies 0.2\nstep 600\n");
  const TFrequencyResult unsettled = RunResponseFrequency(wild.File, wild.Script, wild.Setup, 0);
  EXPECT_EQ(unsettled.Status, "unsettled");
  EXPECT_EQ(unsettled.SettlePeriods, kMaxSettlePeriods);
  EXPECT_FALSE(unsettled.Estimated);
}

std::string SweepCsv(const TPreparedResponse& r, int workers) {
  TPoolOptions pool;
  pool.Workers = workers;
  TResponseResults results(r.File);
  std::string csv = ResponseCsvHeader();
  RunResponseSweep(r.File, r.Script, r.Setup, pool, [&](TFrequencyResult& result) {
    for (const TResponsePoint& p : results.Add(result)) csv += ResponseCsvRow(p);
  });
  return csv;
}

TEST(ResponseSweep, TheBytesDoNotDependOnTheWorkers) {
  const TPreparedResponse r =
      PreparedResponse("input EdSetCourse 5\noutput Course e\nfrequencies log 0.02 1 7\nperiods 4\nstep 300\n");
  const std::string one = SweepCsv(r, 1);
  EXPECT_EQ(SweepCsv(r, 4), one);
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1 + 7 * 3);
}

}  // namespace
