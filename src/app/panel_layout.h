#pragma once
// Where every control of the panel stands: one row per control, in 96-dpi pixels within its
// parent, and its place in the tab order. Every caption and hint, and what each control does,
// comes from the model's panel table under the same name.

#include <span>

enum class TControlKind { GroupBox, Button, Label, Field, CheckBox, RadioButton };

struct TLayoutRow {
  const char* Name;    // "EdCourse"
  const char* Parent;  // "Panel1" or a group box's name
  TControlKind Kind;
  int Left, Top, Width, Height;
  int Tab;  // place in the parent's tab order; -1 for labels
};

// Panel1's own children first, then each group's children, groups left to right.
std::span<const TLayoutRow> PanelLayout();

inline constexpr int kClientWidth = 1236;
inline constexpr int kClientHeight = 540;
inline constexpr int kPanelHeight = 145;
