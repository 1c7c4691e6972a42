#pragma once
// A study file made from the settings of the Parameter study window: up to two numeric fields
// varied (a range, a log range or a typed list), optionally several sea states, the base panel
// as script lines, the metric window, the run length and an optional set-course step. The text
// is what the window runs and what it saves, so `vanesim-cli study` on the saved file gives the
// same rows. It reads, top to bottom:
//
//   vary FIELD range|log FROM TO COUNT   or   vary FIELD V1 V2 ...   (each axis in turn)
//   vary Seed range 0 N-1 N              (N sea states, N > 1; one sea state is seed 0)
//   combine sobol N SEED | combine morris R SEED
//                                        (a sensitivity design: its axes are ranges, written with
//                                        a count of 2, which the design does not use)
//   the base panel's lines, less those that would undo an axis: typing (or keys into) a varied
//   field, a seed when the seed is varied, and the time (each run starts at time 0, so that the
//   run length, the metric window and the step count from the run's start)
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
  std::string Field;  // the field's name, "EdSpeed"
  TSpacing Spacing = TSpacing::Linear;
  std::string From, To, Count;  // as typed, for Linear and Log
  std::string List;             // as typed, for List: values separated by blanks or semicolons
};

// How the values of the axes are combined: every combination, or a design for a sensitivity
// analysis (Saltelli's scheme for Sobol indices, Morris' trajectories).
enum class TStudyDesign { Grid, Sobol, Morris };

struct TDesignSetting {
  TStudyDesign Kind = TStudyDesign::Grid;
  uint64_t Runs = 256;  // Sobol: base samples (a power of two); Morris: trajectories
  uint32_t Seed = 1;
};

struct TSetCourseStep {
  std::string At;  // seconds from the run's start, as typed
  std::string To;  // the new set course, as typed
};

inline constexpr size_t kMaxStudyWindowAxes = 2;

struct TStudySettings {
  std::vector<TStudyAxisSetting> Axes;       // at most kMaxStudyWindowAxes
  uint64_t SeaStates = 1;                    // 1: one sea state (seed 0); N > 1: seeds 0 to N-1
  std::vector<std::string> BaseLines;        // the base panel as script lines
  double StepsPerSecond = 10;                // the base panel's time step, which turns seconds into steps
  std::string RunSeconds = "60";             // as typed
  std::string MeasureFrom, MeasureTo, Band;  // as typed; empty: the default
  std::optional<TSetCourseStep> CourseStep;
  TDesignSetting Design;
};

// Which setting a line of the text comes from, and where an error is.
enum class TStudyPart { Header, FirstAxis, SecondAxis, SeaStates, Base, Window, RunLength, CourseStep, Design };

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

// Builds the text; false with the part at fault and what is wrong when a setting cannot be
// written as a study (too many axes, an empty list, a run length that is no number of steps, a
// step outside the run ...). What the text says is checked by ParseBuiltStudy.
bool BuildStudyText(const TStudySettings& settings, TBuiltStudy& built, TBuildError& error);

// The part that line `line` (from 1) of the text comes from; Header beyond the text.
TStudyPart PartOfLine(const TBuiltStudy& built, int line);

// ParseStudy on the built text, an error reported at the part its line comes from.
bool ParseBuiltStudy(const TBuiltStudy& built, TStudy& study, TBuildError& error);
