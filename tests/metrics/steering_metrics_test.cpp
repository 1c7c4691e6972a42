// The steering metrics over synthetic sample series whose figures are known in closed form:
// a sine, ramps, step responses, uneven gaps, an empty window, a course at its bounds and
// faults; and the metric table every reader shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "metric_table.h"
#include "steering_metrics.h"

namespace {

// Checks the steering metrics by feeding made-up sample series to a TSteeringMetrics in time order
// and comparing its values with figures worked out by hand. Small builders make the series, a
// table of cases pairs each with settings and expected values, and one test runs the whole table.
// Values are looked up by metric name through MetricTable, so the table's member pointers are
// exercised along with the arithmetic. The other tests drive the accumulator directly for faults
// and restarts, and check the settings, the metric table and its texts.
struct TPoint {
  Extended Time;
  TDS Sample;
  Extended SetCourse;
};
using TSeries = std::vector<TPoint>;

// Heel, vane and servo are the same in each point, so their maxima are known at once. The vane is
// negative on purpose: the expected vane_max of 7 holds only if the maximum is taken over
// magnitudes.
TPoint Point(Extended t, Extended course, Extended setCourse, Extended rudder = 0) {
  TDS s;
  s.Course = course;
  s.RudderRot = rudder;
  s.Heel = 15;
  s.VaneRot = -7;
  s.ServoRot = 2;
  return {t, s, setCourse};
}

// Samples k / 10 s for k = 0..count-1, from a function of the time.
TSeries Every01(int count, const std::function<TPoint(Extended t)>& at) {
  TSeries series;
  // Each time is divided out afresh instead of summed, so rounding does not build up. Sample 10
  // lies at exactly 1 s, which the cases with a window starting or ending at 1 s depend on.
  for (int k = 0; k < count; ++k) series.push_back(at(static_cast<Extended>(k) / 10));
  return series;
}

TMetricValues Measure(const TSeries& series, const TMetricSettings& settings = {}) {
  TSteeringMetrics metrics(settings);
  for (const TPoint& p : series) metrics.AddSample(p.Time, p.Sample, p.SetCourse);
  return metrics.Values();
}

// An unknown name records a failure and still returns the first row, so the caller holds a valid
// reference and the test goes on. The reference points into the table, which must outlive its use.
const TMetricSpec& Metric(const std::string& name) {
  for (const TMetricSpec& m : MetricTable()) {
    if (name == m.Name) return m;
  }
  ADD_FAILURE() << "no metric " << name;
  return MetricTable().front();
}

// A count always yields a value, so only the real metrics can be empty. Reals are narrowed to
// double here, and the tolerances of the cases apply to that double.
std::optional<double> Get(const TMetricValues& v, const std::string& name) {
  const TMetricSpec& m = Metric(name);
  if (m.Kind == TMetricKind::Count) return static_cast<double>(v.*m.Count);
  const std::optional<Extended>& x = v.*m.Real;
  if (!x) return std::nullopt;
  return static_cast<double>(*x);
}

// A tolerance left at 0 asks for exact equality, which suits figures that come out without
// rounding, such as counts and plain maxima.
struct TExpect {
  const char* Metric;
  std::optional<double> Value;  // nullopt: the metric is empty
  double Tolerance = 0;
};

// The series is a function, so it is built only when its case runs. Metrics not listed in Expect
// are not checked.
struct TCase {
  const char* Name;
  std::function<TSeries()> Series;
  TMetricSettings Settings;
  std::vector<TExpect> Expect;
};

constexpr double kPi = 3.14159265358979323846;

// The course and the rudder as sines of period 4 s (40 samples a period) for 12 s plus the
// sample at 12 s: 121 samples, 120 gaps covering three whole periods.
TSeries Sines() {
  // One sample step is 9°, so the peaks fall on samples and the maxima are the full amplitudes 4
  // and 3. Over 120 samples the squared sines add up to 60 and the closing sample adds practically
  // nothing, hence an RMS of amplitude * sqrt(60 / 121).
  return Every01(121, [](Extended t) {
    const Extended phase = 2 * kPi * t / 4;
    return Point(t, 90 + 4 * std::sin(phase), 90, 3 * std::sin(phase));
  });
}

// A set-course step 90 -> 100 at 5 s with a designed answer: 10 % at 5.1 s, 90 % at 5.3 s, a peak
// of 103 (30 % overshoot) at 5.5 s, out of the 2° band at 5.6 s, inside it for good from 5.7 s.
TSeries Step(std::vector<Extended> answer) {
  TSeries series;
  // Fifty samples, 0 to 4.9 s, hold the old set course, so the change is seen inside the series
  // and has a size of 10 to measure against.
  for (int k = 0; k < 50; ++k) series.push_back(Point(static_cast<Extended>(k) / 10, 90, 90));
  for (size_t i = 0; i < answer.size(); ++i) {
    // answer[0] is the course at 5.0 s, in the first sample with the new set course, and answer[i]
    // comes i / 10 s later. Settling time counts from that first sample.
    series.push_back(Point(static_cast<Extended>(50 + i) / 10, answer[i], 100));
  }
  return series;
}

// Sampled from 5.0 to 6.2 s. The course first enters the band at 99 (5.3 s) but leaves it again
// with 103 and 102.5, so settling has to be the last entry, at 101.5: 5.7 - 5.0 = 0.7 s. Rise is
// 5.3 - 5.1 = 0.2 s.
const std::vector<Extended> kGoodAnswer{90, 91, 95, 99, 101, 103, 102.5L, 101.5L, 100.5L, 99, 100.2L, 100, 100};

// The other settings keep their defaults. Both bounds belong to the window: over samples 0.1 s
// apart, 1 to 2 takes in 11 of them.
TMetricSettings Window(Extended from, Extended to) {
  TMetricSettings s;
  s.From = from;
  s.To = to;
  return s;
}

// The window stays at its default, from 0 without an end, so the whole series is measured.
TMetricSettings DeadBand(Extended d) {
  TMetricSettings s;
  s.DeadBand = d;
  return s;
}

const double kNoTolerance = 0;

// Most cases isolate one rule and list just the metrics that show it. Expected values are written
// as formulas where the closed form is not a round number.
std::vector<TCase> Cases() {
  return {
      {"a sine: RMS, mean, maxima, band fraction, reversals, rate",
       Sines,
       {},
       {{"samples", 121},
        {"mean_error", 0, 1e-15},
        {"rms_error", 4 * std::sqrt(60.0 / 121), 1e-15},
        {"max_error", 4, 1e-15},
        // |4 sin(9k°)| <= 2 for 7 of every 20 samples, and at the closing sample.
        {"in_band", 43.0 / 121, 1e-15},
        {"rudder_rms", 3 * std::sqrt(60.0 / 121), 1e-15},
        {"rudder_max", 3, 1e-15},
        // The differences of a sampled sine form a sine of amplitude 2R sin(pi dt / T).
        {"rudder_rate_rms", std::sqrt(2.0) * 3 * std::sin(kPi / 40) / 0.1, 1e-12},
        // Up from 0, then one reversal after each of the three peaks and three troughs.
        {"reversals_per_min", 6 * 60.0 / 12, 1e-12},
        {"heel_max", 15},
        {"vane_max", 7},
        {"servo_max", 2},
        {"diverged", 0},
        {"overshoot_pct", std::nullopt},
        {"settling_time", std::nullopt},
        {"rise_time", std::nullopt},
        {"damping", std::nullopt},
        {"faults", 0}}},
      {"a rudder ramp: no reversal, a constant rate",
       [] { return Every01(101, [](Extended t) { return Point(t, 92, 90, t / 2); }); },
       {},
       {{"reversals_per_min", 0},
        {"rudder_rate_rms", 0.5, 1e-15},
        {"rudder_max", 5},
        {"mean_error", 2},
        {"rms_error", 2},
        {"in_band", 1}}},
      {"uneven gaps of 0.1 and 0.2 s: the rate divides by the real gap",
       [] {
         // The rudder follows t / 2, so its slope is 0.5 over short and long gaps alike. Dividing
         // by a fixed 0.1 s would give 1.0 over the 0.2 s gaps.
         TSeries s;
         Extended t = 0;
         for (int k = 0; k < 40; ++k) {
           s.push_back(Point(t, 90, 90, t / 2));
           t += (k % 2 == 0) ? 0.1L : 0.2L;
         }
         return s;
       },
       {},
       {{"rudder_rate_rms", 0.5, 1e-15}, {"reversals_per_min", 0}}},
      {"a rudder swinging inside the dead band: no reversal",
       [] {
         // The rudder alternates between -0.05 and 0.4, a swing of 0.45, just under the default
         // dead band of 0.5. Adding 0.5 before the cast rounds t * 10 to the sample number; plain
         // truncation could land one lower.
         return Every01(
             100, [](Extended t) { return Point(t, 90, 90, (static_cast<int>(t * 10 + 0.5L) % 2) ? 0.4L : -0.05L); });
       },
       {},
       {{"reversals_per_min", 0}}},
      {"a triangle of +-1 with a dead band of 0.5: a reversal at each turn",
       // 0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5, 0 ... (period 0.8 s) for 8 s. A reversal needs
       // strictly more than 0.5 back from the extreme, so each is found at the zero after an
       // extreme: at 0.4, 0.8, ... 8.0 s, 20 reversals.
       [] {
         // From the extreme 1 at 0.2 s, the 0.5 at 0.3 s is exactly the dead band back and does
         // not count yet; the 0 at 0.4 s does. This pins down the strict comparison.
         const Extended wave[8] = {0, 0.5L, 1, 0.5L, 0, -0.5L, -1, -0.5L};
         return Every01(81, [&](Extended t) { return Point(t, 90, 90, wave[static_cast<int>(t * 10 + 0.5L) % 8]); });
       },
       DeadBand(0.5L),
       {{"reversals_per_min", 20 * 60.0 / 8, 1e-12}}},
      {"the same triangle with no dead band: every extreme turns at once",
       [] {
         const Extended wave[8] = {0, 0.5L, 1, 0.5L, 0, -0.5L, -1, -0.5L};
         // The rate equals that of the case above, 150 per minute, because each of the 20 extremes
         // still has a later sample inside the 8 s to reveal it.
         return Every01(81, [&](Extended t) { return Point(t, 90, 90, wave[static_cast<int>(t * 10 + 0.5L) % 8]); });
       },
       DeadBand(0),
       // Found one sample after each extreme: at 0.3, 0.7, ... 7.9 s.
       {{"reversals_per_min", 20 * 60.0 / 8, 1e-12}}},
      {"a dead band as wide as the swing: no reversal at all",
       [] {
         // From 1 to -1 is exactly 2, which is not more than the dead band, so the equal case must
         // not count.
         const Extended wave[8] = {0, 0.5L, 1, 0.5L, 0, -0.5L, -1, -0.5L};
         return Every01(81, [&](Extended t) { return Point(t, 90, 90, wave[static_cast<int>(t * 10 + 0.5L) % 8]); });
       },
       DeadBand(2),
       {{"reversals_per_min", 0}}},
      {"a step with known overshoot, rise and settling",
       [] { return Step(kGoodAnswer); },
       {},
       {{"overshoot_pct", 30, 1e-12},
        {"rise_time", 0.2, 1e-15},
        {"settling_time", 0.7, 1e-15},
        {"damping", -std::log(0.3) / std::sqrt(kPi * kPi + std::log(0.3) * std::log(0.3)), 1e-15}}},
      {"the last change counts: a second step 100 -> 95 restarts the response",
       [] {
         TSeries s = Step(kGoodAnswer);  // up to 6.2 s
         // Holds 100 from 6.3 to 9.9 s, so the second step starts from a steady course.
         for (int k = 63; k < 100; ++k) s.push_back(Point(static_cast<Extended>(k) / 10, 100, 100));
         // The step goes down, so every direction is mirrored: overshoot lies below 95, and 94
         // gives 1 / 5 = 20 %. The 97 at 10.1 s is exactly 2 away and already counts as inside.
         const Extended answer[] = {99.5L, 97, 95.4L, 94, 94.5L, 95, 95};  // from 10.0 s
         for (int i = 0; i < 7; ++i) s.push_back(Point(static_cast<Extended>(100 + i) / 10, answer[i], 95));
         return s;
       },
       {},
       // 1 below 95 on a step of -5; 10 % (99.5) at 10.0 s, 90 % (95.5 or below) at 10.2 s;
       // inside 95 +- 2 from 10.1 s on.
       {{"overshoot_pct", 20, 1e-12},
        {"rise_time", 0.2, 1e-15},
        {"settling_time", 0.1, 1e-15},
        {"damping", -std::log(0.2) / std::sqrt(kPi * kPi + std::log(0.2) * std::log(0.2)), 1e-15}}},
      {"settling is empty when the last sample is outside the band",
       [] {
         std::vector<Extended> answer = kGoodAnswer;
         // This lands at 6.3 s with an error of 2.5. The overshoot stays at 30 % because the peak
         // of 103 came earlier.
         answer.push_back(102.5L);
         return Step(answer);
       },
       {},
       {{"settling_time", std::nullopt}, {"overshoot_pct", 30, 1e-12}}},
      {"rise is empty when 90 % is never reached; no overshoot: damping empty",
       [] {
         // 90 % of the step is 99, and the course stops at 98.9. It settles at 98 (5.3 s), exactly
         // on the band's edge. With an overshoot of 0 the damping formula would need the logarithm
         // of 0, so damping is empty.
         return Step({90, 92, 95, 98, 98.9L, 98.9L});
       },
       {},
       {{"rise_time", std::nullopt}, {"overshoot_pct", 0}, {"damping", std::nullopt}, {"settling_time", 0.3, 1e-15}}},
      {"90 % reached by the first sample of the new set course: rise 0",
       [] {
         // 99.5 is past both the 10 % and the 90 % mark and within the band, so both crossings and
         // the settling fall on the same sample.
         return Step({99.5L, 100, 100});
       },
       {},
       {{"rise_time", 0}, {"settling_time", 0}}},
      {"a change before the window is no step of the window",
       [] { return Step(kGoodAnswer); },
       Window(5.2L, 100),
       {{"overshoot_pct", std::nullopt}, {"samples", 11}}},
      {"an empty window",
       Sines,
       Window(100, 200),
       {{"samples", 0},
        {"mean_error", std::nullopt},
        {"rms_error", std::nullopt},
        {"max_error", std::nullopt},
        {"in_band", std::nullopt},
        {"heel_max", std::nullopt},
        {"rudder_rms", std::nullopt},
        {"rudder_rate_rms", std::nullopt},
        {"reversals_per_min", std::nullopt},
        {"overshoot_pct", std::nullopt},
        {"diverged", 0},
        {"faults", 0}}},
      {"the window's bounds are included", Sines, Window(1, 2), {{"samples", 11}, {"reversals_per_min", 0}}},
      {"one sample: zero duration, no rate",
       Sines,
       Window(1, 1),
       {{"samples", 1},
        {"reversals_per_min", std::nullopt},
        {"rudder_rate_rms", std::nullopt},
        {"rms_error", 4, 1e-15}}},
      {"a course at the upper bound has diverged",
       [] {
         // Touching the bound is enough, and the return to 170 does not clear the flag.
         return TSeries{Point(0, 90, 90), Point(0.1L, 180, 90), Point(0.2L, 170, 90)};
       },
       {},
       {{"diverged", 1}, {"max_error", 90}}},
      {"a course at the lower bound has diverged", [] { return TSeries{Point(0, 1, 90)}; }, {}, {{"diverged", 1}}},
      {"a course just inside the bounds has not",
       [] {
         return TSeries{Point(0, 179.999L, 90), Point(0.1L, 1.001L, 90)};
       },
       {},
       {{"diverged", 0}}},
      {"a divergence outside the window does not count",
       [] {
         // The first sample is at the bound but earlier than 0.5 s, so it adds neither to the
         // sample count nor to the divergence.
         return TSeries{Point(0, 180, 90), Point(1, 90, 90)};
       },
       Window(0.5L, 10),
       {{"diverged", 0}, {"samples", 1}}},
  };
}

TEST(SteeringMetrics, SyntheticSeries) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const TMetricValues values = Measure(c.Series(), c.Settings);
    for (const TExpect& e : c.Expect) {
      SCOPED_TRACE(e.Metric);
      const std::optional<double> got = Get(values, e.Metric);
      if (!e.Value) {
        // The streamed message is evaluated only when the check fails, that is when got holds a
        // value, so the dereference never meets an empty optional.
        EXPECT_FALSE(got.has_value()) << *got;
        continue;
      }
      // A missing value ends the whole test here, later cases included, because the comparisons
      // below dereference it.
      ASSERT_TRUE(got.has_value());
      if (e.Tolerance == kNoTolerance) {
        EXPECT_EQ(*got, *e.Value);
      } else {
        EXPECT_NEAR(*got, *e.Value, e.Tolerance);
      }
    }
  }
}

// Faults are filtered by their own time and need no samples. Both ends of the window count, which
// leaves 10, 15.5 and 20.
TEST(SteeringMetrics, CountsFaultsInsideTheWindow) {
  TSteeringMetrics metrics(Window(10, 20));
  metrics.AddFault(5);   // before the window
  metrics.AddFault(10);  // at its start
  metrics.AddFault(15.5L);
  metrics.AddFault(20);     // at its end
  metrics.AddFault(20.1L);  // after it
  EXPECT_EQ(metrics.Values().Faults, 3u);
}

TEST(SteeringMetrics, RestartForgetsAndKeepsOrReplacesTheSettings) {
  TSteeringMetrics metrics(Window(0, 1));
  for (const TPoint& p : Sines()) metrics.AddSample(p.Time, p.Sample, p.SetCourse);
  metrics.AddFault(0.5L);
  EXPECT_EQ(metrics.Values().Samples, 11u);
  metrics.Restart();  // the time reset: same window
  EXPECT_EQ(metrics.Values().Samples, 0u);
  EXPECT_EQ(metrics.Values().Faults, 0u);
  EXPECT_EQ(metrics.Settings().To, 1);
  // Time starts again from 0 here, which follows the restart; the same 11 samples from 0 to 1 s
  // show that the old window still applies.
  for (const TPoint& p : Sines()) metrics.AddSample(p.Time, p.Sample, p.SetCourse);
  EXPECT_EQ(metrics.Values().Samples, 11u);
  metrics.Restart(TMetricSettings{});
  EXPECT_TRUE(std::isinf(metrics.Settings().To));
}

TEST(SteeringMetrics, BandBoundaryIsInside) {
  // |e| <= band counts, for the in_band fraction and for settling alike.
  TMetricSettings settings;
  settings.Band = 2;
  const TMetricValues v = Measure({Point(0, 92, 90), Point(0.1L, 88, 90), Point(0.2L, 92.0001L, 90)}, settings);
  // The errors are 2, -2 and 2.0001, so two of three samples are inside. The tolerance is far
  // below the spacing of doubles near 0.67, so in effect the same double is required.
  EXPECT_NEAR(static_cast<double>(*v.InBand), 2.0 / 3, 1e-18);
}

TEST(SteeringMetrics, DefaultsComeFromTheCourseField) {
  const TMetricSettings s;
  EXPECT_EQ(s.From, 0);
  EXPECT_TRUE(std::isinf(s.To));
  EXPECT_EQ(s.Band, 2);
  EXPECT_EQ(s.DeadBand, 0.5L);
  EXPECT_EQ(s.CourseMin, 1);
  EXPECT_EQ(s.CourseMax, 180);
  // An empty string means the settings are accepted; any other text is a refusal.
  EXPECT_EQ(CheckMetricSettings(s), "");
}

TEST(SteeringMetrics, CheckSettingsRefusesNonsense) {
  TMetricSettings s;
  s.From = 5;
  s.To = 4;
  EXPECT_NE(CheckMetricSettings(s), "");
  // Resetting before each attempt leaves a single wrong setting at a time, so a refusal can come
  // only from that one.
  s = {};
  s.Band = -1;
  EXPECT_NE(CheckMetricSettings(s), "");
  s = {};
  // NaN compares false with everything, so a check for negative values alone would let it pass.
  s.DeadBand = std::nanl("");
  EXPECT_NE(CheckMetricSettings(s), "");
  s = {};
  s.From = s.To = 3;  // a window of one instant is allowed
  EXPECT_EQ(CheckMetricSettings(s), "");
}

TEST(MetricTable, NamesAndOrder) {
  std::string names;
  for (const TMetricSpec& m : MetricTable()) names += std::string(m.Name) + " ";
  // The comparison covers order as well as spelling, so adding, renaming or moving a metric means
  // changing this text and the printout test below.
  EXPECT_EQ(names,
            "samples mean_error rms_error max_error in_band heel_max vane_max servo_max rudder_max "
            "rudder_rms rudder_rate_rms reversals_per_min overshoot_pct settling_time rise_time damping "
            "diverged faults ");
  for (const TMetricSpec& m : MetricTable()) {
    SCOPED_TRACE(m.Name);
    // Exactly one member pointer is set, the one that Kind names. Get picks the pointer by Kind
    // and dereferences it without a null check.
    EXPECT_EQ(m.Kind == TMetricKind::Count, m.Count != nullptr);
    EXPECT_EQ(m.Kind == TMetricKind::Real, m.Real != nullptr);
  }
}

TEST(MetricTable, TextsOfValues) {
  TMetricValues v;
  v.Samples = 1234;
  v.MeanError = 0.1L;     // the double nearest: "0.1", not 21 digits
  v.RmsError = 1.0L / 3;  // 17 digits
  v.MaxError = 1e-5L;     // the shorter exponent form
  v.InBand = 1;
  v.HeelMax = -0.0L;
  v.Diverged = 1;
  EXPECT_EQ(MetricText(v, Metric("samples")), "1234");
  EXPECT_EQ(MetricText(v, Metric("mean_error")), "0.1");
  EXPECT_EQ(MetricText(v, Metric("rms_error")), "0.3333333333333333");
  EXPECT_EQ(MetricText(v, Metric("max_error")), "1e-05");
  EXPECT_EQ(MetricText(v, Metric("in_band")), "1");
  EXPECT_EQ(MetricText(v, Metric("heel_max")), "-0");
  // Damping was never set, and an empty real metric becomes empty text, unlike the unset count
  // below, which prints 0.
  EXPECT_EQ(MetricText(v, Metric("damping")), "");
  EXPECT_EQ(MetricText(v, Metric("diverged")), "1");
  EXPECT_EQ(MetricText(v, Metric("faults")), "0");
}

// Each metric keeps its line even when it has no value, so the printout has the same lines in the
// same order for any window.
TEST(MetricTable, PrintoutOfAnEmptyWindow) {
  EXPECT_EQ(MetricsPrintout(TMetricValues{}),
            "samples=0\nmean_error=\nrms_error=\nmax_error=\nin_band=\nheel_max=\nvane_max=\nservo_max=\n"
            "rudder_max=\nrudder_rms=\nrudder_rate_rms=\nreversals_per_min=\novershoot_pct=\nsettling_time=\n"
            "rise_time=\ndamping=\ndiverged=0\nfaults=0\n");
}

}  // namespace
