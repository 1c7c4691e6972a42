/*
 * Turns an axis name into a target, checks a text against that target and puts the text into a
 * form. FindAxisTarget picks the kind and sets the pointer that goes with it; IsAxisValue and
 * ApplyAxisValue then switch on the kind, and ApplyAxisValue dereferences the pointer without a
 * test.
 */
#include "axis_target.h"

#include <string>

#include "form1.h"
#include "number_text.h"
#include "panel_switch.h"
#include "panel_table.h"

std::optional<TAxisTarget> FindAxisTarget(std::string_view name) {
  // The two fixed names are matched before the panel tables, so they win over a row of the same
  // name.
  if (name == kSeedAxisName) return TAxisTarget{TAxisKind::Seed};
  if (name == kVaneAxisName) return TAxisTarget{TAxisKind::Vane};
  if (const TFieldSpec* field = RowByName(PanelFields(), name)) return TAxisTarget{TAxisKind::Field, field, nullptr};
  const TSwitchSpec* box = RowByName(PanelSwitches(), name);
  // A switch of another kind, such as a radio button, is no axis by its own name.
  if (box && box->Kind == TSwitchKind::CheckBox) return TAxisTarget{TAxisKind::CheckBox, nullptr, box};
  return std::nullopt;
}

std::vector<std::string_view> AxisTargetNames(bool withSeed) {
  std::vector<std::string_view> names;
  for (const TFieldSpec& field : PanelFields()) names.emplace_back(field.Name);
  for (const TSwitchSpec& row : PanelSwitches()) {
    // The same filter as in FindAxisTarget, so that each suggested name resolves.
    if (row.Kind == TSwitchKind::CheckBox) names.emplace_back(row.Name);
  }
  if (withSeed) names.push_back(kSeedAxisName);
  names.push_back(kVaneAxisName);
  return names;
}

bool IsAxisValue(const TAxisTarget& target, std::string_view text) {
  switch (target.Kind) {
    case TAxisKind::Field: {
      double value = 0;
      // Only the success of the parse counts; the number is dropped, as the field later gets the
      // text itself.
      return ReadFieldNumber(text, value);
    }
    case TAxisKind::Seed: {
      uint64_t seed = 0;
      return ReadWholeNumber(text, kMaxSeed, seed);
    }
    case TAxisKind::CheckBox: return text == "0" || text == "1";
    case TAxisKind::Vane: return text == "USU" || text == "USD";
  }
  return false;
}

void ApplyAxisValue(TForm1& form, const TAxisTarget& target, std::string_view text,
                    const std::function<void(uint32_t seed)>& setSeed) {
  switch (target.Kind) {
    case TAxisKind::Field: {
      (form.*target.Field->Field).SetText(text);
      // A field whose value the model takes on a key (EdHeel: Enter takes the base heel) gets
      // that key too, through its handler in the panel table, as a user confirms what they typed.
      if (target.Field->KeyDown) {
        // Sent after SetText, so that the handler finds the new text in the field.
        uint16_t key = VK_RETURN;
        (form.*target.Field->KeyDown)(key, 0);
      }
      return;
    }
    case TAxisKind::Seed: {
      uint64_t seed = 0;
      // Nothing happens when the text does not parse or setSeed is empty. The bound kMaxSeed keeps
      // the cast from losing bits.
      if (ReadWholeNumber(text, kMaxSeed, seed) && setSeed) setSeed(static_cast<uint32_t>(seed));
      return;
    }
    case TAxisKind::CheckBox: SetSwitch(form, *target.Switch, text == "1"); return;
    case TAxisKind::Vane: {
      // "USU" looks up the row "RbUSU"; with no such row the form stays as it is.
      if (const TSwitchSpec* button = RowByName(PanelSwitches(), "Rb" + std::string(text))) {
        SetSwitch(form, *button, true);
      }
      return;
    }
  }
}
