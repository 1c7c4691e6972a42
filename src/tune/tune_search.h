#pragma once
// A tune's search: one optimiser per combination of choices, all side by side, every generation
// of all of them one batch of study runs on the study's worker pool (each point once per seed,
// a fresh form each, as a study runs its runs). The points of a continuous field are typed as
// every value the program types (TypedValueText: the shortest decimal at the precision the
// field shows); the point evaluated is that text.
//
// Deterministic: the points, their numbers and their results depend on the file alone, never on
// the number of workers or the order the runs finish in. A resumed tune is handed the points a
// stopped one evaluated: the search runs again from the start, takes their results instead of
// running them, and goes on to the same end as an uninterrupted tune.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ordered_pool.h"
#include "study_file.h"
#include "study_run.h"
#include "tune_file.h"
#include "tune_point.h"

// The study axes a tune's runs apply, in order: one per tune line (a continuous field as a
// range or log axis between its bounds), then the seed when the file has a seeds line or
// `withSeed` asks for it.
std::vector<TAxis> TuneAxes(const TTuneFile& tune, bool withSeed = false);

// The texts of the choices of combination k (the last choice fastest), one per choice line.
std::vector<std::string> CombinationTexts(const TTuneFile& tune, uint64_t combination);

// The text typed for the value at fraction u (0..1) of a continuous field's range, linearly or
// on the logarithm between its bounds, at the field's precision.
std::string TunedValueText(const TTuneParameter& parameter, double u);

struct TTuneProgress {
  uint64_t Generation = 0;   // the generation under way, from 0
  uint64_t Evaluations = 0;  // done so far, the resumed ones included
  uint64_t Budgeted = 0;     // the most the search evaluates
};

struct TTuneHooks {
  // Every point in evaluation order, once its runs are done (`fresh`) or taken from the points
  // of a stopped tune (not fresh).
  std::function<void(const TTunePoint& point, bool fresh)> Evaluated;
  // Now and then, on the caller's thread.
  std::function<void(const TTuneProgress& progress)> Progress;
};

struct TTuneOutcome {
  std::vector<TTunePoint> Points;  // in evaluation order
  bool Interrupted = false;        // cancelled: Points is a complete prefix
  uint64_t Runs = 0;               // the runs made in this call
};

// The points of a stopped tune are not the ones this file evaluates.
class TTuneMismatch : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs the search. `resumed` are the points a stopped tune evaluated (a prefix, in order), whose
// values must be the ones this search asks for: throws TTuneMismatch naming the first that is
// not. Throws what a run throws (TFileError). `pool.Progress` is not used: hooks.Progress is.
struct TTuneRunOptions {
  // Replaces the algorithm a single objective is searched with, for measuring the choice.
  std::optional<TOptimiserKind> Algorithm;
  // The pool's Cancel also stops the runs under way before their next step (the window's
  // Cancel), not only the runs not started: the points delivered stay a complete prefix.
  bool StopRunsUnderWay = false;
};
TTuneOutcome RunTune(const TTuneFile& tune, const TStudyScript& script, const TPoolOptions& pool,
                     std::span<const TTunePoint> resumed, const TTuneHooks& hooks, const TTuneRunOptions& options = {});

// The runs a tune may make, numbered from 0 for "{run}" in its script's file names: each point
// on each seed, then the re-check's 8.
uint64_t TuneRunCount(const TTuneFile& tune);

// The seeds the best point is checked on afterwards: 8 seeds the tune did not run, the ones
// after its last (before its first when those run out).
std::vector<uint32_t> RecheckSeeds(const TTuneFile& tune);

// Runs `values` (one per tune line) once on each seed, on the pool, and folds and judges the
// runs as a point of the tune. Runs are numbered from `firstRun` for "{run}". Returns false when
// cancelled.
bool EvaluateOnSeeds(const TTuneFile& tune, const TStudyScript& script, const TPoolOptions& pool,
                     const std::vector<std::string>& values, std::span<const uint32_t> seeds, uint64_t firstRun,
                     TTunePoint& point);

// The optimiser of each combination (its kind, population, seed), as RunTune builds them.
TOptimiserSettings TuneOptimiserSettings(const TTuneFile& tune, uint64_t combination);
