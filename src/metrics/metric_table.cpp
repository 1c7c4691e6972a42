#include "metric_table.h"

#include <array>

#include "number_text.h"

namespace {

using V = TMetricValues;
constexpr TMetricKind Count = TMetricKind::Count;
constexpr TMetricKind Real = TMetricKind::Real;

const std::array<TMetricSpec, 18> kMetrics{{
    {"samples", "", Count, &V::Samples, nullptr},
    {"mean_error", "deg", Real, nullptr, &V::MeanError},
    {"rms_error", "deg", Real, nullptr, &V::RmsError},
    {"max_error", "deg", Real, nullptr, &V::MaxError},
    {"in_band", "", Real, nullptr, &V::InBand},
    {"heel_max", "deg", Real, nullptr, &V::HeelMax},
    {"vane_max", "deg", Real, nullptr, &V::VaneMax},
    {"servo_max", "deg", Real, nullptr, &V::ServoMax},
    {"rudder_max", "deg", Real, nullptr, &V::RudderMax},
    {"rudder_rms", "deg", Real, nullptr, &V::RudderRms},
    {"rudder_rate_rms", "deg/s", Real, nullptr, &V::RudderRateRms},
    {"reversals_per_min", "1/min", Real, nullptr, &V::ReversalsPerMin},
    {"overshoot_pct", "%", Real, nullptr, &V::OvershootPct},
    {"settling_time", "s", Real, nullptr, &V::SettlingTime},
    {"rise_time", "s", Real, nullptr, &V::RiseTime},
    {"damping", "", Real, nullptr, &V::Damping},
    {"diverged", "", Count, &V::Diverged, nullptr},
    {"faults", "", Count, &V::Faults, nullptr},
}};

}  // namespace

std::span<const TMetricSpec> MetricTable() { return kMetrics; }

const TMetricSpec* FindMetric(std::string_view name) {
  for (const TMetricSpec& metric : kMetrics) {
    if (name == metric.Name) return &metric;
  }
  return nullptr;
}

std::optional<double> MetricNumber(const TMetricValues& values, const TMetricSpec& metric) {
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
