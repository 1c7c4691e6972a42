#pragma once
// TRunPlan: the runs of a parsed study, numbered from 0, each with one value text per axis (in
// axis order). The texts are computed when asked for, so a plan of a million runs holds no
// million texts:
//   grid  every combination, the last axis fastest;
//   zip   run k takes the k-th value of every axis;
//   lhs   a Latin hypercube of N runs: each axis is cut into N strata, one run per stratum, the
//         strata shuffled per axis. A range or log axis of a field is sampled continuously (a
//         point drawn at random in its stratum, linearly or geometrically between the bounds;
//         its count is not used). Every other axis (a list, a seed range) is discrete: its
//         values share the N runs as evenly as possible (stratum s takes value s * L / N of L),
//         in the shuffled order. The same SEED gives the same runs on every platform.
//   oat   run 0 is the base run; runs 2i+1 and 2i+2 set axis i to -P % and +P % of its field's
//         initial value. In every run, every axis that is not varied shows its field's initial
//         text, verbatim ("0,26"): typing it changes nothing, so the base run is the fresh form.
//   sobol Saltelli's scheme (saltelli_design.h): for base sample j the runs A_j, AB_j^1 ..
//         AB_j^d, [BA_j^1 .. BA_j^d,] B_j, each axis at its coordinate u of the scrambled Sobol
//         point, linearly (range) or geometrically (log) between its bounds.
//   morris Morris' trajectories (morris_design.h), in trajectory order, each axis at its grid
//         level's place between its bounds, the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "morris_design.h"
#include "saltelli_design.h"
#include "study_file.h"

class TRunPlan {
 public:
  // Copies what it needs from the study; a search study has no runs.
  explicit TRunPlan(const TStudy& study);

  uint64_t Count() const { return FCount; }
  const std::vector<TAxis>& Axes() const { return FAxes; }
  const TCombine& Combine() const { return FCombine; }
  // The design of a sobol or morris study; nullptr for the others.
  const TSaltelliDesign* Saltelli() const { return FSaltelli ? &*FSaltelli : nullptr; }
  const TMorrisDesign* Morris() const { return FMorris ? &*FMorris : nullptr; }

  // The value texts of run `index` (< Count()), one per axis, into `values` (its storage reused).
  void ValuesInto(uint64_t index, std::vector<std::string>& values) const;
  std::vector<std::string> Values(uint64_t index) const;
  // The text of axis `axis` alone in run `index`, as ValuesInto gives it.
  std::string ValueText(uint64_t index, size_t axis) const;

 private:
  std::string LhsText(size_t axis, uint64_t index) const;
  std::string OatText(size_t axis, uint64_t index) const;
  void DesignTexts(uint64_t index, std::vector<std::string>& values) const;

  std::vector<TAxis> FAxes;
  TCombine FCombine;
  uint64_t FCount = 0;
  std::vector<std::vector<uint32_t>> FStrata;  // lhs: per axis, the stratum of each run
  std::vector<uint64_t> FJitterSeeds;          // lhs: per axis, where its points in the strata are drawn from
  std::optional<TSaltelliDesign> FSaltelli;    // sobol
  std::optional<TMorrisDesign> FMorris;        // morris
};
