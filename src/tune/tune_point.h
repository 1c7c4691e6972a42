#pragma once
// One evaluated point of a tune: the texts it typed, its runs over the seeds folded into one
// status and one value per metric, its objectives, and whether it is feasible.
//
// Over the seeds a metric is the mean, or with "seeds A B max" the worst: the least for
// in_band, damping and samples (more is better there), the largest in magnitude for the signed
// mean_error, else the largest. A metric that one seed's run leaves empty is empty. The status
// is the first seed's fault, else "diverged" when a seed's run diverged, else "ok".
//
// A point is feasible when its status is "ok", every objective is defined and every constraint
// holds. Infeasible points never win. Among themselves they rank by how far they break the
// constraints (summed over the constraints, each relative to its bound's magnitude, or absolute
// for a bound of 0); a point whose run faulted or diverged, or that leaves an objective or a
// constrained metric empty, ranks below them all.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "metric_table.h"
#include "optimiser.h"
#include "tune_file.h"

struct TTunePoint {
  uint64_t Eval = 0;                // from 0, in the order evaluated
  uint64_t Generation = 0;          // its combination's generation, from 0
  uint64_t Combination = 0;         // of the choices, from 0 (the last choice fastest)
  std::vector<std::string> Values;  // the texts typed, one per tune line in file order
  std::string Status;
  std::vector<std::optional<double>> Metrics;     // in metric table order, over the seeds
  std::vector<std::optional<double>> Objectives;  // as the file says them (a maximised one not negated)
  bool Feasible = false;
  bool Failed = false;   // faulted, diverged, or an objective or constrained metric empty
  double Violation = 0;  // how far it breaks the constraints, when it has not failed
};

// The status and the metrics over the runs of one point on its seeds, in seed order.
void FoldSeeds(const TTuneFile& tune, std::span<const std::string> statuses, std::span<const TMetricValues> metrics,
               TTunePoint& point);

// Its objectives, feasibility and violation, from its status and metrics.
void JudgePoint(const TTuneFile& tune, TTunePoint& point);

// What the optimiser minimises for the point: its objectives (a maximised one negated) when it
// is feasible, else a penalty above every feasible value, ranked as above.
TFitness PointFitness(const TTuneFile& tune, const TTunePoint& point);

// Whether a ranks before b for one objective: feasible before infeasible, then the better
// objective, then the smaller violation, then the earlier evaluation.
bool RanksBefore(const TTuneFile& tune, const TTunePoint& a, const TTunePoint& b);

// The objectives of a feasible point as minimised values (a maximised one negated).
std::vector<double> MinimisedObjectives(const TTuneFile& tune, const TTunePoint& point);
