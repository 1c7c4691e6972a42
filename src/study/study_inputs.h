#pragma once
// The numeric fields a user sets on the panel, as a study offers them for variation: the plain
// fields (white, typed into) of the panel table, except the time step. The grey fields show
// what the model computes and are rewritten at every step, the direction fields are disabled,
// and the time (the 3-D light field) is where a run stands, not a setting. The time step is
// left out because a study's run length is given in seconds and turned into a number of steps
// by the base panel's time step: varying it would change every run's length too.

#include <span>
#include <string>
#include <vector>

struct TFieldSpec;
struct TSwitchSpec;

struct TStudyInput {
  const TFieldSpec* Field = nullptr;
  // The label's caption without its trailing blanks; a caption that several fields share (the
  // wave box's "Period", "Add Heel", "Course err") gets the field's place among them, from 1.
  std::string Caption;
};

// In panel order.
std::span<const TStudyInput> StudyInputs();

// The input of that field name; nullptr for a field that is no input (and any other name).
const TStudyInput* FindStudyInput(std::string_view name);

// The check boxes a study offers for variation: those of the panel but the timer's (a run has
// no timer to switch), with their captions (a box without one is named by its name). The vane
// type is an axis too, by the name "Vane" (axis_target.h).
struct TStudySwitchInput {
  const TSwitchSpec* Switch = nullptr;
  std::string Caption;
};
std::span<const TStudySwitchInput> StudySwitchInputs();
const TStudySwitchInput* FindStudySwitchInput(std::string_view name);
