// A sweep's rows from frequency results made up here: the phase unwrapped across frequencies,
// the rudder's distortion beside every output and the flags, the CSV and table rows of estimated
// and of failed frequencies, and the figures derived from a known curve.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "response_plot.h"
#include "response_results.h"

namespace {

TResponseFile File(const std::string& input = "EdSetCourse") {
  TResponseFile file;
  TStudyError error;
  EXPECT_TRUE(ParseResponseFile("input " + input + " 5\noutput Course e\nfrequencies 0.1\n", file, error));
  return file;
}

// A frequency with the outputs Course, e and the rudder beside them.
TFrequencyResult Result(size_t index, double f, std::vector<TSineEstimate> outputs) {
  TFrequencyResult r;
  r.Index = index;
  r.Frequency = f;
  r.Status = "ok";
  r.SettlePeriods = 3;
  r.Estimated = true;
  r.Outputs = std::move(outputs);
  return r;
}

TSineEstimate Estimate(double gain_db, double phase, double distortion = 0) {
  return {std::pow(10.0, gain_db / 20), gain_db, phase, 0, distortion};
}

TEST(ResponseResults, PhaseIsUnwrappedFromTheLowestFrequency) {
  TResponseResults results(File());
  const double phases[] = {-10, -100, -170, 175, 100, 10, -80};  // Course's, as estimated in (-180, 180]
  const double unwrapped[] = {-10, -100, -170, -185, -260, -350, -440};
  for (size_t k = 0; k < std::size(phases); ++k) {
    results.Add(
        Result(k, 0.01 * static_cast<double>(k + 1), {Estimate(0, phases[k]), Estimate(-20, 90), Estimate(0, 0)}));
  }
  const std::vector<TResponsePoint> course = results.Of("Course");
  ASSERT_EQ(course.size(), std::size(phases));
  for (size_t k = 0; k < course.size(); ++k) EXPECT_EQ(course[k].Estimate.PhaseDeg, unwrapped[k]) << k;
  // The lowest frequency's phase stays in (-180, 180]; an output's phase is its own.
  EXPECT_EQ(results.Of("e").front().Estimate.PhaseDeg, 90);
}

TEST(ResponseResults, UnwrappingSkipsFrequenciesWithoutAnEstimate) {
  TResponseResults results(File());
  results.Add(Result(0, 0.1, {Estimate(0, -170), Estimate(0, 0), Estimate(0, 0)}));
  TFrequencyResult failed;
  failed.Index = 1;
  failed.Frequency = 0.2;
  failed.Status = "unsettled";
  failed.SettlePeriods = 200;
  results.Add(failed);
  results.Add(Result(2, 0.3, {Estimate(0, 170), Estimate(0, 0), Estimate(0, 0)}));
  const std::vector<TResponsePoint> course = results.Of("Course");
  EXPECT_FALSE(course[1].Estimated);
  EXPECT_EQ(course[2].Estimate.PhaseDeg, -190);
}

TEST(ResponseResults, CsvAndTableRows) {
  TResponseResults results(File());
  const std::span<const TResponsePoint> rows =
      results.Add(Result(0, 0.25, {Estimate(-6, -45.5, 0.001), Estimate(2, -120, 0.08), Estimate(4, 10, 0.12)}));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ResponseCsvHeader(),
            "frequency_hz,period_s,output,gain,gain_db,phase_deg,distortion,mean,settle_periods,rudder_distortion,"
            "status\n");
  EXPECT_EQ(ResponseCsvRow(rows[0]), "0.25,4,Course,0.5011872336272722,-6,-45.5,0.001,0,3,0.12,ok\n");
  EXPECT_EQ(rows[2].Output, "RudderRot");
  // The course looks clean, the rudder that drives it does not; e is distorted itself.
  EXPECT_NE(ResponseTableRow(rows[0]).find("rudder distorted"), std::string::npos);
  EXPECT_EQ(ResponseTableRow(rows[0]).find(" distorted;"), std::string::npos);
  EXPECT_NE(ResponseTableRow(rows[1]).find("distorted; rudder distorted"), std::string::npos);
  EXPECT_NE(ResponseTableRow(rows[2]).find("  distorted"), std::string::npos);
  EXPECT_EQ(ResponseTableRow(rows[2]).find("rudder distorted"), std::string::npos);

  // A frequency that faulted: no values, its status quoted where it holds a comma.
  TFrequencyResult fault;
  fault.Frequency = 0.5;
  fault.Status = "fault: a, b";
  fault.SettlePeriods = 0;
  const std::span<const TResponsePoint> failed = results.Add(fault);
  EXPECT_EQ(ResponseCsvRow(failed[0]), "0.5,2,Course,,,,,,0,,\"fault: a, b\"\n");
  EXPECT_NE(ResponseTableRow(failed[0]).find("fault: a, b"), std::string::npos);
  // An output that does not move: no gain, no phase.
  const std::span<const TResponsePoint> still =
      results.Add(Result(1, 1, {TSineEstimate{0, -INFINITY, NAN, 15, 0}, Estimate(0, 0), Estimate(0, 0)}));
  EXPECT_EQ(ResponseCsvRow(still[0]), "1,1,Course,0,-inf,,0,15,3,0,ok\n");
}

// A tracking curve: 0 dB at the bottom, a peak of 3 dB at 0.2 Hz, then falling; sampled at 0.05,
// 0.1, 0.2, 0.4 and 0.8 Hz.
TResponseResults KnownCurve(const TResponseFile& file) {
  TResponseResults results(file);
  const double f[] = {0.05, 0.1, 0.2, 0.4, 0.8};
  const double course_db[] = {0, 1, 3, -1, -13}, course_phase[] = {-5, -20, -90, -150, -170};
  const double e_db[] = {-20, -10, 2, 1, 0};
  for (size_t k = 0; k < 5; ++k) {
    results.Add(Result(k, f[k], {Estimate(course_db[k], course_phase[k]), Estimate(e_db[k], 80), Estimate(0, 0)}));
  }
  return results;
}

TEST(ResponseFigures, PeakBandwidthCrossingAndWavePeriods) {
  const TResponseFile file = File();
  TResponseSetup setup;
  setup.WavePeriods[0] = 20;   // 0.05 Hz: the lowest frequency, -20 dB
  setup.WavePeriods[1] = 3.5;  // 0.2857 Hz: 0.515 of the octave from 2 dB at 0.2 to 1 dB at 0.4
  setup.WavePeriods[2] = 0.5;  // 2 Hz: beyond the sweep
  const std::string text = ResponseFigures(file, KnownCurve(file), setup);
  EXPECT_NE(text.find("Course: peak gain 3.00 dB at 0.2 Hz\n"), std::string::npos) << text;
  // -3 dB below 0 dB: between -1 at 0.4 and -13 at 0.8, a sixth of the octave: 0.4 x 2^(1/6).
  EXPECT_NE(text.find("Course: -3 dB bandwidth 0.449 Hz"), std::string::npos) << text;
  // Below 0 dB between 3 at 0.2 and -1 at 0.4: three quarters of the octave, 0.2 x 2^0.75 =
  // 0.3364 Hz, where the phase is -90 + 0.75 x -60.
  EXPECT_NE(text.find("Course: the gain falls below 0 dB at 0.3364 Hz, where the phase is -135.0 deg\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("e: wave A of 20 s (0.05 Hz): -20.00 dB, at or below 0 dB: damped\n"), std::string::npos) << text;
  EXPECT_NE(text.find("e: wave B of 3.5 s (0.2857 Hz): 1.49 dB, above 0 dB: amplified\n"), std::string::npos) << text;
  EXPECT_NE(text.find("e: wave C of 0.5 s (2 Hz): outside the sweep\n"), std::string::npos) << text;
  // The crossing is the tracking's figure: against another input there is none.
  const TResponseFile heel = File("EdHeel");
  EXPECT_EQ(ResponseFigures(heel, KnownCurve(heel), setup).find("falls below 0 dB"), std::string::npos);
}

TEST(ResponseFigures, CurvesThatStayOnOneSide) {
  const TResponseFile file = File();
  TResponseResults flat(file);
  for (size_t k = 0; k < 3; ++k) {
    flat.Add(Result(k, 0.1 * static_cast<double>(k + 1), {Estimate(-0.5, 0), Estimate(-1, 0), Estimate(0, 0)}));
  }
  const std::string text = ResponseFigures(file, flat, TResponseSetup{});
  EXPECT_NE(
      text.find("Course: no -3 dB bandwidth: the gain never falls 3 dB below its -0.50 dB at 0.1 Hz (up to 0.3 Hz)\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("Course: the gain stays below 0 dB\n"), std::string::npos) << text;
  TResponseResults none(file);
  TFrequencyResult failed;
  failed.Frequency = 0.1;
  failed.Status = "unsettled";
  none.Add(failed);
  EXPECT_NE(ResponseFigures(file, none, TResponseSetup{}).find("Course: no frequency was estimated\n"),
            std::string::npos);
}

}  // namespace

namespace {

// The Bode plot of a sweep that has no point to draw says why: no frequency finished, or how
// those that did ended; one with a point needs no reason.
TEST(ResponsePlot, NoPointSaysWhy) {
  const TResponseSetup setup;
  TResponseResults results(File());
  EXPECT_EQ(ResponseBodePlot(File(), results, setup, "a.response").NoDataWhy, "no frequency has finished");
  TFrequencyResult failed;
  failed.Frequency = 0.1;
  failed.Status = "unsettled";
  failed.SettlePeriods = 200;
  results.Add(failed);
  failed.Index = 1;
  failed.Frequency = 0.2;
  results.Add(failed);
  failed.Index = 2;
  failed.Frequency = 0.3;
  failed.Status = "fault: Gleitkommadivision durch Null.";
  failed.SettlePeriods = 0;
  results.Add(failed);
  EXPECT_EQ(ResponseBodePlot(File(), results, setup, "a.response").NoDataWhy,
            "no frequency was estimated: 2 not settled after 200 periods, 1 with fault: Gleitkommadivision durch Null.");
  results.Add(Result(3, 0.4, {Estimate(0, -10), Estimate(-20, 90), Estimate(0, 0)}));
  const TBodePlot plot = ResponseBodePlot(File(), results, setup, "a.response");
  ASSERT_EQ(plot.Lines.size(), 2u);
  EXPECT_EQ(plot.Lines[0].Points.size(), 1u);
}

// A frequency that was not estimated between two that were breaks each output's line there: a
// line straight from 0.1 to 0.3 Hz would pass for the curve at 0.2 Hz.
TEST(ResponsePlot, AFrequencyWithoutAnEstimateBreaksTheLines) {
  TResponseResults results(File());
  results.Add(Result(0, 0.1, {Estimate(0, -10), Estimate(-20, 90), Estimate(0, 0)}));
  TFrequencyResult unsettled;
  unsettled.Index = 1;
  unsettled.Frequency = 0.2;
  unsettled.Status = "unsettled";
  unsettled.SettlePeriods = 200;
  results.Add(unsettled);
  results.Add(Result(2, 0.3, {Estimate(-3, -60), Estimate(-5, 60), Estimate(1, 10)}));
  const TBodePlot plot = ResponseBodePlot(File(), results, TResponseSetup{}, "a.response");
  ASSERT_EQ(plot.Lines.size(), 2u);
  for (const TBodeLine& line : plot.Lines) {
    SCOPED_TRACE(line.Name);
    ASSERT_EQ(line.Points.size(), 3u);
    EXPECT_EQ(line.Points[1].Frequency, 0.2);
    EXPECT_TRUE(std::isnan(line.Points[1].GainDb) && std::isnan(line.Points[1].PhaseDeg));
    EXPECT_TRUE(std::isfinite(line.Points[0].GainDb) && std::isfinite(line.Points[2].GainDb));
  }
}

}  // namespace
