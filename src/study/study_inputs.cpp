/*
 * Builds from the panel's tables the lists of settings a study may vary, and finds an entry by its
 * field or switch name. Each list is built on first use and then kept unchanged until the program
 * ends, so the pointers the lookups return stay valid.
 */
#include "study_inputs.h"

#include <map>

#include "form1.h"
#include "panel_table.h"
#include "script_words.h"

namespace {

std::vector<TStudyInput> MakeInputs() {
  std::map<std::string, int> shared;  // how many fields carry each caption
  for (const TFieldSpec& field : PanelFields()) ++shared[std::string(TrimBlanks(field.LabelCaption))];
  std::map<std::string, int> seen;
  std::vector<TStudyInput> inputs;
  for (const TFieldSpec& field : PanelFields()) {
    const std::string caption(TrimBlanks(field.LabelCaption));
    // Counted before the filter below, so a field that is left out still takes its place: when the
    // first of two fields with one caption is skipped, the other is numbered 2.
    const int place = ++seen[caption];
    if (field.Look != TFieldLook::Plain || field.Field == &TForm1::EdTimeStep) continue;
    inputs.push_back({&field, shared[caption] > 1 ? caption + " " + std::to_string(place) : caption});
  }
  return inputs;
}

}  // namespace

std::span<const TStudyInput> StudyInputs() {
  static const std::vector<TStudyInput> inputs = MakeInputs();
  return inputs;
}

const TStudyInput* FindStudyInput(std::string_view name) {
  for (const TStudyInput& input : StudyInputs()) {
    if (name == input.Field->Name) return &input;
  }
  return nullptr;
}

std::span<const TStudySwitchInput> StudySwitchInputs() {
  static const std::vector<TStudySwitchInput> inputs = [] {
    std::vector<TStudySwitchInput> boxes;
    for (const TSwitchSpec& box : PanelSwitches()) {
      if (box.Kind != TSwitchKind::CheckBox || box.Click != nullptr) continue;
      const std::string caption(TrimBlanks(box.Caption));
      boxes.push_back({&box, caption.empty() ? std::string(box.Name) : caption});
    }
    return boxes;
  }();
  return inputs;
}

const TStudySwitchInput* FindStudySwitchInput(std::string_view name) {
  for (const TStudySwitchInput& input : StudySwitchInputs()) {
    if (name == input.Switch->Name) return &input;
  }
  return nullptr;
}
