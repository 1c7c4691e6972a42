/*
 * Turns a run's number into one value text per axis. The constructor prepares only what an index
 * alone cannot give: shuffled strata and a jitter seed per axis for lhs, or the design object for
 * sobol and morris. Each text is then computed on demand from the index and this fixed state, so
 * runs can be asked for in any order.
 */
#include "run_plan.h"

#include <algorithm>

#include "extended.h"
#include "number_text.h"
#include "panel_table.h"
#include "study_random.h"

namespace {

// A continuous axis under lhs: a field sampled between its bounds.
bool IsContinuous(const TAxis& axis) {
  return axis.Target.Kind == TAxisKind::Field && (axis.Form == TAxisForm::Range || axis.Form == TAxisForm::Log);
}

// Odd, so multiplying different indices by it modulo 2^64 never gives two runs of an axis the same
// jitter seed.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

}  // namespace

TRunPlan::TRunPlan(const TStudy& study)
    : FAxes(study.Axes), FCombine(study.Combine), FCount(study.Search ? 0 : study.RunCount) {
  // Also keeps n - 1 in the shuffle below from wrapping at zero.
  if (FCount == 0) return;
  if (FCombine.Kind == TCombineKind::Sobol) {
    FSaltelli.emplace(FAxes.size(), FCombine.Runs, FCombine.SecondOrder, FCombine.Seed);
  } else if (FCombine.Kind == TCombineKind::Morris) {
    FMorris.emplace(FAxes.size(), FCombine.Runs, FCombine.Levels, FCombine.Seed);
  }
  if (FCombine.Kind != TCombineKind::Lhs) return;
  const uint64_t n = FCount;
  // The shift leaves the low 16 bits to the axis: seed 1, axis 2 mixes 65538.
  for (size_t a = 0; a < FAxes.size(); ++a) {
    // One stream per axis, from the seed and the axis's place.
    TStudyRandom random(TStudyRandom::Mix((static_cast<uint64_t>(FCombine.Seed) << 16) + a));
    std::vector<uint32_t> strata(n);
    for (uint64_t k = 0; k < n; ++k) strata[k] = static_cast<uint32_t>(k);
    // Swaps only reorder 0 .. n-1, so each stratum still belongs to exactly one run.
    for (uint64_t k = n - 1; k > 0; --k) std::swap(strata[k], strata[random.Below(k + 1)]);
    FStrata.push_back(std::move(strata));
    // Drawn from the same stream after the shuffle; changing the order of draws would change the
    // runs a seed gives.
    FJitterSeeds.push_back(random.Next());
  }
}

std::vector<std::string> TRunPlan::Values(uint64_t index) const {
  std::vector<std::string> values;
  ValuesInto(index, values);
  return values;
}

void TRunPlan::ValuesInto(uint64_t index, std::vector<std::string>& values) const {
  values.resize(FAxes.size());
  switch (FCombine.Kind) {
    case TCombineKind::Grid: {
      // The index is read as a mixed-radix number, last axis first. With counts 2 and 3, run 4
      // gives 4 % 3 = 1 for the last axis, then 4 / 3 = 1 for the first.
      uint64_t rest = index;
      for (size_t a = FAxes.size(); a-- > 0;) {
        values[a] = FAxes[a].ValueText(rest % FAxes[a].Count);
        rest /= FAxes[a].Count;
      }
      return;
    }
    case TCombineKind::Zip:
      for (size_t a = 0; a < FAxes.size(); ++a) values[a] = FAxes[a].ValueText(index);
      return;
    case TCombineKind::Lhs:
      for (size_t a = 0; a < FAxes.size(); ++a) values[a] = LhsText(a, index);
      return;
    case TCombineKind::Oat:
      for (size_t a = 0; a < FAxes.size(); ++a) values[a] = OatText(a, index);
      return;
    case TCombineKind::Sobol:
    case TCombineKind::Morris: DesignTexts(index, values); return;
  }
}

std::string TRunPlan::ValueText(uint64_t index, size_t axis) const {
  switch (FCombine.Kind) {
    case TCombineKind::Grid: {
      uint64_t rest = index;
      // Divides away the faster axes after this one, which must match the order in ValuesInto.
      for (size_t a = FAxes.size(); a-- > axis + 1;) rest /= FAxes[a].Count;
      return FAxes[axis].ValueText(rest % FAxes[axis].Count);
    }
    case TCombineKind::Zip: return FAxes[axis].ValueText(index);
    case TCombineKind::Lhs: return LhsText(axis, index);
    case TCombineKind::Oat: return OatText(axis, index);
    case TCombineKind::Sobol:
    case TCombineKind::Morris: break;
  }
  // A design yields a whole point at a time, so one axis costs as much as the full run.
  std::vector<std::string> values(FAxes.size());
  DesignTexts(index, values);
  return values[axis];
}

void TRunPlan::DesignTexts(uint64_t index, std::vector<std::string>& values) const {
  std::vector<double> point(FAxes.size());
  if (FSaltelli) {
    FSaltelli->PointInto(index, point);
  } else {
    FMorris->PointInto(index, point);
  }
  for (size_t a = 0; a < FAxes.size(); ++a) values[a] = TypedValueText(*FAxes[a].Target.Field, FAxes[a].ValueAt(point[a]));
}

std::string TRunPlan::LhsText(size_t a, uint64_t index) const {
  const TAxis& axis = FAxes[a];
  const uint64_t stratum = FStrata[a][index];
  if (IsContinuous(axis)) {
    // The index-th draw of the axis's own stream, so any run is found without the others.
    TStudyRandom jitter(FJitterSeeds[a] + index * kGolden);
    const auto n = static_cast<long double>(FCount);
    // Of 4 runs, stratum 2 with a draw of 0.5 gives u = 2.5 / 4 = 0.625.
    const long double u = (static_cast<long double>(stratum) + jitter.Unit()) / n;
    const TFieldSpec& field = *axis.Target.Field;
    double typed = TypedValue(field, axis.ValueAt(u));
    // Typing moves a point by up to half the field's last place, which near its stratum's edge
    // can carry it into the next stratum: then the stratum's middle is typed instead, which
    // stays inside whenever the stratum is at least one last place wide.
    const double edgeA = axis.ValueAt(static_cast<long double>(stratum) / n);
    const double edgeB = axis.ValueAt(static_cast<long double>(stratum + 1) / n);
    // The edges are ordered by min and max, and a value exactly on an edge counts as outside,
    // since the neighbouring stratum shares it.
    if (!(std::min(edgeA, edgeB) < typed && typed < std::max(edgeA, edgeB))) {
      typed = TypedValue(field, axis.ValueAt((static_cast<long double>(stratum) + 0.5L) / n));
    }
    return TypedValueText(field, typed);
  }
  // stratum * L / N < L without overflow: both below 2^32.
  return axis.ValueText(stratum * axis.Count / FCount);
}

std::string TRunPlan::OatText(size_t a, uint64_t index) const {
  const TFieldSpec& field = *FAxes[a].Target.Field;
  // Run 0 is tested first because index - 1 would wrap. Runs 5 and 6 both give axis 2, lowered and
  // then raised.
  if (index == 0 || (index - 1) / 2 != a) return field.InitialText;
  const bool up = (index - 1) % 2 == 1;
  const Extended initial = FieldInitialValue(field);
  const Extended percent = FCombine.Percent;
  // The change is relative: at 10 percent, 2 becomes 1.8 or 2.2, a negative initial value moves
  // away from zero when raised, and 0 stays 0 both ways.
  const Extended factor = up ? 100 + percent : 100 - percent;
  return TypedValueText(field, static_cast<double>(initial * factor / 100));
}
