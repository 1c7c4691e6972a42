#pragma once
// The optimiser on plain numbers: pagmo2's algorithms driven one generation at a time, as
// "ask for a generation's points, tell their fitness", so that the caller evaluates each whole
// generation as one batch (on the study's worker pool) and nothing here starts a thread.
//
// The search space is the unit cube [0, 1]^D; every fitness is minimised (a caller maximising
// negates). Generation 0 is a Latin hypercube drawn from the seed with the program's own
// generator; each later generation is the algorithm's. An algorithm asks for the points of a
// generation inside its evolve step; to have them before any is evaluated, the step is first
// taken on a copy of the algorithm and its population, which records the points asked for and
// answers with stand-ins, and then taken for real with the batch's answers. That needs an
// algorithm whose points of one generation do not depend on the fitness of that generation
// (true of CMA-ES, NSGA-II, the generational PSO and ACO): Tell checks it, and throws
// std::logic_error when the real step asks for a point the copy did not.
//
// Deterministic: the same settings and the same fitness give the same points on every run,
// whatever the threads the caller evaluates them on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

enum class TOptimiserKind {
  CmaEs,   // one objective: covariance matrix adaptation (pagmo::cmaes, its state kept between steps)
  PsoGen,  // one objective: particle swarm, generational (pagmo::pso_gen)
  Gaco,    // one objective: extended ant colony (pagmo::gaco)
  Nsga2,   // two objectives: NSGA-II (pagmo::nsga2); its population a multiple of 4
};

struct TOptimiserSettings {
  TOptimiserKind Kind = TOptimiserKind::CmaEs;
  size_t Dimensions = 1;  // at least 1
  size_t Objectives = 1;  // 1, or 2 for NSGA-II
  size_t Population = 8;  // points per generation; at least 5 (NSGA-II: a multiple of 4, at least 8)
  uint32_t Seed = 0;
};

using TPoint = std::vector<double>;    // in [0, 1]^D
using TFitness = std::vector<double>;  // one value per objective, to be minimised

class TOptimiser {
 public:
  // Throws std::invalid_argument for settings the algorithm does not take.
  explicit TOptimiser(const TOptimiserSettings& settings);
  ~TOptimiser();
  TOptimiser(TOptimiser&&) noexcept;
  TOptimiser& operator=(TOptimiser&&) noexcept;

  // The points of the next generation (at most Population, none twice); empty when the
  // algorithm has stopped by itself. Asking again before Tell gives the same points.
  const std::vector<TPoint>& Ask();
  // The fitness of the points Ask gave, in that order. Throws std::invalid_argument for a
  // wrong count or size, std::logic_error when the algorithm asks for another point.
  void Tell(std::span<const TFitness> fitness);
  // Generations told so far (0 before the first Tell).
  uint64_t Generation() const;
  const TOptimiserSettings& Settings() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// One point of a batch: which optimiser asked for it, and the point.
struct TBatchPoint {
  size_t Search = 0;
  const TPoint* Point = nullptr;
};

// Evaluates a whole batch: one fitness per point, in order; an empty fitness for a point it
// does not evaluate (its search's budget is spent), which ends that search. Returns false to
// stop every search (cancelled): nothing of that batch is told.
using TBatchEvaluate = std::function<bool(std::span<const TBatchPoint> batch, std::vector<TFitness>& fitness)>;

// Runs several optimisers side by side, at most `generations` generations each (generation 0
// included), every generation of all of them one batch, in search order. A search that stops
// by itself, or one of whose points was not evaluated, drops out. Returns false when the
// evaluation stopped it.
bool OptimiseSideBySide(std::span<TOptimiser> searches, uint64_t generations, const TBatchEvaluate& evaluate);
