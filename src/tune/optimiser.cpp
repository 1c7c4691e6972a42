#include "optimiser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/algorithms/gaco.hpp>
#include <pagmo/algorithms/nsga2.hpp>
#include <pagmo/algorithms/pso_gen.hpp>
#include <pagmo/bfe.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>

#include "study_random.h"

namespace {

// A point as its bits: the key the answers are found by (doubles compared as bits, so that a
// NaN an algorithm might produce still finds its answer).
using TKey = std::vector<uint64_t>;

TKey KeyOf(const double* x, size_t n) {
  TKey key(n);
  for (size_t i = 0; i < n; ++i) key[i] = std::bit_cast<uint64_t>(x[i]);
  return key;
}

// What the algorithm's fitness calls read: during the trial step, every point not answered yet
// is recorded (once, in the order asked) and given a stand-in; during the real step every point
// must have its answer.
struct TAnswerBook {
  size_t Objectives = 1;
  bool Trial = false;
  std::vector<TPoint> Asked;
  std::map<TKey, TFitness> Answers;
  bool Strayed = false;  // the real step asked for a point without an answer

  TFitness Answer(const double* x, size_t n) {
    TKey key = KeyOf(x, n);
    if (const auto found = Answers.find(key); found != Answers.end()) return found->second;
    if (Trial) {
      Asked.emplace_back(x, x + n);
      Answers.emplace(std::move(key), TFitness(Objectives, 0.0));
    } else {
      Strayed = true;
    }
    return TFitness(Objectives, 0.0);
  }
};

// The problem the algorithms see: the unit cube, answered from the book.
struct TBookProblem {
  TAnswerBook* Book = nullptr;
  size_t Dimensions = 1;

  pagmo::vector_double fitness(const pagmo::vector_double& x) const { return Book->Answer(x.data(), x.size()); }
  std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
    return {pagmo::vector_double(Dimensions, 0.0), pagmo::vector_double(Dimensions, 1.0)};
  }
  pagmo::vector_double::size_type get_nobj() const { return Book->Objectives; }
};

// The batch evaluator of the algorithms that take one: the whole generation from the book.
struct TBookBatch {
  TAnswerBook* Book = nullptr;

  pagmo::vector_double operator()(const pagmo::problem& problem, const pagmo::vector_double& points) const {
    const size_t n = problem.get_nx();
    pagmo::vector_double fitness;
    for (size_t at = 0; at + n <= points.size(); at += n) {
      const TFitness f = Book->Answer(points.data() + at, n);
      fitness.insert(fitness.end(), f.begin(), f.end());
    }
    return fitness;
  }
};

pagmo::algorithm MakeAlgorithm(const TOptimiserSettings& s, TAnswerBook* book) {
  switch (s.Kind) {
    case TOptimiserKind::CmaEs: {
      // One generation per step with the adapted state kept (memory), starting at the best point
      // of generation 0 with a step of a tenth of the cube (measured on the model against 0.15,
      // 0.2 and 0.3: fewer evaluations to a grid's best); the bounds enforced, so that no point
      // is asked outside the cube. No stop on a flat fitness (a generation of equally infeasible
      // points is no convergence); a stop once the steps are far below any field's precision.
      pagmo::cmaes cmaes(1u, -1, -1, -1, -1, 0.1, 0.0, 1e-10, true, true, s.Seed);
      return pagmo::algorithm(cmaes);
    }
    case TOptimiserKind::PsoGen: {
      pagmo::pso_gen pso(1u, 0.7298, 2.05, 2.05, 0.5, 5u, 2u, 4u, true, s.Seed);
      pso.set_bfe(pagmo::bfe(TBookBatch{book}));
      return pagmo::algorithm(pso);
    }
    case TOptimiserKind::Gaco: {
      const auto kernel = static_cast<unsigned>(s.Population);
      pagmo::gaco gaco(1u, kernel, 1.0, 0., 0.01, 1u, 7u, 100000u, 100000u, 0., true, s.Seed);
      gaco.set_bfe(pagmo::bfe(TBookBatch{book}));
      return pagmo::algorithm(gaco);
    }
    case TOptimiserKind::Nsga2: {
      pagmo::nsga2 nsga2(1u, 0.95, 10., 0.01, 50., s.Seed);
      nsga2.set_bfe(pagmo::bfe(TBookBatch{book}));
      return pagmo::algorithm(nsga2);
    }
  }
  throw std::invalid_argument("unknown optimiser");
}

void CheckSettings(const TOptimiserSettings& s) {
  if (s.Dimensions < 1) throw std::invalid_argument("the optimiser needs at least one dimension");
  if (s.Population < 5) throw std::invalid_argument("the optimiser needs at least 5 points a generation");
  const bool many = s.Kind == TOptimiserKind::Nsga2;
  if (many ? s.Objectives != 2 : s.Objectives != 1) {
    throw std::invalid_argument("the optimiser takes " + std::string(many ? "two objectives" : "one objective"));
  }
  if (many && (s.Population < 8 || s.Population % 4 != 0)) {
    throw std::invalid_argument("NSGA-II needs a population of a multiple of 4, at least 8");
  }
}

// Generation 0: a Latin hypercube, each dimension cut into P strata with one point in each,
// the strata shuffled per dimension, each point drawn at random inside its stratum.
std::vector<TPoint> LatinHypercube(size_t points, size_t dimensions, uint32_t seed) {
  TStudyRandom random(TStudyRandom::Mix(0x74756E65ull ^ seed));  // "tune"
  std::vector<TPoint> cube(points, TPoint(dimensions));
  std::vector<size_t> strata(points);
  for (size_t d = 0; d < dimensions; ++d) {
    std::iota(strata.begin(), strata.end(), size_t{0});
    for (size_t i = points; i > 1; --i) std::swap(strata[i - 1], strata[random.Below(i)]);
    for (size_t p = 0; p < points; ++p) {
      const double u = (static_cast<double>(strata[p]) + random.Unit()) / static_cast<double>(points);
      cube[p][d] = std::min(u, 1.0);
    }
  }
  return cube;
}

}  // namespace

struct TOptimiser::TState {
  TOptimiserSettings Settings;
  TAnswerBook Book;
  pagmo::algorithm Algorithm;
  pagmo::population Population;
  std::vector<TPoint> Next;
  bool Asked = false;
  uint64_t Generation = 0;

  explicit TState(const TOptimiserSettings& s)
      : Settings(s),
        Book{s.Objectives, false, {}, {}, false},
        Algorithm(MakeAlgorithm(s, &Book)),
        Population(pagmo::problem(TBookProblem{&Book, s.Dimensions}), 0u, s.Seed) {}
};

TOptimiser::TOptimiser(const TOptimiserSettings& settings) {
  CheckSettings(settings);
  F = std::make_unique<TState>(settings);
}
TOptimiser::~TOptimiser() = default;
TOptimiser::TOptimiser(TOptimiser&&) noexcept = default;
TOptimiser& TOptimiser::operator=(TOptimiser&&) noexcept = default;

const TOptimiserSettings& TOptimiser::Settings() const { return F->Settings; }
uint64_t TOptimiser::Generation() const { return F->Generation; }

const std::vector<TPoint>& TOptimiser::Ask() {
  if (F->Asked) return F->Next;
  TState& s = *F;
  if (s.Generation == 0) {
    s.Next = LatinHypercube(s.Settings.Population, s.Settings.Dimensions, s.Settings.Seed);
  } else {
    // The trial step, on copies: the points asked for are the generation's.
    s.Book.Answers.clear();
    s.Book.Asked.clear();
    s.Book.Trial = true;
    pagmo::algorithm trial = s.Algorithm;
    trial.evolve(s.Population);
    s.Book.Trial = false;
    s.Next = std::move(s.Book.Asked);
    s.Book.Asked.clear();
  }
  s.Asked = true;
  return s.Next;
}

void TOptimiser::Tell(std::span<const TFitness> fitness) {
  TState& s = *F;
  if (!s.Asked) Ask();
  if (fitness.size() != s.Next.size()) throw std::invalid_argument("one fitness per point asked for");
  for (const TFitness& f : fitness) {
    if (f.size() != s.Settings.Objectives) throw std::invalid_argument("one fitness value per objective");
  }
  if (s.Generation == 0) {
    for (size_t i = 0; i < s.Next.size(); ++i) s.Population.push_back(s.Next[i], fitness[i]);
  } else {
    s.Book.Answers.clear();
    for (size_t i = 0; i < s.Next.size(); ++i) {
      s.Book.Answers.emplace(KeyOf(s.Next[i].data(), s.Next[i].size()), fitness[i]);
    }
    s.Book.Strayed = false;
    s.Population = s.Algorithm.evolve(s.Population);
    s.Book.Answers.clear();
    if (s.Book.Strayed) {
      throw std::logic_error("the optimiser asked for a point in its step that its trial step did not announce");
    }
  }
  s.Next.clear();
  s.Asked = false;
  ++s.Generation;
}

bool OptimiseSideBySide(std::span<TOptimiser> searches, uint64_t generations, const TBatchEvaluate& evaluate) {
  std::vector<TBatchPoint> batch;
  std::vector<TFitness> fitness;
  for (uint64_t g = 0; g < generations; ++g) {
    batch.clear();
    std::vector<size_t> first(searches.size() + 1, 0);  // where each search's points start
    for (size_t k = 0; k < searches.size(); ++k) {
      first[k] = batch.size();
      if (searches[k].Generation() != g) continue;  // stopped by itself earlier
      for (const TPoint& point : searches[k].Ask()) batch.push_back({k, &point});
    }
    first[searches.size()] = batch.size();
    if (batch.empty()) return true;
    fitness.clear();
    if (!evaluate(batch, fitness)) return false;
    if (fitness.size() != batch.size()) throw std::invalid_argument("one fitness per point of the batch");
    for (size_t k = 0; k < searches.size(); ++k) {
      const std::span<const TFitness> own =
          std::span<const TFitness>(fitness).subspan(first[k], first[k + 1] - first[k]);
      const bool evaluated = std::none_of(own.begin(), own.end(), [](const TFitness& f) { return f.empty(); });
      if (!own.empty() && evaluated) searches[k].Tell(own);
    }
  }
  return true;
}
