#pragma once
// A response file's frequencies run on the study engine: each frequency is one run, a fresh form
// (as every study run has it) through the file's script, then the sine stream stepped on it
// through the same runner, so that a `record` of the script goes on recording the sine. The
// runs go to the study's ordered worker pool and come back in frequency order.
//
// In a run, before step k the input field gets the text of base + AMPLITUDE sin(2 pi f t_k),
// typed as a user types (EdHeel also gets its Enter); t_k is the time the step reads (EdTime)
// from the sine's start and base the field's value when the sine starts. The text is the
// shortest decimal at the precision the field shows (TypedValueText, as every value the program
// types), and the estimate uses the value the field reads from it: the sine actually typed,
// rounding and all. After the step each output's field is read; e is EdCourse minus the set
// course that the step read.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ordered_pool.h"
#include "response_file.h"
#include "sine_stream.h"
#include "study_file.h"
#include "study_run.h"

struct TFieldSpec;

// The panel as the script leaves it, where the sine starts: from a run of the script alone.
struct TResponseSetup {
  double Base = 0;             // the input field's value
  double StepsPerSecond = 0;   // EdTimeStep's value
  double WavePeriods[3] = {};  // EdPeriodA, EdPeriodB, EdPeriodC
};

// Runs the script alone on a fresh form, without its `record` and `paint` (which change nothing
// the sine sees and would write files).
TResponseSetup ResponseSetup(const TResponseFile& file, const TStudyScript& script);

// Whether the sweep can run from that panel: every frequency below half the step rate, the sine
// within the input field's bounds (clamping would distort it). On an error returns false with
// the file's line and what is wrong.
bool CheckResponseSetup(const TResponseFile& file, const TResponseSetup& setup, TStudyError& error);

inline constexpr std::string_view kStatusUnsettled = "unsettled";

struct TFrequencyResult {
  size_t Index = 0;  // in the file's frequencies, increasing
  double Frequency = 0;
  // "ok", "diverged" (the course at its field's bound during the sine, the estimate given all the
  // same), "unsettled" (not settled after kMaxSettlePeriods) or "fault: FIRST MESSAGE".
  std::string Status;
  int SettlePeriods = 0;
  bool Estimated = false;
  std::vector<TSineEstimate> Outputs;  // when estimated, one per TResponseFile::Measured()
};

// One frequency's run; `index` is also the run's number for "{run}" in file names. Throws
// TFileError when a file the script names cannot be written, and TScriptStopped when `stop` is
// set (from any thread) before the run's end.
TFrequencyResult RunResponseFrequency(const TResponseFile& file, const TStudyScript& script,
                                      const TResponseSetup& setup, size_t index,
                                      const std::atomic<bool>* stop = nullptr);

// The frequencies `first`.. of the file on the pool, handed to `deliver` on the caller's thread in
// frequency order. Returns how many were handed over: all, or a prefix when cancelled. Throws
// what a run throws, after the results before it. With `stopRunsUnderWay` the pool's Cancel
// also stops the frequencies under way before their next step (TScriptStopped, after the
// results before the first one stopped), as RunStudyResults does.
uint64_t RunResponseSweep(const TResponseFile& file, const TStudyScript& script, const TResponseSetup& setup,
                          const TPoolOptions& options, const std::function<void(TFrequencyResult& result)>& deliver,
                          bool stopRunsUnderWay = false);
