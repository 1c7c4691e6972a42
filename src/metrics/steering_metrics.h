#pragma once
// TSteeringMetrics: figures of merit of the steering over a window of simulated time, fed one
// recorded sample at a time. Streaming: its memory does not depend on the run's length. Every
// sum is kept in extended precision. The definitions are those of the README's "Steering metrics".

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "extended.h"
#include "metric_table.h"
#include "samples.h"

// The course field's bounds, from its row of the panel table (1 and 180).
double CourseFieldMinimum();
double CourseFieldMaximum();

struct TMetricSettings {
  Extended From = 0;  // the window, in seconds of simulated time, bounds included
  Extended To = std::numeric_limits<Extended>::infinity();
  Extended Band = 2;                          // degrees around the set course that count as on course
  Extended DeadBand = 0.5;                    // degrees the rudder must move back before a reversal counts
  Extended CourseMin = CourseFieldMinimum();  // a course at or beyond these has diverged
  Extended CourseMax = CourseFieldMaximum();
};

// "" when the settings make sense, else what is wrong with them (a negative band, From after
// To, a NaN ...).
std::string CheckMetricSettings(const TMetricSettings& settings);

class TSteeringMetrics {
 public:
  TSteeringMetrics() = default;
  explicit TSteeringMetrics(const TMetricSettings& settings) { Restart(settings); }

  // Forgets everything and measures anew with these settings (the `measure` command).
  void Restart(const TMetricSettings& settings);
  // Forgets everything and measures anew with the same settings (the time reset).
  void Restart() { Restart(FSettings); }

  // One recorded sample at `time` (samples come in time order); `setCourse` is the set course
  // that the step which recorded it read. Samples outside the window are ignored.
  void AddSample(Extended time, const TDS& sample, Extended setCourse);
  // One fault message, at the simulated time the faulting step started from; counted when that
  // time lies in the window.
  void AddFault(Extended time);

  TMetricValues Values() const;
  const TMetricSettings& Settings() const { return FSettings; }
  // Whether every sample of the end of the window lies within the band of its set course: the
  // samples from the time `fraction` of the window's duration (last time - first time) before
  // its last sample on, that last sample included. False for an empty window. A run that
  // swings in and out of the band is not settled, whichever way its last sample lies.
  bool InBandOverEnd(Extended fraction) const;

 private:
  bool InWindow(Extended time) const { return time >= FSettings.From && time <= FSettings.To; }
  void AddReversalSample(Extended rudder);
  void AddStepSample(Extended time, Extended course);

  TMetricSettings FSettings;

  uint64_t FCount = 0;
  Extended FSumError = 0, FSumSquaredError = 0, FMaxError = 0;
  uint64_t FInBand = 0;
  Extended FHeelMax = 0, FVaneMax = 0, FServoMax = 0, FRudderMax = 0;
  Extended FSumSquaredRudder = 0;
  Extended FSumSquaredRate = 0;
  uint64_t FRateCount = 0;
  Extended FFirstTime = 0, FLastTime = 0, FLastRudder = 0, FLastSetCourse = 0;
  bool FDiverged = false;
  std::optional<Extended> FLastOutOfBandTime;  // the latest window sample outside the band
  uint64_t FFaults = 0;

  // Rudder reversals: the direction of travel (0 until the rudder has left the dead band
  // around the first sample) and the extreme reached in it.
  int FDirection = 0;
  Extended FExtreme = 0;
  uint64_t FReversals = 0;

  // The step response to the last set-course change in the window.
  bool FHasStep = false;
  Extended FStepTime = 0, FStepFrom = 0, FStepTo = 0;
  Extended FPeak = 0;                     // max of (Course - s1) * sign of the step, from the step on
  std::optional<Extended> FSettledSince;  // first sample of the current run inside the band
  std::optional<Extended> FRise10Time, FRise90Time;
};
