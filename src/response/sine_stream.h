#pragma once
// One frequency of a sine stream: the input driven as AMPLITUDE sin(2 pi f t) around its base,
// the loop left to settle, then the first harmonic of the input and of every output estimated
// over whole periods, step by step. What is driven is a TSinePlant: the model's form in a
// response run, plants with a known response in the tests.
//
// Step k is at t_k, the time it reads, measured from the sine's start. Before it the input is
// driven with its sine at t_k (and takes the value it takes: a field's text, say); after it the
// outputs are read. The steps of period n are those with t_k in [n/f, (n+1)/f).
//
// Settling. With a fixed count S the measured steps are those with t_k in [S/f, (S+M)/f).
// Otherwise it is adaptive: after every further period the estimate of that period alone is
// compared with the previous period's, and settling ends when for every output the gain changed
// by less than kSettleTolerance (relatively) and the phase by less than kSettleTolerance radians
// (0.057 degrees). A period of fewer than kMinBlockSteps steps is too short to fit alone: the
// comparison then takes as many whole periods as hold that many steps. A stream that has not
// settled after kMaxSettlePeriods is reported so, not estimated.

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

inline constexpr int kMaxSettlePeriods = 200;
inline constexpr long double kSettleTolerance = 1e-3L;
inline constexpr int kMinBlockSteps = 8;
// A gain below this is no gain: an output that does not move.
inline constexpr long double kZeroGain = 1e-9L;

class TSinePlant {
 public:
  virtual ~TSinePlant() = default;
  // The time the next step reads, in seconds from the sine's start.
  virtual double Time() = 0;
  // Drives the input with `offset` from its base before the next step; returns the input's
  // value as it took it (the value the estimate uses).
  virtual double Drive(double offset) = 0;
  // Runs the step and reads the outputs after it, one per output. False when the plant cannot
  // go on (a fault): the stream stops.
  virtual bool Step(std::span<double> outputs) = 0;
};

struct TSineRequest {
  double Frequency = 0;       // Hz, above 0
  double Amplitude = 0;       // of the input, above 0
  double StepTime = 0;        // the length of a step in seconds (for the comparison's periods)
  int Measure = 6;            // whole periods estimated, from 1
  std::optional<int> Settle;  // periods discarded before them; none: adaptive
  // Per output, the step its values come in (a field's last decimal), 0 or left out for none.
  // An output that swings so little that its rounding alone would move a period's estimate by
  // more than the tolerance is estimated, but adaptive settling does not wait for it.
  std::vector<double> Resolution;
};

enum class TSineStatus {
  Ok,
  Unsettled,    // not settled after kMaxSettlePeriods
  Stopped,      // the plant could not go on
  TimeStill,    // the time the steps read did not advance
  TooFewSteps,  // the measured steps do not fix the first harmonic, or the input took none of its sine
};

struct TSineEstimate {
  double Gain = 0;        // |Y1| / |U1|
  double GainDb = 0;      // 20 log10 gain; -inf for an output that does not move
  double PhaseDeg = 0;    // of Y1 against U1, in (-180, 180]; NaN without a gain
  double Mean = 0;        // of the output over the measured steps
  double Distortion = 0;  // the share of the output's variance outside its first harmonic
};

struct TSineResult {
  TSineStatus Status = TSineStatus::Ok;
  int SettlePeriods = 0;  // discarded: the fixed count, or where adaptive settling ended (or gave up)
  size_t MeasuredSteps = 0;
  std::vector<TSineEstimate> Outputs;  // with status Ok, one per output
};

// The periods that one settling comparison takes at this frequency and step length.
int SettleBlockPeriods(double frequency, double step_time);

// Whether two estimates of the outputs' responses H = Y1 / U1 agree within the tolerance; an
// output whose |H| is below its `floors` entry in both is left out of the comparison.
bool ResponsesAgree(std::span<const std::complex<long double>> before, std::span<const std::complex<long double>> now,
                    std::span<const long double> floors = {});

// The least |H| at which an output's rounding to steps of `resolution` leaves a comparison
// window of `steps` steps within the settling tolerance, for an input of `amplitude`.
long double RoundingFloor(double resolution, double amplitude, double steps);

// The response of `outputs` outputs of the plant at one frequency.
TSineResult RunSine(TSinePlant& plant, const TSineRequest& request, size_t outputs);
