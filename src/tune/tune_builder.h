#pragma once
// A tune file made from the Tune mode of the Parameter study window: up to kMaxTuneWindowFields
// fields searched (a numeric field between two bounds, linearly or on its logarithm; a check box,
// the vane or a field's typed values as a choice), one or two objectives (a metric, or a metric
// plus a weighted second one), constraints, the sea states, the budget and its seed, then the
// script the study window writes for the same base panel, metric window, run length and
// set-course step (study_builder). The text is what the window runs and what "Save as tune
// file…" saves, so `vanesim-cli tune` on the saved file gives the same evaluations. It reads:
//
//   tune NAME LO HI  |  tune NAME log LO HI  |  tune NAME V1 V2 ...   (each field in turn)
//   minimize|maximize METRIC [+ W*METRIC2]                              (each objective)
//   subject METRIC <=|>= V                                              (each constraint)
//   seeds 0 N-1 [max]                                                   (N sea states, N > 1)
//   budget N SEED
//   the study builder's script: the base panel's lines less those that would undo a tuned
//   field, the metric window, the run's steps and the set-course step.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study_builder.h"

inline constexpr size_t kMaxTuneWindowFields = kMaxStudyWindowAxes;

struct TTuneFieldSetting {
  std::string Field;   // a numeric input ("EdTcVRot"), a check box ("CbWave") or "Vane"
  bool Log = false;    // a numeric field searched on its logarithm
  std::string Lo, Hi;  // as typed, for a numeric field searched between bounds
  // As typed, values separated by blanks or semicolons: a choice among them (a check box's "0 1",
  // the vane's "USU USD", three or more values of a field). Empty for a field between bounds.
  std::string Choices;
};

struct TTuneObjectiveSetting {
  bool Maximize = false;
  std::string Metric;
  // An optional second term, "W*METRIC2": both empty for none.
  std::string Weight, Metric2;
};

struct TTuneConstraintSetting {
  std::string Metric;
  bool AtMost = true;  // <=; false: >=
  std::string Bound;   // as typed
};

struct TTuneSettings {
  std::vector<TTuneFieldSetting> Fields;          // at most kMaxTuneWindowFields
  std::vector<TTuneObjectiveSetting> Objectives;  // one or two
  std::vector<TTuneConstraintSetting> Constraints;
  uint64_t SeaStates = 1;                  // 1: the fresh form's seed; N > 1: seeds 0 to N-1
  bool Worst = false;                      // over the sea states, the worst instead of the mean
  std::string Budget = "100", Seed = "0";  // as typed
  // The run, as the study mode has it (its axes and design are not used).
  TStudySettings Run;
};

// Builds the text; false with what is wrong ("first field: LO must lie below HI", "budget: a
// budget of 5 is below one generation (8 points)") when the settings make no tune file. The text
// is checked by ParseTuneFile, its errors named by the part of the settings their line comes from.
bool BuildTuneText(const TTuneSettings& settings, std::string& text, std::string& error);
