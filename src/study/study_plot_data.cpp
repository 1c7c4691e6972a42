#include "study_plot_data.h"

#include <cmath>
#include <limits>

#include "study_csv.h"

TRunState RunStateOf(const TStudyResult& result) {
  if (result.Status.starts_with(kStatusFaultPrefix)) return TRunState::Fault;
  if (result.Status == kStatusDiverged) return TRunState::Diverged;
  return TRunState::Ok;
}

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
  FValue.assign(FPlan.Count(), std::numeric_limits<float>::quiet_NaN());
  FState.assign(FPlan.Count(), kNone);
  if (study.Combine.Kind == TCombineKind::Grid) {
    FStride.assign(study.Axes.size(), 1);
    for (size_t a = study.Axes.size(); a-- > 1;)
      FStride[a - 1] = FStride[a] * std::max<uint64_t>(study.Axes[a].Count, 1);
  }
}

void TStudyPlotData::Add(const TStudyResult& result) {
  const uint64_t run = result.Index;
  if (run >= FPlan.Count()) return;
  if (FState[run] != kNone) {
    --FAdded;
    if (std::isfinite(Value(run))) --FWithValue;
    FWide.erase(run);
    if (FState[run] != static_cast<uint8_t>(TRunState::Ok)) --FNotOk;
  }
  const TRunState state = RunStateOf(result);
  const double value = MetricNumber(result.Metrics, FMetric).value_or(kNoValue);
  // A float holds a normal value within its range (a cast of one beyond it is undefined).
  const double magnitude = std::fabs(value);
  const bool fits = !std::isfinite(value) || value == 0 ||
                    (magnitude <= std::numeric_limits<float>::max() && magnitude >= std::numeric_limits<float>::min());
  FValue[run] = fits ? static_cast<float>(value) : std::numeric_limits<float>::quiet_NaN();
  if (!fits) FWide[run] = value;
  FState[run] = static_cast<uint8_t>(state);
  ++FAdded;
  if (std::isfinite(value)) ++FWithValue;
  if (state != TRunState::Ok) ++FNotOk;
}

void TStudyPlotData::Add(std::span<const TStudyResult> results) {
  for (const TStudyResult& result : results) Add(result);
}

double TStudyPlotData::Value(uint64_t run) const {
  if (run >= FValue.size()) return kNoValue;
  const float narrow = FValue[run];
  if (!std::isnan(narrow)) return narrow;
  const auto wide = FWide.find(run);
  return wide == FWide.end() ? kNoValue : wide->second;
}

TRunState TStudyPlotData::State(uint64_t run) const {
  return Has(run) ? static_cast<TRunState>(FState[run]) : TRunState::Ok;
}

uint64_t TStudyPlotData::GridIndex(uint64_t run, size_t axis) const {
  return run / FStride[axis] % std::max<uint64_t>(FStudy.Axes[axis].Count, 1);
}

std::string TStudyPlotData::ValueText(uint64_t run, size_t axis) const {
  if (FStudy.Combine.Kind == TCombineKind::Grid) return FStudy.Axes[axis].ValueText(GridIndex(run, axis));
  return FPlan.ValueText(run, axis);
}
