#include "tune_search.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "number_text.h"
#include "script_errors.h"
#include "study_random.h"

namespace {

// A search that keeps asking for points it has run already has converged: it stops after this
// many times its generations.
constexpr uint64_t kGenerationCap = 5;

// The seeds the best point is run again on.
constexpr uint64_t kRecheckSeeds = 8;

// The text of one seed for the seed axis.
std::string SeedText(uint32_t seed) { return std::to_string(seed); }

// Runs `values` of each point once per seed on the pool, in order, and hands each point's
// folded runs to `done` as soon as its last seed is in. Returns the runs delivered.
// With `stop` set, the runs under way stop at it too (TScriptStopped after the points before).
uint64_t RunPoints(const TTuneFile& tune, const TStudyScript& script, const TPoolOptions& pool,
                   std::span<const TAxis> axes, std::vector<TTunePoint>& points, std::span<const uint32_t> seeds,
                   const std::function<uint64_t(const TTunePoint&, size_t seed)>& runIndex,
                   const std::function<void(TTunePoint&)>& done, const std::atomic<bool>* stop = nullptr) {
  const uint64_t perPoint = seeds.empty() ? 1 : seeds.size();
  const uint64_t jobs = points.size() * perPoint;
  const std::function<TRunOutcome(int, uint64_t)> work = [&](int, uint64_t job) {
    const TTunePoint& point = points[job / perPoint];
    std::vector<std::string> values = point.Values;
    if (!seeds.empty()) values.push_back(SeedText(seeds[job % perPoint]));
    return RunStudyRun(axes, values, script, runIndex(point, job % perPoint), false, stop);
  };
  std::vector<std::string> statuses;
  std::vector<TMetricValues> metrics;
  const std::function<void(uint64_t, TRunOutcome&)> deliver = [&](uint64_t job, TRunOutcome& outcome) {
    statuses.push_back(std::move(outcome.Status));
    metrics.push_back(outcome.Metrics);
    if ((job + 1) % perPoint != 0) return;
    TTunePoint& point = points[job / perPoint];
    FoldSeeds(tune, statuses, metrics, point);
    JudgePoint(tune, point);
    statuses.clear();
    metrics.clear();
    done(point);
  };
  return RunInOrder<TRunOutcome>(jobs, pool, work, deliver);
}

std::vector<uint32_t> TuneSeeds(const TTuneFile& tune) {
  std::vector<uint32_t> seeds;
  if (tune.Seeds.Line == 0) return seeds;
  for (uint64_t s = tune.Seeds.First; s <= tune.Seeds.Last; ++s) seeds.push_back(static_cast<uint32_t>(s));
  return seeds;
}

}  // namespace

std::vector<TAxis> TuneAxes(const TTuneFile& tune, bool withSeed) {
  std::vector<TAxis> axes;
  for (const TTuneParameter& p : tune.Parameters) {
    TAxis axis;
    axis.Name = p.Name;
    axis.Target = p.Target;
    axis.Line = p.Line;
    if (p.Choice) {
      axis.Form = TAxisForm::List;
      axis.Texts = p.Texts;
      axis.Count = p.Texts.size();
    } else {
      axis.Form = p.Log ? TAxisForm::Log : TAxisForm::Range;
      axis.From = p.Lo;
      axis.To = p.Hi;
      axis.Count = 2;
    }
    axes.push_back(std::move(axis));
  }
  if (withSeed || tune.Seeds.Line != 0) {
    TAxis seed;
    seed.Name = std::string(kSeedAxisName);
    seed.Target = TAxisTarget{TAxisKind::Seed};
    seed.Line = tune.Seeds.Line;
    axes.push_back(std::move(seed));
  }
  return axes;
}

std::vector<std::string> CombinationTexts(const TTuneFile& tune, uint64_t combination) {
  std::vector<std::string> texts;
  for (auto p = tune.Parameters.rbegin(); p != tune.Parameters.rend(); ++p) {
    if (!p->Choice) continue;
    texts.push_back(p->Texts[combination % p->Texts.size()]);
    combination /= p->Texts.size();
  }
  std::reverse(texts.begin(), texts.end());
  return texts;
}

std::string TunedValueText(const TTuneParameter& parameter, double u) {
  // A degenerate step of an algorithm (a NaN) takes the lower bound rather than typing "nan".
  if (!(u >= 0)) u = 0;
  if (u > 1) u = 1;
  TAxis axis;
  axis.Form = parameter.Log ? TAxisForm::Log : TAxisForm::Range;
  axis.From = parameter.Lo;
  axis.To = parameter.Hi;
  return TypedValueText(*parameter.Target.Field, axis.ValueAt(u));
}

TOptimiserSettings TuneOptimiserSettings(const TTuneFile& tune, uint64_t combination) {
  TOptimiserSettings s;
  s.Objectives = tune.Objectives.size();
  s.Kind = s.Objectives == 2 ? TOptimiserKind::Nsga2 : TOptimiserKind::CmaEs;
  s.Dimensions = tune.Shape.Dimensions;
  s.Population = tune.Shape.Population;
  // Each combination searches with a seed of its own, drawn from the file's.
  s.Seed = static_cast<uint32_t>(TStudyRandom::Mix((uint64_t{tune.BudgetSeed} << 5) + combination));
  return s;
}

uint64_t TuneRunCount(const TTuneFile& tune) {
  return tune.Shape.Evaluations() * tune.Seeds.Count() + kRecheckSeeds;
}

std::vector<uint32_t> RecheckSeeds(const TTuneFile& tune) {
  constexpr uint64_t kCount = kRecheckSeeds;
  std::vector<uint32_t> seeds;
  const uint64_t last = tune.Seeds.Line != 0 ? tune.Seeds.Last : 0;
  const uint64_t first = tune.Seeds.Line != 0 ? tune.Seeds.First : 0;
  if (last + kCount <= kMaxSeed) {
    for (uint64_t s = last + 1; s <= last + kCount; ++s) seeds.push_back(static_cast<uint32_t>(s));
  } else {
    for (uint64_t s = first - kCount; s < first; ++s) seeds.push_back(static_cast<uint32_t>(s));
  }
  return seeds;
}

TTuneOutcome RunTune(const TTuneFile& tune, const TStudyScript& script, const TPoolOptions& pool,
                     std::span<const TTunePoint> resumed, const TTuneHooks& hooks, const TTuneRunOptions& options) {
  const std::vector<TAxis> axes = TuneAxes(tune);
  const std::vector<uint32_t> seeds = TuneSeeds(tune);
  const uint64_t perPoint = seeds.empty() ? 1 : seeds.size();
  std::vector<TOptimiser> searches;
  for (uint64_t k = 0; k < tune.Shape.Combinations; ++k) {
    TOptimiserSettings settings = TuneOptimiserSettings(tune, k);
    if (options.Algorithm && settings.Objectives == 1) settings.Kind = *options.Algorithm;
    searches.emplace_back(settings);
  }

  TTuneOutcome outcome;
  TTuneProgress progress;
  progress.Budgeted = tune.Shape.Evaluations();
  const auto report = [&] {
    progress.Evaluations = outcome.Points.size();
    if (hooks.Progress) hooks.Progress(progress);
  };
  TPoolOptions batchPool = pool;
  batchPool.Progress = [&](uint64_t, uint64_t) { report(); };

  // A point is run once: asked for again (a copy of a parent, or the same texts typed), it is
  // answered from its first evaluation. Each combination evaluates at most its share of the
  // budget.
  std::map<std::vector<std::string>, size_t> seen;
  std::vector<uint64_t> spent(searches.size(), 0);
  const uint64_t share = tune.Shape.Population * tune.Shape.Generations;
  const TBatchEvaluate evaluate = [&](std::span<const TBatchPoint> batch, std::vector<TFitness>& fitness) {
    const size_t first = outcome.Points.size();
    std::vector<TTunePoint> pending;
    std::vector<std::optional<size_t>> answer(batch.size());  // the point that answers each one
    for (size_t i = 0; i < batch.size(); ++i) {
      TTunePoint point;
      point.Combination = batch[i].Search;
      point.Generation = searches[batch[i].Search].Generation();
      const std::vector<std::string> choices = CombinationTexts(tune, point.Combination);
      size_t continuous = 0, choice = 0;
      for (const TTuneParameter& p : tune.Parameters) {
        point.Values.push_back(p.Choice ? choices[choice++] : TunedValueText(p, (*batch[i].Point)[continuous++]));
      }
      if (const auto known = seen.find(point.Values); known != seen.end()) {
        answer[i] = known->second;
        continue;
      }
      if (spent[point.Combination] == share) continue;
      ++spent[point.Combination];
      point.Eval = first + pending.size();
      answer[i] = point.Eval;
      seen.emplace(point.Values, point.Eval);
      pending.push_back(std::move(point));
    }
    // The points a stopped tune evaluated already are taken as they are.
    size_t kept = 0;
    while (kept < pending.size() && pending[kept].Eval < resumed.size()) {
      const TTunePoint& point = pending[kept];
      const TTunePoint& earlier = resumed[point.Eval];
      if (earlier.Values != point.Values || earlier.Generation != point.Generation ||
          earlier.Combination != point.Combination) {
        throw TTuneMismatch("evaluation " + std::to_string(point.Eval) + " is not the one this tune evaluates");
      }
      outcome.Points.push_back(earlier);
      if (hooks.Evaluated) hooks.Evaluated(outcome.Points.back(), false);
      ++kept;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(kept));
    // A batch of nothing new (the points asked for once the budget is spent, which ends the
    // searches) is no generation to show.
    if (kept > 0 || !pending.empty()) report();
    const uint64_t jobs = pending.size() * perPoint;
    uint64_t ran = 0, fresh = 0;
    try {
      ran = RunPoints(
          tune, script, batchPool, axes, pending, seeds,
          [&](const TTunePoint& p, size_t seed) { return p.Eval * perPoint + seed; },
          [&](TTunePoint& done) {
            outcome.Points.push_back(std::move(done));
            if (hooks.Evaluated) hooks.Evaluated(outcome.Points.back(), true);
            report();
            ++fresh;
          },
          options.StopRunsUnderWay ? pool.Cancel : nullptr);
    } catch (const TScriptStopped&) {
      // Cancelled in the middle of a run: the points before it are the prefix kept.
      outcome.Runs += fresh * perPoint;
      outcome.Interrupted = true;
      return false;
    }
    outcome.Runs += ran;
    if (ran < jobs) {
      outcome.Interrupted = true;
      return false;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
      fitness.push_back(answer[i] ? PointFitness(tune, outcome.Points[*answer[i]]) : TFitness{});
    }
    ++progress.Generation;
    return true;
  };
  OptimiseSideBySide(searches, kGenerationCap * tune.Shape.Generations, evaluate);
  if (!outcome.Interrupted && resumed.size() > outcome.Points.size()) {
    throw TTuneMismatch("the evaluations go on beyond the " + std::to_string(outcome.Points.size()) +
                        " this tune evaluates");
  }
  return outcome;
}

bool EvaluateOnSeeds(const TTuneFile& tune, const TStudyScript& script, const TPoolOptions& pool,
                     const std::vector<std::string>& values, std::span<const uint32_t> seeds, uint64_t firstRun,
                     TTunePoint& point) {
  const std::vector<TAxis> axes = TuneAxes(tune, true);
  std::vector<TTunePoint> points(1);
  points[0].Values = values;
  TPoolOptions quiet = pool;
  quiet.Progress = nullptr;
  bool finished = false;
  RunPoints(
      tune, script, quiet, axes, points, seeds, [&](const TTunePoint&, size_t seed) { return firstRun + seed; },
      [&](TTunePoint&) { finished = true; });
  point = std::move(points[0]);
  return finished;
}
