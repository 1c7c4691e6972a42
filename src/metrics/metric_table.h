#pragma once
// The steering metrics of one measuring window as data: one row per metric, in the order every
// reader shows them (the `metrics` printout, a study's CSV header and rows).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "extended.h"

// The values of one window. The counts are always defined; a real metric is empty when the
// window does not define it (no sample, no set-course step, a zero duration ...).
struct TMetricValues {
  uint64_t Samples = 0;
  std::optional<Extended> MeanError, RmsError, MaxError, InBand;
  std::optional<Extended> HeelMax, VaneMax, ServoMax, RudderMax;
  std::optional<Extended> RudderRms, RudderRateRms, ReversalsPerMin;
  std::optional<Extended> OvershootPct, SettlingTime, RiseTime, Damping;
  uint64_t Diverged = 0;  // 0 or 1
  uint64_t Faults = 0;
};

enum class TMetricKind { Count, Real };

struct TMetricSpec {
  const char* Name;  // "rms_error"
  const char* Unit;  // "deg", "s", ...; "" for plain numbers
  TMetricKind Kind;
  uint64_t TMetricValues::*Count;                // set for counts
  std::optional<Extended> TMetricValues::*Real;  // set for real metrics
  // When a real metric is empty, as a plot that has nothing to show says it ("no set-course
  // step inside the metric window"); null for counts, which are never empty.
  const char* EmptyWhen;
};

// samples, mean_error, rms_error, max_error, in_band, heel_max, vane_max, servo_max, rudder_max,
// rudder_rms, rudder_rate_rms, reversals_per_min, overshoot_pct, settling_time, rise_time,
// damping, diverged, faults.
std::span<const TMetricSpec> MetricTable();
// The row named `name` ("rms_error"); nullptr when there is none.
const TMetricSpec* FindMetric(std::string_view name);

// The metric as a number: a count as it stands, a real metric rounded to double; nullopt when
// the window does not define it.
std::optional<double> MetricNumber(const TMetricValues& values, const TMetricSpec& metric);

// A count as a plain decimal; a real metric as the shortest text that reads back as the double
// nearest to it; "" when empty.
std::string MetricText(const TMetricValues& values, const TMetricSpec& metric);

// One "NAME=VALUE" line per metric, in table order, each ending in "\n".
std::string MetricsPrintout(const TMetricValues& values);
