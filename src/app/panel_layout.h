#pragma once
// Where every control of the panel stands: one row per control, in 96-dpi pixels within its
// parent. Texts of the numeric fields and switches come from the model's panel table; the
// rows here carry only what that table does not (buttons, group boxes, the wave-crest label).

#include <span>

enum class TControlKind { GroupBox, Button, Label, Field, CheckBox, RadioButton };

struct TLayoutRow {
  const char* Name;     // "EdCourse"
  const char* Parent;   // "Panel1" or a group box's name
  TControlKind Kind;
  int Left, Top, Width, Height;
  int Tab;              // place in the parent's tab order; -1 for labels
  const char* Caption;  // buttons, group boxes and Label27; nullptr where the panel table has it
};

// Panel1's own children first, then each group's children, groups left to right.
std::span<const TLayoutRow> PanelLayout();

inline constexpr int kClientWidth = 1236;
inline constexpr int kClientHeight = 540;
inline constexpr int kPanelHeight = 145;
