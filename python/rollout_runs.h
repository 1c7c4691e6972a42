#pragma once
// The runs of vanesim.rollout, without Python: each run a fresh form brought to the panel (the
// panel's script, as the window saves it), then the run's values put in as a study puts in an
// axis value, its seed, the metric window, and its steps; the samples it records are written,
// as they come, into rows of its own. The runs go to the study engine's ordered worker pool, a
// form per run and nothing shared while a run runs, so the rows and the results are the same
// bytes whatever the number of workers.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axis_target.h"
#include "metric_table.h"
#include "sample_rows.h"
#include "script_command.h"
#include "study_run.h"

struct TRolloutPlan {
  TStudyScript Panel;                     // the panel as its script, parsed
  std::vector<TAxisTarget> Targets;       // the fields given values, in order
  std::vector<std::string> Texts;         // run-major: run r's value of field f is Texts[r * Targets.size() + f]
  std::vector<uint32_t> Seeds;            // one per run; empty: every run's generator starts from 0
  std::optional<TScriptCommand> Measure;  // the `measure` of every run; none: the whole run
  uint64_t Runs = 0;
  uint64_t Steps = 0;
  bool KeepSamples = true;
};

struct TRolloutRun {
  uint64_t Samples = 0;  // the rows it recorded (at most one per step)
  std::string Status;    // "ok", "diverged" or "fault: FIRST MESSAGE", as a study's CSV says it
  TMetricValues Metrics;
};

struct TRolloutResult {
  // Runs x Steps rows when the samples are kept (run r's from row r * Steps), zero elsewhere.
  std::shared_ptr<TZeroedRows> Rows;
  std::vector<TRolloutRun> Runs;  // in run order
};

// Runs every run on `workers` workers. Setting `stop` (from any thread) stops the runs under way
// between two steps and starts no more: TScriptStopped is thrown and no result is kept.
TRolloutResult RunRollout(const TRolloutPlan& plan, int workers, const std::atomic<bool>& stop);
