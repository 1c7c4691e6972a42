#pragma once
// A tune file: a study file whose axis lines are tune lines, then the script as in any study
// file (kept verbatim for the script parser).
//
//   tune NAME LO HI              a numeric field searched continuously in [LO, HI]
//   tune NAME log LO HI          the same on its logarithm (LO > 0)
//   tune NAME V1 V2 ...          a choice among the texts listed: Vane USU USD, a check box 0 1,
//                                or three or more values of a numeric field (two are LO HI)
//   minimize TERM [+ TERM ...]   TERM = METRIC or W*METRIC, W a positive number; one line, one
//   maximize TERM [+ TERM ...]   objective; two lines, a front of two objectives
//   subject METRIC <= V          a constraint (also >=); runs that fault or diverge are always
//                                infeasible
//   seeds A B [mean|max]         every point runs once per seed A..B, its metrics the mean (or
//                                the worst) over them; without it, once on the fresh form's seed
//   budget N [SEED]              at most N points evaluated, the search drawn from SEED (0)
//
// Blank lines and comments may stand among these lines; the first other line starts the
// script, and from there on an axis or tune line is an error. Numbers are read as a numeric
// field reads them, counts and seeds are plain digits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "axis_target.h"
#include "metric_table.h"
#include "study_file.h"

struct TTuneParameter {
  std::string Name;  // as written: "EdTcVRot", "Vane", "CbWave"
  TAxisTarget Target;
  int Line = 0;
  bool Choice = false;
  std::vector<std::string> Texts;  // a choice's texts, verbatim
  bool Log = false;                // a continuous field searched on its logarithm
  double Lo = 0, Hi = 0;           // a continuous field's bounds, Lo < Hi
};

struct TObjectiveTerm {
  const TMetricSpec* Metric = nullptr;
  double Weight = 1;
  std::string WeightText;  // as written; "" for a weight of 1 left out
};

struct TObjective {
  bool Maximize = false;
  std::vector<TObjectiveTerm> Terms;
  int Line = 0;
  // "rms_error + 0.3*rudder_rate_rms": the terms as written, joined by " + ".
  std::string Text() const;
};

struct TConstraint {
  const TMetricSpec* Metric = nullptr;
  bool AtMost = true;  // <=; false: >=
  double Bound = 0;
  std::string BoundText;  // as written
  int Line = 0;
  // "rudder_max <= 20".
  std::string Text() const;
};

struct TTuneSeeds {
  uint32_t First = 0, Last = 0;
  bool Worst = false;  // max: the worst over the seeds; else the mean
  int Line = 0;        // 0 when the file has no seeds line: one run on the fresh form's seed
  uint64_t Count() const { return uint64_t{Last} - First + 1; }
};

// What the file's search is made of, which follows from the file alone.
struct TTuneShape {
  size_t Dimensions = 0;      // continuous parameters
  uint64_t Combinations = 1;  // of the choices' texts
  size_t Population = 0;      // points per generation of each combination
  uint64_t Generations = 0;   // of each combination, generation 0 included
  uint64_t Evaluations() const { return Combinations * Population * Generations; }
};

struct TTuneFile {
  std::vector<TTuneParameter> Parameters;  // in file order
  std::vector<TObjective> Objectives;      // one or two
  std::vector<TConstraint> Constraints;
  TTuneSeeds Seeds;
  uint64_t Budget = 0;
  uint32_t BudgetSeed = 0;
  int BudgetLine = 0;
  std::vector<TScriptLine> Script;
  TTuneShape Shape;
};

// A file may list at most this many combinations of choices, each tuned on its own.
inline constexpr uint64_t kMaxChoiceCombinations = 16;
// The seeds one point may run over.
inline constexpr uint64_t kMaxTuneSeeds = 1000;

// Reads a whole tune file. On an error returns false with the line and what is wrong (the front
// end shows "FILE:LINE: WHAT"), and leaves `tune` empty.
bool ParseTuneFile(std::string_view text, TTuneFile& tune, TStudyError& error);
