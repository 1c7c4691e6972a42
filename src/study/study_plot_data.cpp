/*
 * Keeps one metric value and a two-bit state per run, filled from results in any order, along with
 * counts of the runs added, those with a value and those not ok. Both constructors end in Prepare,
 * which sizes this storage from the plan before Add may be called.
 */
#include "study_plot_data.h"

#include <cmath>

#include "study_csv.h"

TRunState RunStateOf(const TStudyResult& result) {
  if (result.Status.starts_with(kStatusFaultPrefix)) return TRunState::Fault;
  if (result.Status == kStatusDiverged) return TRunState::Diverged;
  return TRunState::Ok;
}

// FPlan is initialised from FOwnPlan, so the class must declare FOwnPlan first.
TStudyPlotData::TStudyPlotData(const TStudy& study, const TMetricSpec& metric)
    : FStudy(study), FMetric(metric), FOwnPlan(std::in_place, study), FPlan(*FOwnPlan) {
  Prepare();
}

TStudyPlotData::TStudyPlotData(const TStudy& study, const TRunPlan& plan, const TMetricSpec& metric)
    : FStudy(study), FMetric(metric), FPlan(plan) {
  Prepare();
}

void TStudyPlotData::Prepare() {
  const TStudy& study = FStudy;
  FValue.assign(FPlan.Count(), kNoValue);
  // Four runs share a byte, rounded up: 5 runs take 2 bytes. Code 0 means no result yet.
  FState.assign((FPlan.Count() + 3) / 4, 0);
  if (study.Combine.Kind == TCombineKind::Grid) {
    FStride.assign(study.Axes.size(), 1);
    // The last axis varies fastest: counts 2, 3, 4 give strides 12, 4, 1. A count of 0 is taken as
    // 1.
    for (size_t a = study.Axes.size(); a-- > 1;)
      FStride[a - 1] = FStride[a] * std::max<uint64_t>(study.Axes[a].Count, 1);
  }
}

void TStudyPlotData::SetStateCode(uint64_t run, uint8_t code) {
  // Run 6 lies in byte 1 at shift 4; its old two bits are cleared before the new ones go in.
  uint8_t& byte = FState[run / 4];
  const int shift = static_cast<int>(run % 4 * 2);
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (code << shift));
}

void TStudyPlotData::Add(const TStudyResult& result) {
  const uint64_t run = result.Index;
  if (run >= FPlan.Count()) return;
  // A run added again replaces its earlier result, so its old share leaves the counts before value
  // and state are overwritten.
  if (Has(run)) {
    --FAdded;
    if (std::isfinite(FValue[run])) --FWithValue;
    if (State(run) != TRunState::Ok) --FNotOk;
  }
  const TRunState state = RunStateOf(result);
  const double value = MetricNumber(result.Metrics, FMetric).value_or(kNoValue);
  FValue[run] = value;
  SetStateCode(run, static_cast<uint8_t>(static_cast<uint8_t>(state) + 1));
  ++FAdded;
  if (std::isfinite(value)) ++FWithValue;
  if (state != TRunState::Ok) ++FNotOk;
}

void TStudyPlotData::Add(std::span<const TStudyResult> results) {
  for (const TStudyResult& result : results) Add(result);
}

// A run without a result also reads as Ok; ask Has to tell them apart.
TRunState TStudyPlotData::State(uint64_t run) const {
  return Has(run) ? static_cast<TRunState>(StateCode(run) - 1) : TRunState::Ok;
}

// Needs the strides of a grid study. With strides 12, 4, 1 and counts 2, 3, 4, run 18 has the
// indexes 1, 1, 2.
uint64_t TStudyPlotData::GridIndex(uint64_t run, size_t axis) const {
  return run / FStride[axis] % std::max<uint64_t>(FStudy.Axes[axis].Count, 1);
}

std::string TStudyPlotData::ValueText(uint64_t run, size_t axis) const {
  if (FStudy.Combine.Kind == TCombineKind::Grid) return FStudy.Axes[axis].ValueText(GridIndex(run, axis));
  return FPlan.ValueText(run, axis);
}
