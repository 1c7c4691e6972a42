#pragma once
// The stability boundary of one parameter: k-section between LO and HI for where the answer
// "stable" changes. Each round probes P points evenly inside the current bracket (each moved to
// the shortest decimal within a quarter of their spacing, so that they read well), in one batch,
// and keeps the first pair of neighbours, counted from the LO side, whose answers differ; it
// stops once the bracket is no wider than TOL times its larger end's magnitude, or when no double
// lies inside it. P is the study file's (its `probes`), never the number of workers, so that the
// probes and the report are the same however many workers run them. Pure: the runs are the
// caller's, behind a callback, and the probes depend on P alone, not on the order the runs
// finish in.
//
// An answer that changes more than once along the probes, taken in order of value (stable,
// unstable, stable again), leaves no clean boundary: the result says so and lists every change.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "steering_metrics.h"
#include "study_file.h"

struct TSearchProbe {
  double Value;
  bool Stable;
  int Round;  // 0 for the two ends
};

// Two neighbouring probes, in order of value, whose answers differ.
struct TSearchChange {
  double Below = 0, Above = 0;  // Below < Above
  bool StableBelow = false;
  double Middle = 0;  // the shortest decimal in the middle half between them
};

struct TSearchResult {
  std::vector<TSearchProbe> Probes;  // in the order they were asked for
  bool StableAtLo = false, StableAtHi = false;
  bool SameAtBothEnds = false;              // then there is no boundary and the fields below are unset
  double StableSide = 0, UnstableSide = 0;  // the final bracket: its stable and its unstable end
  double Boundary = 0;                      // the shortest decimal in the middle half of the final bracket
  std::optional<double> Margin;             // Boundary / the field's initial value; empty for 0
  int Rounds = 0;                           // rounds after the ends
  // Every change of the answer along all probes in order of value. One when the answers are
  // monotone (the final bracket's); more when they are not, and then Boundary is only the
  // first change seen from the LO side, no clean boundary.
  std::vector<TSearchChange> Changes;
  bool Monotone() const { return Changes.size() <= 1; }
};

// The end of a run's metric window over which it must stay in the band to count as stable: its
// last tenth.
inline constexpr Extended kStableEndFraction = Extended(1) / 10;

// Whether a finished run counts as stable: no fault anywhere in the run, not diverged, and
// within the band over the end of its window (every sample of the window's last tenth).
bool IsStableRun(bool faulted, const TSteeringMetrics& metrics);

// Answers "stable?" for each value of a batch, in order.
using TStabilityProbe = std::function<std::vector<bool>(const std::vector<double>& values)>;

// The value a run uses for a point (for a field, the one its typed text reads as: TypedValue).
// Every probe, the ends included, is such a value, so the bracket holds the values the runs
// used and the search ends when no typed value lies inside it.
using TProbeValue = std::function<double(double point)>;

// lo < hi, 0 < tolerance < 1, probesPerRound >= 1 (less counts as 1). `initial` is the value the
// margin is taken against; `typed` empty takes every point as it is. Throws
// std::runtime_error when the callback answers a batch with the wrong number of answers.
TSearchResult SearchStabilityBoundary(double lo, double hi, double tolerance, int probesPerRound, double initial,
                                      const TStabilityProbe& probe, const TProbeValue& typed = {});

// The search of a study file, with its probes per round, its field's initial value taken from
// the panel table, each probe typed into the field as TypedValueText writes it.
TSearchResult SearchStabilityBoundary(const TSearch& search, const TStabilityProbe& probe);

// The most probes the search of a study file can run (its ends and every round it may take):
// "{run}" in its files' names is a probe's number below it.
uint64_t MaxSearchProbes(const TSearch& search);

// What a front end prints: one line per probe ("EdTcTrnChange=2.5 unstable (round 1)"), then
// the boundary with its bracket and the margin, or that both ends answered alike, or that the
// answers are not monotone, with every change.
std::string SearchReport(const TSearch& search, const TSearchResult& result);
