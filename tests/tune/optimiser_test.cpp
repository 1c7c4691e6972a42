// The optimiser on problems whose optimum is known, through the batch path a tune runs
// (OptimiseSideBySide, one batch per generation): a bounded quadratic with its minimum inside
// the cube and one with it on a bound, Rosenbrock's valley in 2 and 4 dimensions, and two
// objectives with a known front. Then what a tune relies on: the same points for the same
// seed whatever order a batch is evaluated in, several searches side by side as each alone,
// and the settings the algorithms refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "optimiser.h"
#include "pareto.h"

namespace {

using TObjective = std::function<TFitness(const TPoint&)>;

// Points[i] and Fitness[i] belong together when Optimise fills the log; the side-by-side test
// fills Points alone.
struct TSearchLog {
  std::vector<TPoint> Points;  // every point evaluated, in batch order
  std::vector<TFitness> Fitness;
  uint64_t Batches = 0;
};

// Runs one search through the batch path, keeping every evaluation.
TSearchLog Optimise(const TOptimiserSettings& settings, uint64_t generations, const TObjective& f) {
  TSearchLog log;
  std::vector<TOptimiser> searches;
  searches.emplace_back(settings);
  const bool done =
      OptimiseSideBySide(searches, generations, [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& out) {
        ++log.Batches;
        for (const TBatchPoint& p : batch) {
          // Results are appended in batch order, so out[i] answers batch[i]. The point is copied
          // into the log, which therefore does not depend on the batch's storage after the
          // callback returns.
          out.push_back(f(*p.Point));
          log.Points.push_back(*p.Point);
          log.Fitness.push_back(out.back());
        }
        return true;
      });
  EXPECT_TRUE(done);
  return log;
}

// Compares the first objective only, so it suits single-objective logs. The earliest of equal
// values wins, a NaN never does, and an empty log gives infinity with `at` left untouched.
double Best(const TSearchLog& log, TPoint* at = nullptr) {
  double best = INFINITY;
  for (size_t i = 0; i < log.Fitness.size(); ++i) {
    if (log.Fitness[i][0] < best) {
      best = log.Fitness[i][0];
      if (at) *at = log.Points[i];
    }
  }
  return best;
}

// Axis i is weighted by i + 1, so the axes differ in steepness. With centre (1.4, 0.2) the point
// (1.0, 0.2) gives 1 * 0.16 + 2 * 0 = 0.16, the least value the unit cube allows.
TFitness Quadratic(const TPoint& u, const std::vector<double>& centre) {
  double sum = 0;
  for (size_t i = 0; i < u.size(); ++i) sum += static_cast<double>(i + 1) * (u[i] - centre[i]) * (u[i] - centre[i]);
  return {sum};
}

// Rosenbrock's function on [-2, 2]^D: its minimum 0 at (1, ..., 1), u = 0.75.
TFitness Rosenbrock(const TPoint& u) {
  double sum = 0;
  for (size_t i = 0; i + 1 < u.size(); ++i) {
    // Maps the cube's [0, 1] onto [-2, 2]: 0.75 becomes 1, and 0.5 becomes 0, where a term is 0 +
    // 1 = 1.
    const double x = 4 * u[i] - 2, y = 4 * u[i + 1] - 2;
    sum += 100 * (y - x * x) * (y - x * x) + (1 - x) * (1 - x);
  }
  return {sum};
}

// The quadratic has no cross terms, so a centre outside the cube has its constrained optimum at
// the nearest bound on that axis: 1.4 becomes 1.0 while 0.2 stays. PSO and ACO get a tolerance
// twenty times wider than CMA-ES for the same 60 generations.
TEST(Optimiser, FindsTheMinimumOfABoundedQuadratic) {
  struct TCase {
    const char* Name;
    TOptimiserKind Kind;
    std::vector<double> Centre;   // the unconstrained minimum
    std::vector<double> Optimum;  // inside the cube
    double Tolerance;
  };
  const TCase cases[] = {
      {"cma-es inside", TOptimiserKind::CmaEs, {0.3, 0.7, 0.55}, {0.3, 0.7, 0.55}, 1e-3},
      {"cma-es on a bound", TOptimiserKind::CmaEs, {1.4, 0.2}, {1.0, 0.2}, 1e-3},
      {"pso inside", TOptimiserKind::PsoGen, {0.3, 0.7, 0.55}, {0.3, 0.7, 0.55}, 2e-2},
      {"aco inside", TOptimiserKind::Gaco, {0.3, 0.7, 0.55}, {0.3, 0.7, 0.55}, 2e-2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOptimiserSettings s;
    s.Kind = c.Kind;
    s.Dimensions = c.Centre.size();
    s.Population = 8;
    s.Seed = 3;
    TPoint at;
    const TSearchLog log = Optimise(s, 60, [&](const TPoint& u) { return Quadratic(u, c.Centre); });
    EXPECT_EQ(log.Batches, 60u);
    Best(log, &at);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.Optimum[i], c.Tolerance) << i;
    // Checks the bounds on every evaluated point, not just the best, since the objective is called
    // with each of them.
    for (const TPoint& p : log.Points) {
      for (double x : p) {
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 1.0);
      }
    }
  }
}

// Kind is not set, so this runs the default algorithm of TOptimiserSettings. The longer case
// spends 600 generations of 8 points, 4800 evaluations.
TEST(Optimiser, FollowsRosenbrocksValleyToItsMinimum) {
  struct TCase {
    size_t Dimensions;
    uint64_t Generations;
    double Below;
  };
  for (const TCase& c : {TCase{2, 150, 1e-6}, TCase{4, 600, 1e-4}}) {
    SCOPED_TRACE(c.Dimensions);
    TOptimiserSettings s;
    s.Dimensions = c.Dimensions;
    s.Population = 8;
    s.Seed = 11;
    TPoint at;
    const TSearchLog log = Optimise(s, c.Generations, Rosenbrock);
    EXPECT_LT(Best(log, &at), c.Below);
    // An error of 0.01 in u is 0.04 in the function's own coordinates, because the range is four
    // wide.
    for (double u : at) EXPECT_NEAR(u, 0.75, 0.01);
  }
}

// Two objectives: the squared distances from a = (0.2, 0.2) and b = (0.8, 0.6). The front is
// the segment between them, where sqrt(f1) + sqrt(f2) = |a - b|.
TEST(Optimiser, SpreadsNsga2AlongAKnownFront) {
  const double ax = 0.2, ay = 0.2, bx = 0.8, by = 0.6;
  const double span = std::hypot(bx - ax, by - ay);
  TOptimiserSettings s;
  s.Kind = TOptimiserKind::Nsga2;
  s.Dimensions = 2;
  s.Objectives = 2;
  s.Population = 24;
  s.Seed = 5;
  const TSearchLog log = Optimise(s, 100, [&](const TPoint& u) {
    return TFitness{std::pow(u[0] - ax, 2) + std::pow(u[1] - ay, 2), std::pow(u[0] - bx, 2) + std::pow(u[1] - by, 2)};
  });
  // These are indices into the whole log, so the front is drawn from all generations and not just
  // from the last population.
  const std::vector<size_t> front = NonDominated(log.Fitness);
  ASSERT_GE(front.size(), 20u);
  double least1 = INFINITY, least2 = INFINITY;
  size_t close = 0;
  for (size_t i : front) {
    const TFitness& f = log.Fitness[i];
    // The roots are the distances to a and b, so by the triangle inequality their sum is at least
    // span, rounding aside, and equals it only on the segment. The midpoint (0.5, 0.4) is about
    // 0.3606 from both ends, which sums to the span of about 0.7211 and leaves off at 0.
    const double off = std::sqrt(f[0]) + std::sqrt(f[1]) - span;
    EXPECT_LT(off, 0.03);
    if (off < 0.005) ++close;
    least1 = std::min(least1, f[0]);
    least2 = std::min(least2, f[1]);
  }
  // Integer division rounds down: a front of 21 needs 1785 / 100 = 17 close points.
  EXPECT_GE(close, front.size() * 85 / 100);
  // Both ends reached.
  EXPECT_LT(least1, 1e-3);
  EXPECT_LT(least2, 1e-3);
  // Every point is on the front or dominated by a point of it.
  for (size_t i = 0; i < log.Fitness.size(); ++i) {
    // The binary search needs the front's indices in ascending order, so this relies on
    // NonDominated returning them that way.
    if (std::binary_search(front.begin(), front.end(), i)) continue;
    EXPECT_TRUE(
        std::any_of(front.begin(), front.end(), [&](size_t f) { return Dominates(log.Fitness[f], log.Fitness[i]); }));
  }
}

TEST(Optimiser, SameSeedSamePointsWhateverOrderTheBatchIsEvaluatedIn) {
  for (TOptimiserKind kind :
       {TOptimiserKind::CmaEs, TOptimiserKind::PsoGen, TOptimiserKind::Gaco, TOptimiserKind::Nsga2}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TOptimiserSettings s;
    s.Kind = kind;
    s.Dimensions = 3;
    s.Objectives = kind == TOptimiserKind::Nsga2 ? 2 : 1;
    s.Population = 8;
    s.Seed = 42;
    const auto f = [&](const TPoint& u) {
      TFitness fit = Rosenbrock(u);
      if (s.Objectives == 2) fit.push_back(u[0] * u[0]);
      return fit;
    };
    const TSearchLog inOrder = Optimise(s, 12, f);
    // The same batches evaluated on threads that finish in reverse order.
    std::vector<TPoint> points;
    std::vector<TOptimiser> searches;
    searches.emplace_back(s);
    OptimiseSideBySide(searches, 12, [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& out) {
      // Sized up front so that results land by index, whatever order they are computed in.
      out.resize(batch.size());
      std::vector<std::thread> threads;
      // Tests i before decrementing it, so the body sees size - 1 down to 0 and the unsigned index
      // does not wrap within it.
      for (size_t i = batch.size(); i-- > 0;) {
        threads.emplace_back([&, i] { out[i] = f(*batch[i].Point); });
        // Joining at once makes each evaluation finish before the next starts, which fixes the
        // reverse order exactly.
        threads.back().join();
      }
      // Logged in batch order after the evaluations, to be comparable with the log from Optimise.
      for (const TBatchPoint& p : batch) points.push_back(*p.Point);
      return true;
    });
    EXPECT_EQ(points, inOrder.Points);
    // Another seed searches elsewhere.
    s.Seed = 43;
    EXPECT_NE(Optimise(s, 2, f).Points, inOrder.Points);
  }
}

// Runs two searches alone and then together, and expects identical point sequences. Their seeds,
// objectives and population sizes differ, so a mix-up between them would show in the points.
TEST(Optimiser, SearchesSideBySideAreEachAsAlone) {
  TOptimiserSettings a, b;
  a.Dimensions = 2;
  a.Seed = 1;
  b.Dimensions = 2;
  b.Seed = 2;
  b.Population = 6;
  const auto fa = [](const TPoint& u) { return Quadratic(u, {0.3, 0.7}); };
  const auto fb = [](const TPoint& u) { return Quadratic(u, {0.6, 0.4}); };
  const TSearchLog alone_a = Optimise(a, 10, fa), alone_b = Optimise(b, 10, fb);

  std::vector<TOptimiser> searches;
  searches.emplace_back(a);
  searches.emplace_back(b);
  TSearchLog together_a, together_b;
  uint64_t batches = 0;
  OptimiseSideBySide(searches, 10, [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& out) {
    ++batches;
    // The default population of 8 from the first search plus 6 from the second.
    EXPECT_EQ(batch.size(), 14u);
    for (const TBatchPoint& p : batch) {
      // Search is the index into `searches`, so 0 is the one built from a.
      TSearchLog& log = p.Search == 0 ? together_a : together_b;
      out.push_back(p.Search == 0 ? fa(*p.Point) : fb(*p.Point));
      log.Points.push_back(*p.Point);
    }
    return true;
  });
  EXPECT_EQ(batches, 10u);
  EXPECT_EQ(together_a.Points, alone_a.Points);
  EXPECT_EQ(together_b.Points, alone_b.Points);
}

TEST(Optimiser, AStoppedEvaluationTellsNothing) {
  TOptimiserSettings s;
  s.Dimensions = 2;
  std::vector<TOptimiser> searches;
  searches.emplace_back(s);
  int batches = 0;
  EXPECT_FALSE(OptimiseSideBySide(searches, 10, [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& out) {
    // The batch is answered in full, so the false returned on the third call is the only thing
    // that stops the run. Two generations have been told by then, and the third is dropped despite
    // its complete results.
    out.assign(batch.size(), TFitness{1.0});
    return ++batches < 3;
  }));
  EXPECT_EQ(batches, 3);
  EXPECT_EQ(searches[0].Generation(), 2u);
}

TEST(Optimiser, APointLeftUnevaluatedEndsOnlyItsSearch) {
  TOptimiserSettings s;
  s.Dimensions = 2;
  std::vector<TOptimiser> searches;
  searches.emplace_back(s);
  s.Seed = 9;
  searches.emplace_back(s);
  std::vector<size_t> sizes;
  EXPECT_TRUE(OptimiseSideBySide(searches, 6, [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& out) {
    sizes.push_back(batch.size());
    for (const TBatchPoint& p : batch) {
      // The first search's budget runs out in its third generation.
      const bool spent = p.Search == 0 && sizes.size() == 3 && &p == &batch.back() - 8;
      out.push_back(spent ? TFitness{} : TFitness{(*p.Point)[0]});
    }
    return true;
  }));
  // The first search takes no part after its third batch, which leaves the second's 8 points. Its
  // generation stays at 2 because the incomplete one does not count.
  EXPECT_EQ(sizes, (std::vector<size_t>{16, 16, 16, 8, 8, 8}));
  EXPECT_EQ(searches[0].Generation(), 2u);
  EXPECT_EQ(searches[1].Generation(), 6u);
}

TEST(Optimiser, RefusesWhatTheAlgorithmsDoNotTake) {
  struct TCase {
    const char* Name;
    TOptimiserSettings Settings;
  };
  // The numbers after the kind are dimensions, objectives and population, then one more that is 0
  // in all cases. Each row breaks the rule its name gives.
  const TCase cases[] = {
      {"no dimension", {TOptimiserKind::CmaEs, 0, 1, 8, 0}},
      {"four points", {TOptimiserKind::CmaEs, 2, 1, 4, 0}},
      {"two objectives for cma-es", {TOptimiserKind::CmaEs, 2, 2, 8, 0}},
      {"one objective for nsga-ii", {TOptimiserKind::Nsga2, 2, 1, 8, 0}},
      {"nsga-ii of 10", {TOptimiserKind::Nsga2, 2, 2, 10, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(TOptimiser{c.Settings}, std::invalid_argument);
  }
  TOptimiserSettings s;
  s.Dimensions = 2;
  TOptimiser search(s);
  EXPECT_EQ(search.Ask().size(), 8u);
  // Tell wants one fitness per asked point, and one value per objective in each: 7 answers for 8
  // points are refused, and so are 8 answers of two values for a single objective.
  EXPECT_THROW(search.Tell(std::vector<TFitness>(7, TFitness{1.0})), std::invalid_argument);
  EXPECT_THROW(search.Tell(std::vector<TFitness>(8, TFitness{1.0, 2.0})), std::invalid_argument);
}

}  // namespace
