#pragma once
// What a study's plot keeps of its runs: for the one metric it draws, each run's value exactly as
// its row holds it and how the run ended, eight bytes and two bits a run, nothing more. The
// values of a run's axes come from the study's plan when the picture is drawn, so that a plot of
// a million runs holds no million texts: the command line adds each result as its row is
// written and keeps no results of its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "metric_table.h"
#include "plot_types.h"
#include "run_plan.h"
#include "study_file.h"
#include "study_result.h"

class TStudyPlotData {
 public:
  // `study` and `metric` must outlive the data.
  TStudyPlotData(const TStudy& study, const TMetricSpec& metric);
  // The same with the study's plan made already (it must outlive the data), so that a plan's
  // tables (a Latin hypercube's strata) are not held twice.
  TStudyPlotData(const TStudy& study, const TRunPlan& plan, const TMetricSpec& metric);
  TStudyPlotData(const TStudyPlotData&) = delete;
  TStudyPlotData& operator=(const TStudyPlotData&) = delete;

  // A run's result; one of a run that is not in the plan is ignored, a later one of the same
  // run takes the earlier one's place.
  void Add(const TStudyResult& result);
  void Add(std::span<const TStudyResult> results);

  const TStudy& Study() const { return FStudy; }
  const TRunPlan& Plan() const { return FPlan; }
  const TMetricSpec& Metric() const { return FMetric; }
  uint64_t Runs() const { return FPlan.Count(); }

  bool Has(uint64_t run) const { return run < FValue.size() && StateCode(run) != kNone; }
  // The metric of the run, the double its row's text reads back as; kNoValue when it is empty
  // or the run has no result.
  double Value(uint64_t run) const { return run < FValue.size() ? FValue[run] : kNoValue; }
  TRunState State(uint64_t run) const;

  // The results added, those with a value, and those whose run did not end well.
  uint64_t Added() const { return FAdded; }
  uint64_t WithValue() const { return FWithValue; }
  uint64_t NotOk() const { return FNotOk; }

  // The text of axis `axis` in run `run`, as the run typed it.
  std::string ValueText(uint64_t run, size_t axis) const;
  // For a grid, the place of run `run`'s value among the values of axis `axis`, and the runs
  // between two values of an axis (the run of values i, j, ... is the sum of each times it).
  uint64_t GridIndex(uint64_t run, size_t axis) const;
  uint64_t GridStride(size_t axis) const { return FStride[axis]; }

 private:
  // A run's state in two bits: kNone without a result, else its TRunState plus one.
  static constexpr uint8_t kNone = 0;
  uint8_t StateCode(uint64_t run) const { return (FState[run / 4] >> (run % 4 * 2)) & 3; }
  void SetStateCode(uint64_t run, uint8_t code);
  void Prepare();

  const TStudy& FStudy;
  const TMetricSpec& FMetric;
  std::optional<TRunPlan> FOwnPlan;
  const TRunPlan& FPlan;
  // Per run, exact: a rounder value (a float's seven digits) moves the points of an axis that
  // spans a narrow range, changes a legend's digits and the order of effects that differ
  // little, where the scale draws what the rows hold.
  std::vector<double> FValue;
  std::vector<uint8_t> FState;    // four runs a byte: each one's StateCode
  std::vector<uint64_t> FStride;  // grid: runs between two values of an axis
  uint64_t FAdded = 0, FWithValue = 0, FNotOk = 0;
};

// How a run ended, from its status ("fault: ...", "diverged", "ok").
TRunState RunStateOf(const TStudyResult& result);
