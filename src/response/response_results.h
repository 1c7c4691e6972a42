#pragma once
// A sweep's results as rows, one per frequency and output measured, in frequency order: the
// phase unwrapped across frequencies (continuous from the lowest), the rudder's distortion beside
// every output's. The CSV and the table are written from the rows as each frequency arrives;
// the derived figures (resonance, bandwidth, the crossing of 0 dB, the wave periods the course
// error amplifies) from all of them at the end.

#include <span>
#include <string>
#include <vector>

#include "response_file.h"
#include "response_run.h"
#include "sine_stream.h"

// A distortion above this is flagged in the table and on the plot.
inline constexpr double kDistortionFlag = 0.05;

struct TResponsePoint {
  double Frequency = 0;
  std::string Output;
  std::string Status;
  int SettlePeriods = 0;
  bool Estimated = false;
  TSineEstimate Estimate;       // PhaseDeg unwrapped; when estimated
  double RudderDistortion = 0;  // when estimated
  bool Distorted() const { return Estimated && Estimate.Distortion > kDistortionFlag; }
  bool RudderDistorted() const { return Estimated && RudderDistortion > kDistortionFlag; }
};

class TResponseResults {
 public:
  explicit TResponseResults(const TResponseFile& file);

  // One frequency's rows (results come in frequency order): the outputs measured, in order.
  std::span<const TResponsePoint> Add(const TFrequencyResult& result);
  const std::vector<TResponsePoint>& Points() const { return FPoints; }
  // The points of one output, in frequency order.
  std::vector<TResponsePoint> Of(const std::string& output) const;

 private:
  std::vector<TResponseOutput> FOutputs;
  size_t FRudder;
  std::vector<double> FLastPhase;  // per output, NaN until a phase is known
  std::vector<TResponsePoint> FPoints;
};

// frequency_hz,period_s,output,gain,gain_db,phase_deg,distortion,mean,settle_periods,
// rudder_distortion,status; numbers as the study CSV writes them (the shortest text that reads
// back as the same double), empty where there is no estimate.
std::string ResponseCsvHeader();
std::string ResponseCsvRow(const TResponsePoint& point);

// The table on standard output: a header, then a line per row, the distortions in percent with
// the flag beside them.
std::string ResponseTableHeader();
std::string ResponseTableRow(const TResponsePoint& point);

// The figures derived from every row, a line each: per output the peak gain and its frequency,
// the -3 dB bandwidth from the gain at the lowest frequency; for Course against EdSetCourse the
// phase where the gain falls below 0 dB; for e which of the panel's wave periods lie where its
// gain is above 0 dB.
std::string ResponseFigures(const TResponseFile& file, const TResponseResults& results, const TResponseSetup& setup);

// The gain in dB (or the phase) of the points at frequency f, interpolated linearly over log f
// between the estimated points around it; NaN outside them.
double GainDbAt(std::span<const TResponsePoint> points, double f);
double PhaseDegAt(std::span<const TResponsePoint> points, double f);
