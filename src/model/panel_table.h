#pragma once
// The parameter panel as data: one row per numeric field, in the panel's order (groups left to
// right, fields top to bottom), and one row per switch. The form builds its controls from these
// rows and the views take captions and hints from them.

#include <span>

class TEditNb;
class TCheckBox;
class TRadioButton;
class TForm1;

enum class TFieldLook { Plain, Grey, Light3D, Disabled };

struct TFieldSpec {
  const char* Name;          // "EdCourse"
  const char* Group;         // "Base conditions"; "" for the left column
  const char* LabelName;     // "Label2"
  const char* LabelCaption;  // "Course° " (UTF-8)
  const char* InitialText;   // "85,00000000", character for character
  double Minimum;            // 0 when the form stores none (applied only when not 0)
  double Maximum;            // applied before Minimum, only when not 0
  int Digits;
  int DecimalDgits;
  TFieldLook Look;
  const char* LabelHint;  // "" when the label has none
  const char* FieldHint;  // the field's own hint text ("" when none)
  TEditNb TForm1::*Field;
};

enum class TSwitchKind { CheckBox, RadioButton };

struct TSwitchSpec {
  const char* Name;     // "CbWave"
  TSwitchKind Kind;
  const char* Group;    // "Wave box"; "" for the left column
  const char* Caption;  // "" when none
  const char* Hint;     // "" when none
  bool CheckedAtStart;
  TCheckBox TForm1::*CheckBox;        // set for check boxes
  TRadioButton TForm1::*RadioButton;  // set for radio buttons
};

// The 36 numeric fields in table order.
std::span<const TFieldSpec> PanelFields();
// CbWave, CbWCA, CbWCB, CbWCC, CbTimer, RbUSU, RbUSD.
std::span<const TSwitchSpec> PanelSwitches();
