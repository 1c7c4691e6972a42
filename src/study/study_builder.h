#pragma once
// A study file made from the settings of the Parameter study window: up to kMaxStudyWindowAxes
// axes varied (a numeric field as a range, a log range or a typed list; a check box or the vane
// as a list of its values), optionally several sea states, a design (every combination, or a
// Latin hypercube of a number of runs), the base panel as script lines, the metric window, the
// run length and an optional set-course step. The text is what the window runs and what it
// saves, so `vanesim-cli study` on the saved file gives the same rows. It reads, top to bottom:
//
//   vary NAME range|log FROM TO COUNT   or   vary NAME V1 V2 ...   (each axis in turn)
//   vary Seed range 0 N-1 N              (N sea states, N > 1; one sea state is seed 0)
//   combine lhs|sobol|morris RUNS SEED   (only for a Latin hypercube or a sensitivity design; the
//                                        latter's axes are ranges, written with a count of 2,
//                                        which the design does not use)
//   the base panel's lines, less those that would undo an axis: typing (or keys into) a varied
//   field, setting a varied check box or the vane's buttons, a seed when the seed is varied, and
//   the time (each run starts at time 0, so that the run length, the metric window and the step
//   count from the run's start)
//   measure [from T] [to T] [band B]     (only when one of them is set)
//   step N                               (the run length at the base panel's time step)
//   or: step K / type EdSetCourse V / step N-K, for a set-course step to V at time T.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study_file.h"

enum class TSpacing { Linear, Log, List };

struct TStudyAxisSetting {
  // What varies: a numeric input's name ("EdSpeed"), a check box's ("CbWave") or "Vane"; a
  // check box and the vane take only a List ("0 1", "USU USD").
  std::string Field;
  TSpacing Spacing = TSpacing::Linear;
  std::string From, To, Count;  // as typed, for Linear and Log
  std::string List;             // as typed, for List: values separated by blanks or semicolons
};

// How the runs are chosen from the axes: every combination, a Latin hypercube of Runs runs, or a
// design for a sensitivity analysis (Saltelli's scheme of Runs base samples for Sobol indices,
// Morris' Runs trajectories), drawn from Seed (as typed).
enum class TStudyDesignKind { Grid, Lhs, Sobol, Morris };
inline bool IsSensitivityDesign(TStudyDesignKind kind) {
  return kind == TStudyDesignKind::Sobol || kind == TStudyDesignKind::Morris;
}
struct TStudyDesign {
  TStudyDesignKind Kind = TStudyDesignKind::Grid;
  std::string Runs, Seed;
};

struct TSetCourseStep {
  std::string At;  // seconds from the run's start, as typed
  std::string To;  // the new set course, as typed
};

inline constexpr size_t kMaxStudyWindowAxes = 4;

struct TStudySettings {
  std::vector<TStudyAxisSetting> Axes;  // at most kMaxStudyWindowAxes
  uint64_t SeaStates = 1;               // 1: one sea state (seed 0); N > 1: seeds 0 to N-1
  TStudyDesign Design;
  std::vector<std::string> BaseLines;        // the base panel as script lines
  double StepsPerSecond = 10;                // the base panel's time step, which turns seconds into steps
  std::string RunSeconds = "60";             // as typed
  std::string MeasureFrom, MeasureTo, Band;  // as typed; empty: the default
  std::optional<TSetCourseStep> CourseStep;
};

// Which setting a line of the text comes from, and where an error is.
enum class TStudyPart {
  Header,
  FirstAxis,
  SecondAxis,
  ThirdAxis,
  FourthAxis,
  SeaStates,
  Design,
  Base,
  Window,
  RunLength,
  CourseStep
};
static_assert(static_cast<size_t>(TStudyPart::FourthAxis) - static_cast<size_t>(TStudyPart::FirstAxis) + 1 ==
              kMaxStudyWindowAxes);

// The part of axis `axis` (from 0, below kMaxStudyWindowAxes).
TStudyPart AxisPart(size_t axis);

// "first axis", "metric window", ...
std::string_view StudyPartName(TStudyPart part);

struct TBuiltStudy {
  std::string Text;               // lines ending in "\n"
  std::vector<TStudyPart> Lines;  // the part of each line, from the first
};

struct TBuildError {
  TStudyPart Part = TStudyPart::Header;
  std::string What;
};

// A typed list's values: separated by blanks or semicolons (a comma is a decimal comma).
std::vector<std::string> ListValues(std::string_view text);

// Builds the text; false with the part at fault and what is wrong when a setting cannot be
// written as a study (too many axes, one varied twice, an empty list, a check box not as a list,
// a run length that is no number of steps, a step outside the run ...). What the text says is
// checked by ParseBuiltStudy.
bool BuildStudyText(const TStudySettings& settings, TBuiltStudy& built, TBuildError& error);

// The part that line `line` (from 1) of the text comes from; Header beyond the text.
TStudyPart PartOfLine(const TBuiltStudy& built, int line);

// ParseStudy on the built text, an error reported at the part its line comes from.
bool ParseBuiltStudy(const TBuiltStudy& built, TStudy& study, TBuildError& error);
