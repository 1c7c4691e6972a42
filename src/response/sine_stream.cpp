/*
 * Drives a plant with a sine one step at a time, waits until its response repeats, then measures
 * gain, phase, mean and distortion over whole periods. RunSine fits consecutive blocks of periods,
 * sized by SettleBlockPeriods, and ResponsesAgree compares each with the one before; agreement
 * opens the measuring window where the last block ended. A settle count in the request skips the
 * comparison. Series 0 of the sums is the input and series j + 1 is output j.
 */
#include "sine_stream.h"

#include <cmath>
#include <numbers>

#include "harmonic_fit.h"

namespace {

constexpr long double kDegreesPerRadian = 180 / std::numbers::pi_v<long double>;

// Each output's H = Y1 / U1 over a window; nullopt when a fit is not possible there.
std::optional<std::vector<std::complex<long double>>> Responses(const THarmonicSums& sums, size_t outputs) {
  const THarmonic input = sums.Fit(0);
  if (!input.Ok || !(std::abs(input.Phasor) > 0)) return std::nullopt;
  std::vector<std::complex<long double>> h(outputs);
  for (size_t j = 0; j < outputs; ++j) {
    const THarmonic output = sums.Fit(j + 1);
    if (!output.Ok) return std::nullopt;
    h[j] = output.Phasor / input.Phasor;
  }
  return h;
}

TSineEstimate Estimate(const THarmonic& input, const THarmonic& output) {
  TSineEstimate e;
  const std::complex<long double> h = output.Phasor / input.Phasor;
  const long double gain = std::abs(h);
  e.Mean = static_cast<double>(output.Mean);
  e.Distortion = static_cast<double>(output.Distortion);
  // Zero has no logarithm and no angle; the negated test sends a NaN gain here too.
  if (!(gain > kZeroGain)) {
    e.Gain = 0;
    e.GainDb = -INFINITY;
    e.PhaseDeg = NAN;
    return e;
  }
  e.Gain = static_cast<double>(gain);
  e.GainDb = static_cast<double>(20 * std::log10(gain));
  long double phase = std::arg(h) * kDegreesPerRadian;
  if (phase <= -180) phase += 360;
  e.PhaseDeg = static_cast<double>(phase);
  return e;
}

}  // namespace

int SettleBlockPeriods(double frequency, double step_time) {
  const long double steps_per_period = 1 / (static_cast<long double>(frequency) * step_time);
  // (A hair below, so that 8.0 steps computed as 7.999... still count as eight.)
  if (!(steps_per_period < kMinBlockSteps - 1e-9L)) return 1;
  // With a minimum of eight steps, three steps a period give ceil(8 / 3) = 3 periods, nine steps.
  return static_cast<int>(std::ceil(kMinBlockSteps / steps_per_period));
}

bool ResponsesAgree(std::span<const std::complex<long double>> before, std::span<const std::complex<long double>> now,
                    std::span<const long double> floors) {
  if (before.size() != now.size()) return false;
  for (size_t j = 0; j < now.size(); ++j) {
    const long double g0 = std::abs(before[j]), g1 = std::abs(now[j]);
    if (!(g0 > kZeroGain) && !(g1 > kZeroGain)) continue;  // an output that does not move
    if (j < floors.size() && g0 < floors[j] && g1 < floors[j]) continue;  // within its rounding
    if (!(g0 > kZeroGain) || !(g1 > kZeroGain)) return false;
    if (!(std::fabs(g1 / g0 - 1) < kSettleTolerance)) return false;
    // The angle of the ratio avoids the wrap: 179 and -179 degrees differ by 2, not 358. The
    // tolerance is read in radians here.
    if (!(std::fabs(std::arg(now[j] / before[j])) < kSettleTolerance)) return false;
  }
  return true;
}

long double RoundingFloor(double resolution, double amplitude, double steps) {
  if (!(resolution > 0) || !(amplitude > 0) || !(steps > 0)) return 0;
  // Rounding to steps of q adds an error of about q / sqrt(12) to each sample, which moves a
  // fitted amplitude by about that times sqrt(2 / steps); three times that is what it may move
  // two windows' estimates apart, against the tolerance.
  const long double error = resolution / std::sqrt(12.0L) * std::sqrt(2 / static_cast<long double>(steps));
  // Dividing by the amplitude makes it a gain: below the result, rounding alone could move a gain
  // by more than the tolerance. Steps of 0.1 over 8 samples give an error of 0.0289 * 0.5 =
  // 0.0144.
  return 3 * error / kSettleTolerance / amplitude;
}

TSineResult RunSine(TSinePlant& plant, const TSineRequest& request, size_t outputs) {
  const long double f = request.Frequency;
  const int block = SettleBlockPeriods(request.Frequency, request.StepTime);
  std::vector<long double> floors(outputs, 0);
  for (size_t j = 0; j < outputs && j < request.Resolution.size(); ++j) {
    floors[j] = RoundingFloor(request.Resolution[j], request.Amplitude, block / (request.Frequency * request.StepTime));
  }
  const int measure = std::max(request.Measure, 1);
  TSineResult result;

  bool settled = request.Settle.has_value();
  int settle = settled ? std::max(*request.Settle, 0) : 0;
  // The comparison's window while settling: periods n*block .. (n+1)*block.
  int n = 0;
  auto block_sums = [&](int k) {
    return THarmonicSums(f, static_cast<long double>(k) * block / f, block, outputs + 1);
  };
  THarmonicSums window = block_sums(0);
  // Empty until one block is fitted, and again after a failed fit, so settling takes at least two
  // good blocks in a row.
  std::optional<std::vector<std::complex<long double>>> previous;
  // Captures settle by reference, so calling it again after settling gives the window at its new
  // start.
  auto measurement = [&] { return THarmonicSums(f, settle / f, measure, outputs + 1); };
  THarmonicSums measured = measurement();

  std::vector<double> values(outputs + 1);
  long double last_t = -INFINITY;
  while (true) {
    const long double t = plant.Time();
    if (!(t > last_t)) {
      // A time that does not advance would never reach the window's end.
      result.Status = TSineStatus::TimeStill;
      return result;
    }
    last_t = t;
    // Closed before the step is driven, so a sample at the very end belongs to the next window. A
    // loop rather than a single test, since one time step may pass more than one end.
    while (!settled && t >= (n + 1) * static_cast<long double>(block) / f) {
      std::optional<std::vector<std::complex<long double>>> now = Responses(window, outputs);
      const int done = (n + 1) * block;
      if (previous && now && ResponsesAgree(*previous, *now, floors)) {
        settled = true;
        settle = done;
        measured = measurement();
        break;
      }
      if (done >= kMaxSettlePeriods) {
        result.Status = TSineStatus::Unsettled;
        result.SettlePeriods = done;
        return result;
      }
      previous = std::move(now);
      window = block_sums(++n);
    }
    // At 0.1 Hz with settle 2 and measure 3 the window is 20 s to 50 s, its end excluded.
    if (settled && t >= (settle + measure) / f) break;

    values[0] = plant.Drive(static_cast<double>(request.Amplitude * SineAt(f, t)));
    if (!plant.Step(std::span<double>(values).subspan(1))) {
      result.Status = TSineStatus::Stopped;
      return result;
    }
    if (!settled) {
      window.Add(t, values);
    } else if (t >= settle / f) {
      measured.Add(t, values);
    }
  }

  result.SettlePeriods = settle;
  result.MeasuredSteps = measured.Samples();
  const THarmonic input = measured.Fit(0);
  // Estimate divides by the input's phasor, so a failed or zero input fit ends here without
  // outputs.
  if (!input.Ok || !(std::abs(input.Phasor) > 0)) {
    result.Status = TSineStatus::TooFewSteps;
    return result;
  }
  for (size_t j = 0; j < outputs; ++j) result.Outputs.push_back(Estimate(input, measured.Fit(j + 1)));
  return result;
}
