#pragma once
// The parameter panel as data: one row per numeric field, in the panel's order (groups left to
// right, fields top to bottom), one per switch, button, group box and free label, and the timer.
// A row names the control's member of the form and the handler its event runs, so the form
// builds its controls from these rows, every front end (the window, the script runner) looks
// controls up and wires them through them, and the views take every caption and hint from them.

#include <cstdint>
#include <span>
#include <string_view>

#include "key_event.h"

class TEditNb;
class TCheckBox;
class TRadioButton;
class TTimer;
class TForm1;

// An event handler of the form, and a key handler of a field (the key may be changed).
using THandler = void (TForm1::*)();
using TKeyHandler = void (TForm1::*)(uint16_t& key, TShiftState shift);

enum class TFieldLook { Plain, Grey, Light3D, Disabled };

// What the model does with a field. Input: read, never written (a value outside the bounds is
// used as typed). State: read and written again in the same step, so a typed value is where the
// next step starts. Result: written for display, never read. Intermediate: written and at once
// read back, so overwritten before any typing counts. NotUsed: neither. EdHeel alone is
// InputOnEnter: read when Enter is pressed in it, written as a result while waves are on.
enum class TFieldRole { Input, InputOnEnter, State, Result, Intermediate, NotUsed };

// "input", "input on Enter, result with waves on", "state", "result", "intermediate", "not used".
const char* FieldRoleText(TFieldRole role);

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
  TFieldRole Role;
  const char* Unit;  // "°", "m/s", "°/ m" (UTF-8), as the caption shows it where it shows one; "ratio" for a ratio
  const char* LabelHint;  // "" when the label has none
  const char* FieldHint;  // the field's own hint text ("" when none)
  TEditNb TForm1::*Field;
  TKeyHandler KeyDown = nullptr;  // a key pressed in the field; nullptr when only the field hears it
};

enum class TSwitchKind { CheckBox, RadioButton };

struct TSwitchSpec {
  const char* Name;  // "CbWave"
  TSwitchKind Kind;
  const char* Group;    // "Wave box"; "" for the left column
  const char* Caption;  // "" when none
  const char* Hint;     // "" when none
  bool CheckedAtStart;
  TCheckBox TForm1::*CheckBox;        // set for check boxes
  TRadioButton TForm1::*RadioButton;  // set for radio buttons
  THandler Click = nullptr;           // runs after a click has toggled the box; nullptr: none
};

struct TButtonSpec {
  const char* Name;     // "Button1"
  const char* Caption;  // "OneStep 1/10 s"
  THandler Click;
};

struct TGroupSpec {
  const char* Name;     // "GroupBox5"
  const char* Caption;  // "Base conditions"
};

// A label that names no field (a row label of the wave group).
struct TLabelSpec {
  const char* Name;
  const char* Caption;
  const char* Hint;  // "" when none
};

struct TTimerSpec {
  const char* Name;  // "Tm"
  TTimer TForm1::*Timer;
  THandler Tick;
};

// The 36 numeric fields in table order.
std::span<const TFieldSpec> PanelFields();
// CbWave, CbWCA, CbWCB, CbWCC, CbTimer, RbUSU, RbUSD.
std::span<const TSwitchSpec> PanelSwitches();
// Button1, Button2, BtnAbout.
std::span<const TButtonSpec> PanelButtons();
// The five group boxes, left to right.
std::span<const TGroupSpec> PanelGroups();
std::span<const TLabelSpec> PanelLabels();
const TTimerSpec& PanelTimer();

// The first row whose `key` column (the name, unless told) is `name`; nullptr when there is
// none. Every lookup of a control or a label by name is this one.
template <class Row>
const Row* RowByName(std::span<const Row> rows, std::string_view name, const char* Row::*key = &Row::Name) {
  for (const Row& row : rows) {
    if (name == row.*key) return &row;
  }
  return nullptr;
}
