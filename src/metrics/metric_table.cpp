/*
 * Describes each steering metric once, as a row holding its name, unit and a member pointer into
 * TMetricValues, so that lookup, number, text and printout all work from the same data. A caller
 * takes a row from MetricTable or FindMetric and passes it with a set of values to MetricNumber or
 * MetricText. Kind decides which of the two member pointers is followed.
 */
#include "metric_table.h"

#include <array>

#include "number_text.h"

namespace {

using V = TMetricValues;
constexpr TMetricKind Count = TMetricKind::Count;
constexpr TMetricKind Real = TMetricKind::Real;
constexpr const char* kNoSample = "no sample in the metric window";
constexpr const char* kNoStep = "no set-course step inside the metric window";

// Row order is printout order. A row sets the pointer that matches its Kind and leaves the other
// null, because the readers follow it without a check. The size must equal the number of rows: a
// larger one would add rows with a null Name, which FindMetric would compare against.
const std::array<TMetricSpec, 18> kMetrics{{
    {"samples", "", Count, &V::Samples, nullptr, nullptr},
    {"mean_error", "deg", Real, nullptr, &V::MeanError, kNoSample},
    {"rms_error", "deg", Real, nullptr, &V::RmsError, kNoSample},
    {"max_error", "deg", Real, nullptr, &V::MaxError, kNoSample},
    {"in_band", "", Real, nullptr, &V::InBand, kNoSample},
    {"heel_max", "deg", Real, nullptr, &V::HeelMax, kNoSample},
    {"vane_max", "deg", Real, nullptr, &V::VaneMax, kNoSample},
    {"servo_max", "deg", Real, nullptr, &V::ServoMax, kNoSample},
    {"rudder_max", "deg", Real, nullptr, &V::RudderMax, kNoSample},
    {"rudder_rms", "deg", Real, nullptr, &V::RudderRms, kNoSample},
    {"rudder_rate_rms", "deg/s", Real, nullptr, &V::RudderRateRms, "fewer than two samples in the metric window"},
    {"reversals_per_min", "1/min", Real, nullptr, &V::ReversalsPerMin,
     "a metric window of no duration (one sample or none)"},
    {"overshoot_pct", "%", Real, nullptr, &V::OvershootPct, kNoStep},
    {"settling_time", "s", Real, nullptr, &V::SettlingTime,
     "no set-course step inside the metric window, or a course still outside the band at the end"},
    {"rise_time", "s", Real, nullptr, &V::RiseTime,
     "no set-course step inside the metric window, or a course that never reaches 90 % of the step"},
    {"damping", "", Real, nullptr, &V::Damping, "no set-course step inside the metric window, or no overshoot"},
    {"diverged", "", Count, &V::Diverged, nullptr, nullptr},
    {"faults", "", Count, &V::Faults, nullptr, nullptr},
}};

}  // namespace

std::span<const TMetricSpec> MetricTable() { return kMetrics; }

// The match is exact and case-sensitive. The result points into the table itself, so the caller
// must not free it.
const TMetricSpec* FindMetric(std::string_view name) {
  for (const TMetricSpec& metric : kMetrics) {
    if (name == metric.Name) return &metric;
  }
  return nullptr;
}

std::optional<double> MetricNumber(const TMetricValues& values, const TMetricSpec& metric) {
  // A count converts exactly up to 2^53; beyond that the double is rounded.
  if (metric.Kind == TMetricKind::Count) return static_cast<double>(values.*metric.Count);
  const std::optional<Extended>& value = values.*metric.Real;
  if (!value) return std::nullopt;
  return static_cast<double>(*value);
}

std::string MetricText(const TMetricValues& values, const TMetricSpec& metric) {
  if (metric.Kind == TMetricKind::Count) return std::to_string(values.*metric.Count);
  const std::optional<Extended>& value = values.*metric.Real;
  if (!value) return "";
  return ShortestText(static_cast<double>(*value));
}

// An empty metric keeps its line with nothing after the sign, as in "damping=", so the number of
// lines never varies.
std::string MetricsPrintout(const TMetricValues& values) {
  std::string out;
  for (const TMetricSpec& metric : kMetrics) {
    out += metric.Name;
    out += '=';
    out += MetricText(values, metric);
    out += '\n';
  }
  return out;
}
