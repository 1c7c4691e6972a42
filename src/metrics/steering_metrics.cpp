/*
 * Accumulates steering metrics sample by sample, keeping sums, maxima, counts and a few times
 * rather than the samples themselves. AddSample drops whatever lies outside the window, updates
 * the running totals, then hands the rudder to AddReversalSample and, once the set course has
 * changed, the course to AddStepSample. Samples must arrive in time order, since rates, steps and
 * durations are taken against the previous or first one. Values turns the totals into results
 * without changing them, so it can be called at any point, and Restart clears everything but the
 * settings it is given.
 */
#include "steering_metrics.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "panel_table.h"
#include "portable_math.h"

namespace {

// The panel has a course field.
const TFieldSpec& CourseField() { return *RowByName(PanelFields(), "EdCourse"); }

Extended Magnitude(Extended x) { return std::fabs(x); }

}  // namespace

double CourseFieldMinimum() { return CourseField().Minimum; }
double CourseFieldMaximum() { return CourseField().Maximum; }

std::string CheckMetricSettings(const TMetricSettings& s) {
  if (std::isnan(s.From) || std::isnan(s.To)) return "the window's bounds must be numbers";
  if (s.From > s.To) return "the window must not end before it starts";
  // Written as a negated comparison so that NaN, which fails every comparison, is rejected as
  // well.
  if (!(s.Band >= 0) || std::isinf(s.Band)) return "the band must be a number of degrees from 0 up";
  if (!(s.DeadBand >= 0) || std::isinf(s.DeadBand)) {
    return "the dead band must be a number of degrees from 0 up";
  }
  if (!(s.CourseMin < s.CourseMax)) return "the course bounds must be numbers, the lower below the upper";
  return "";
}

void TSteeringMetrics::Restart(const TMetricSettings& settings) {
  const TMetricSettings kept = settings;  // may be FSettings itself, which the reset clears
  *this = TSteeringMetrics();
  FSettings = kept;
}

void TSteeringMetrics::AddFault(Extended time) {
  if (InWindow(time)) ++FFaults;
}

void TSteeringMetrics::AddSample(Extended time, const TDS& sample, Extended setCourse) {
  if (!InWindow(time)) return;
  const Extended course = sample.Course;
  const Extended rudder = sample.RudderRot;
  const Extended error = course - setCourse;

  FSumError += error;
  FSumSquaredError += error * error;
  // std::max returns its first argument when the comparison is false, so a NaN error leaves the
  // maximum as it was, although it does turn the sums into NaN.
  FMaxError = std::max(FMaxError, Magnitude(error));
  if (Magnitude(error) <= FSettings.Band) {
    ++FInBand;
  } else {
    FLastOutOfBandTime = time;  // a NaN error too
  }
  FHeelMax = std::max(FHeelMax, Magnitude(sample.Heel));
  FVaneMax = std::max(FVaneMax, Magnitude(sample.VaneRot));
  FServoMax = std::max(FServoMax, Magnitude(sample.ServoRot));
  FRudderMax = std::max(FRudderMax, Magnitude(rudder));
  FSumSquaredRudder += rudder * rudder;
  // Reaching a bound exactly counts, and the flag then stays set until Restart.
  if (course <= FSettings.CourseMin || course >= FSettings.CourseMax) FDiverged = true;

  if (FCount == 0) {
    FFirstTime = time;
    FExtreme = rudder;  // the reference the rudder must first leave by the dead band
  } else {
    // The rate over the real gap: samples lie 0.1 s apart or a step more.
    const Extended gap = time - FLastTime;
    // Two samples at the same time give no rate, which avoids a division by zero; FRateCount
    // therefore counts the gaps used, not the samples.
    if (gap > 0) {
      const Extended rate = (rudder - FLastRudder) / gap;
      FSumSquaredRate += rate * rate;
      ++FRateCount;
    }
    AddReversalSample(rudder);
    // The first sample in the window only supplies the course to compare with, so a change made
    // before it is not seen as a step.
    if (setCourse != FLastSetCourse) {
      // A later change starts the step response anew.
      FHasStep = true;
      FStepTime = time;
      FStepFrom = FLastSetCourse;
      FStepTo = setCourse;
      // Lets the first sample of the step set the peak even when it is still far short of the
      // target, where the value is negative.
      FPeak = -std::numeric_limits<Extended>::infinity();
      FSettledSince.reset();
      FRise10Time.reset();
      FRise90Time.reset();
    }
  }
  if (FHasStep) AddStepSample(time, course);

  // These are updated last because the rate and the step test above need the previous sample's
  // values.
  ++FCount;
  FLastTime = time;
  FLastRudder = rudder;
  FLastSetCourse = setCourse;
}

// Counts a turn only once the rudder has come back from its furthest point by more than the dead
// band, so small jitter is ignored. With a dead band of 1, the rudder angles 0, 2, 5, 4.5, 3.5 set
// the direction at 2, move the extreme to 5, ignore 4.5 and count one reversal at 3.5. The first
// departure only sets the direction.
void TSteeringMetrics::AddReversalSample(Extended rudder) {
  const Extended dead = FSettings.DeadBand;
  if (FDirection == 0) {
    if (rudder - FExtreme > dead) {
      FDirection = 1;
      FExtreme = rudder;
    } else if (FExtreme - rudder > dead) {
      FDirection = -1;
      FExtreme = rudder;
    }
    return;
  }
  if (FDirection > 0) {
    if (rudder > FExtreme) {
      FExtreme = rudder;
    } else if (FExtreme - rudder > dead) {
      ++FReversals;
      FDirection = -1;
      FExtreme = rudder;
    }
  } else {
    if (rudder < FExtreme) {
      FExtreme = rudder;
    } else if (rudder - FExtreme > dead) {
      ++FReversals;
      FDirection = 1;
      FExtreme = rudder;
    }
  }
}

void TSteeringMetrics::AddStepSample(Extended time, Extended course) {
  const Extended step = FStepTo - FStepFrom;
  // Multiplying by the sign makes progress and overshoot positive in the direction of the step, so
  // turns either way share the same tests.
  const Extended sign = step > 0 ? 1 : -1;
  const Extended size = Magnitude(step);
  FPeak = std::max(FPeak, (course - FStepTo) * sign);
  if (Magnitude(course - FStepTo) <= FSettings.Band) {
    if (!FSettledSince) FSettledSince = time;
  } else {
    // Leaving the band discards the earlier entry, so the settling time runs to the last entry
    // that held.
    FSettledSince.reset();
  }
  // 10 and 90 % of the step, compared as 10 x progress >= 1 or 9 steps: no rounded 0.1.
  const Extended progress = 10 * ((course - FStepFrom) * sign);
  // For a step from 10 to 30, size is 20: the 10 % mark falls at course 12 (progress 20) and the
  // 90 % mark at 28 (progress 180). Only the first crossing is kept.
  if (!FRise10Time && progress >= size) FRise10Time = time;
  if (!FRise90Time && progress >= 9 * size) FRise90Time = time;
}

bool TSteeringMetrics::InBandOverEnd(Extended fraction) const {
  if (FCount == 0) return false;
  if (!FLastOutOfBandTime) return true;
  // Times only grow, so the latest sample outside the band decides.
  const Extended endStarts = FLastTime - (FLastTime - FFirstTime) * fraction;
  return *FLastOutOfBandTime < endStarts;
}

TMetricValues TSteeringMetrics::Values() const {
  TMetricValues v;
  v.Samples = FCount;
  v.Diverged = FDiverged ? 1 : 0;
  v.Faults = FFaults;
  // Faults are counted apart from samples, so they are reported even here, while the real metrics
  // stay empty and nothing is divided by zero.
  if (FCount == 0) return v;

  const auto n = static_cast<Extended>(FCount);
  v.MeanError = FSumError / n;
  v.RmsError = std::sqrt(FSumSquaredError / n);
  v.MaxError = FMaxError;
  v.InBand = static_cast<Extended>(FInBand) / n;
  v.HeelMax = FHeelMax;
  v.VaneMax = FVaneMax;
  v.ServoMax = FServoMax;
  v.RudderMax = FRudderMax;
  v.RudderRms = std::sqrt(FSumSquaredRudder / n);
  if (FRateCount > 0) v.RudderRateRms = std::sqrt(FSumSquaredRate / static_cast<Extended>(FRateCount));
  const Extended duration = FLastTime - FFirstTime;
  if (duration > 0) v.ReversalsPerMin = static_cast<Extended>(FReversals) * 60 / duration;

  if (FHasStep) {
    // A course that never passed the target has a negative peak, which becomes an overshoot of 0;
    // damping then stays empty, as ln 0 is undefined.
    const Extended fraction = std::max<Extended>(0, FPeak) / std::fabs(FStepTo - FStepFrom);
    v.OvershootPct = 100 * fraction;
    if (FSettledSince) v.SettlingTime = *FSettledSince - FStepTime;
    if (FRise10Time && FRise90Time) v.RiseTime = *FRise90Time - *FRise10Time;
    if (fraction > 0) {
      const Extended ln = PortableLn(fraction);
      // Damping ratio of a second-order system with this overshoot: a fraction of 0.1 gives ln =
      // -2.303 and a damping of about 0.59. An overshoot larger than the step itself gives a
      // negative value.
      v.Damping = -ln / std::sqrt(Pi * Pi + ln * ln);
    }
  }
  return v;
}
