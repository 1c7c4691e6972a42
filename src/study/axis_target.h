#pragma once
// What a study axis names and how one of its values is put into a fresh form: a numeric field
// (the text is typed, verbatim), the random generator's seed, a check box (0 or 1) or the vane
// type (USU or USD, clicking that radio button).

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "random_generator.h"

struct TFieldSpec;
struct TSwitchSpec;
class TForm1;

enum class TAxisKind { Field, Seed, CheckBox, Vane };

struct TAxisTarget {
  TAxisKind Kind = TAxisKind::Field;
  const TFieldSpec* Field = nullptr;    // set for a numeric field
  const TSwitchSpec* Switch = nullptr;  // set for a check box
};

inline constexpr std::string_view kSeedAxisName = "Seed";
inline constexpr std::string_view kVaneAxisName = "Vane";

// The target of a name of the panel table, "Seed" or "Vane"; nullopt for any other name.
std::optional<TAxisTarget> FindAxisTarget(std::string_view name);

// Every name FindAxisTarget knows, in panel order (without "Seed" when `withSeed` is false, for
// the inputs that take no seed), for suggesting the nearest to a misspelt one.
std::vector<std::string_view> AxisTargetNames(bool withSeed = true);

// Whether `text` is a value the target accepts: for a field a number as the field reads it (a
// text the field would silently read as 0 is refused), for Seed a whole number from 0 to
// 4294967295, for a check box "0" or "1", for the vane "USU" or "USD".
bool IsAxisValue(const TAxisTarget& target, std::string_view text);

// Puts one value (IsAxisValue holds) into the form as a user would: types the field's text,
// then presses Enter when the field has a key handler (EdHeel, whose value the model takes only
// on Enter);
// sets the box or the vane's radio button as SetSwitch does (a click handler runs when the state
// changes: CbTimer's); hands a seed to `setSeed`.
void ApplyAxisValue(TForm1& form, const TAxisTarget& target, std::string_view text,
                    const std::function<void(uint32_t seed)>& setSeed);
