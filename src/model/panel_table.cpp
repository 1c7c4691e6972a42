// The panel's controls as the main window's layout stores them, with the handlers their events
// run. Texts are exact, trailing blanks included; a bound of 0 is one the layout does not store.
#include "panel_table.h"

#include <array>

#include "form1.h"

namespace {

// Look and role are set independently: EdCourse is a State with the Plain look, EdVRot a State
// with the Grey one.
constexpr TFieldLook Plain = TFieldLook::Plain;
constexpr TFieldLook Grey = TFieldLook::Grey;
constexpr TFieldLook Light3D = TFieldLook::Light3D;
// The one look that TForm1's constructor acts on: it disables the control.
constexpr TFieldLook Disabled = TFieldLook::Disabled;

// The calculation stages read fields of this role and do not write them, so an entered value holds
// from step to step.
constexpr TFieldRole Input = TFieldRole::Input;
// EdHeel's role. While CbWave is checked, CalcWaves overwrites the field with FBaseHeel plus the
// three wave terms: base 15 and wave A's 7 at its crest, with B and C at zero, show 22. The base
// is therefore kept apart from the field's text.
constexpr TFieldRole HeelEntry = TFieldRole::InputOnEnter;
// A value that one step leaves in its field for the next to read back. The rounding of the write
// carries into the simulation, so changing such a row's DecimalDgits changes the results. EdCourse
// has 8 decimals: a turn speed of 0.004 over 0.1 s adds 0.0004, which three decimals would drop.
constexpr TFieldRole State = TFieldRole::State;
// Written by a stage that then goes on with its own unrounded variable, as CalcVane does with
// FMaxVaneRot, so the field's rounding does not reach the later arithmetic.
constexpr TFieldRole Result = TFieldRole::Result;
// Written and read back within the same stage, so its rounding, unlike a Result's, does enter the
// calculation: CalcVane takes the sine of what EdVAtt holds, not of the difference it wrote there.
constexpr TFieldRole Intermediate = TFieldRole::Intermediate;
constexpr TFieldRole NotUsed = TFieldRole::NotUsed;

// The linkage's plain ratios have no unit.
constexpr const char* kRatio = "ratio";

// Fields, switches and kGroups refer to a group by these same constants, so a caption changed here
// changes on both sides together. EdTime, EdTimeStep and CbTimer carry an empty group instead.
constexpr const char* kWaveBox = "Wave box";
constexpr const char* kBase = "Base conditions";
constexpr const char* kVane = "Wind Vane";
constexpr const char* kServo = "Servo Oar";
constexpr const char* kRudder = " Rudder";  // the group box caption starts with a blank

constexpr const char* kHintHeel = "Current heel angle, hit the [Enter]-key to put in a new base heel value";
// CalcVane multiplies the sine of the attack angle by this factor and twice by the wind speed, so
// a larger value turns the vane faster: 3 with wind 10 at 90 degrees gives 300 degrees per second.
constexpr const char* kHintTcVRot =
    "Vane rotational time constant. Physically represents the speed of reaction of the vane "
    "according to its mass";
// The factor scales a sine, not an angle: 0.5 with vane and pendulum 30 degrees apart gives the
// arc sine of 0.25, an oar rotation of about 14.5 degrees.
constexpr const char* kHintVSturnTrm =
    "Transm. factor of the Murray linkage: vane to oar (Physically represents the relation "
    "between vert. distance of the turning point from the servo pendulum axis towards the "
    "distance of the turning point from the vertical servo oar tilt axis)";
// Ship speed enters squared: an attack of 30 degrees, a constant of 1 and 3 m/s give 0.5 * 1 * 9 =
// 4.5 degrees per second, or 0.45 degrees in a step of 0.1 s.
constexpr const char* kHintSpendDT =
    "Servo pendulum speed in degrees per second. Strongly is related to the area relations "
    "between servo oar and rudder - latter fixed by the time constant below";
constexpr const char* kHintTcTrnChange =
    "Factor for the steady state boat's turning speed in \u00B0/s according to defined Speed "
    "and rudder angle";
// A rudder angle of 10 degrees at 3 m/s with a factor of 0.26 gives 7.8. The boat approaches that
// by 40 % of the gap in each step: from 0 it turns at 3.12, then at 4.992.
constexpr const char* kHintSdStTurnSpd =
    "Steady-State Turn Speed of the boat at certain rudder angle and speed [\u00B0/s]";

// Name, group, label, caption, initial text, Minimum, Maximum, Digits, DecimalDgits, look, role,
// unit, label hint, field hint, member.
const std::array<TFieldSpec, 36> kFields{{
    {"EdTime", "", "Label7", "Time [s]", "0", 0, 999999, 10, 3, Light3D, State, "s", "", "", &TForm1::EdTime},
    {"EdTimeStep", "", "Label28", "TimeStep[1/s]", "10", 1, 100, 10, 3, Plain, Input, "1/s", "", "",
     &TForm1::EdTimeStep},

    {"EdSetCourse", kBase, "Label1", "SetCourse\u00B0", "90", 1, 180, 10, 3, Plain, Input, "\u00B0",
     "Course towards the apparent wind set by the windvane", "Course towards the apparent wind set by the windvane",
     &TForm1::EdSetCourse},
    {"EdCourse", kBase, "Label2", "Course\u00B0 ", "85,00000000", 1, 180, 12, 8, Plain, State, "\u00B0",
     "Current course towards the apparent wind", "Current course towards the wind", &TForm1::EdCourse},
    {"EdHeel", kBase, "Lbiheel", "Heel\u00B0", "15", -30, 90, 10, 3, Plain, HeelEntry, "\u00B0", kHintHeel, kHintHeel,
     &TForm1::EdHeel, &TForm1::EdHeelKeyDown},
    {"EdSpeed", kBase, "Label3", "Ship speed [m/s]", "3", 0.1, 10, 10, 3, Plain, Input, "m/s",
     "Ship speed in m/s (=knots/2)", "Ship speed in m/s (=knots/2)", &TForm1::EdSpeed},
    {"EdWindSpeed", kBase, "Label13", "Wind speed [m/s]", "10", 0.1, 10, 10, 3, Plain, Input, "m/s",
     "Wind speed [m/s], influences the reaction speed of the wind vane",
     "Wind speed in m/s (=knots/2), influences the reaction speed of the wind vane", &TForm1::EdWindSpeed},
    {"EdVaneTilt", kBase, "Label4", "Vane tilt\u00B0", "25", 1, 35, 10, 3, Plain, Input, "\u00B0",
     "Tilt angle of the wind vane axis towards the horizontal ", "Tilt angle of the vane axis", &TForm1::EdVaneTilt},

    {"EdMVRot", kVane, "Label8", "MaxVaneRot", "0", -89, 89, 10, 3, Grey, Result, "\u00B0",
     "Open loop vane rotation angle", "Open loop vane rotation angle", &TForm1::EdMVRot},
    {"EdVRot", kVane, "label10", "Vane rot\u00B0", "0", -89, 89, 10, 3, Grey, State, "\u00B0",
     "Current vane rotation angle", "Current vane rotation angle", &TForm1::EdVRot},
    {"EdVAtt", kVane, "Label19", "V-attack\u00B0", "0", -180, 180, 10, 3, Grey, Intermediate, "\u00B0",
     "Current attack angle of the wind at the vane", "Current attack angle of the wind at the vane", &TForm1::EdVAtt},
    {"EdVrotDT", kVane, "Label18", "VRot\u00B0/s", "0", -1000, 1000, 10, 3, Grey, Intermediate, "\u00B0/s",
     "Vane rotation speed in degrees per second", "Vane rotation speed in degrees per second", &TForm1::EdVrotDT},
    {"EdTcVRot", kVane, "Label9", "TcVrot [\u00B0/ m]", "3", 0.001, 1000, 10, 4, Plain, Input, "\u00B0/ m", kHintTcVRot,
     kHintTcVRot, &TForm1::EdTcVRot},

    {"EdVSturnTrm", kServo, "Label20", "VtoSturnTrm", "0,5", -45, 45, 10, 3, Plain, Input, kRatio, kHintVSturnTrm,
     kHintVSturnTrm, &TForm1::EdVSturnTrm},
    {"EdSpend", kServo, "Label25", "Pendulum\u00B0", "0", -45, 45, 10, 3, Grey, State, "\u00B0",
     "Current pendulum angle of the servo oar", "Current pendulum angle of the servo oar", &TForm1::EdSpend},
    {"EdSRot", kServo, "Label5", "Servo rot\u00B0", "0", -45, 45, 10, 3, Grey, Result, "\u00B0",
     "Servo oar rotation angle (=rotation around its vertical axis= servo oar tilt axis)", "", &TForm1::EdSRot},
    {"EdSAtt", kServo, "Label21", "S-attack\u00B0", "0", -180, 180, 10, 3, Grey, Intermediate, "\u00B0",
     "Attack angle of the water flowing around the servo oar", "Attack angle of the water flowing around the servo oar",
     &TForm1::EdSAtt},
    {"EdSpendDT", kServo, "Label22", "S-Pend\u00B0/s", "0", -1000, 1000, 10, 3, Grey, Intermediate, "\u00B0/s",
     kHintSpendDT, kHintSpendDT, &TForm1::EdSpendDT},
    {"EdTcSpend", kServo, "Label11", "TcSpend [\u00B0/m]", "40", 0.001, 1, 10, 4, Plain, Input, "\u00B0/m",
     "Time constant ruling the speed of the servo oar pendulum movement.",
     "Time constant ruling the speed of the servo oar pendulum movement.", &TForm1::EdTcSpend},

    {"EdSRTrm", kRudder, "Label17", "Servo/Ruder trm", "1", 0.001, 10, 10, 4, Plain, Input, kRatio,
     "Transmission factor between servo oar and rudder lever", "Transmission factor between servo oar and rudder lever",
     &TForm1::EdSRTrm},
    {"EdRrot", kRudder, "Label6", "Rudder rotation\u00B0", "0", -50, 50, 10, 3, Grey, Result, "\u00B0",
     "Rudder rotation angle", "Rudder rotation angle", &TForm1::EdRrot},
    {"EdTcTrnChange", kRudder, "Label12", "CRudder/Boatturn", "0,26", 0.001, 1000, 10, 4, Plain, Input, "1/m",
     kHintTcTrnChange, kHintTcTrnChange, &TForm1::EdTcTrnChange},
    {"EdSdStTurnSpd", kRudder, "Label23", "Std-State turn spd\u00B0/s", "0", -180, 180, 10, 3, Grey, Result, "\u00B0/s",
     kHintSdStTurnSpd, kHintSdStTurnSpd, &TForm1::EdSdStTurnSpd},
    {"EdCourseDT", kRudder, "Label24", "TurnSpd\u00B0/s", "0", -1000, 1000, 10, 3, Grey, State, "\u00B0/s",
     "Current turning speed of the boat in degrees per second, adds up or subtracts from the "
     "course ",
     "Current turning speed of the boat in degrees per second", &TForm1::EdCourseDT},

    {"EdPeriodA", kWaveBox, "Label14", "Period", "17,1", 0.6, 15, 10, 3, Plain, Input, "s", "", "", &TForm1::EdPeriodA},
    {"EdPeriodB", kWaveBox, "Label14", "Period", "5.1", 0.6, 15, 10, 3, Plain, Input, "s", "", "", &TForm1::EdPeriodB},
    {"EdPeriodC", kWaveBox, "Label14", "Period", "3.6", 0.6, 15, 10, 3, Plain, Input, "s", "", "", &TForm1::EdPeriodC},
    {"EdWaveDirA", kWaveBox, "Lb", "Direction", "90", 0, 180, 10, 3, Disabled, NotUsed, "\u00B0", "", "",
     &TForm1::EdWaveDirA},
    {"EdWaveDirB", kWaveBox, "Lb", "Direction", "90", 0.6, 15, 10, 3, Disabled, NotUsed, "\u00B0", "", "",
     &TForm1::EdWaveDirB},
    {"EdDirC", kWaveBox, "Lb", "Direction", "90", 0.6, 15, 10, 3, Disabled, NotUsed, "\u00B0", "", "", &TForm1::EdDirC},
    {"EdAddHeelA", kWaveBox, "Label15", "Add Heel", "7", -45, 45, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdAddHeelA},
    {"EdAddHeelB", kWaveBox, "Label15", "Add Heel", "2", 0.6, 15, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdAddHeelB},
    {"EdAddHeelC", kWaveBox, "Label15", "Add Heel", "0,5", 0.6, 15, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdAddHeelC},
    {"EdOffCA", kWaveBox, "Label16", "Course err", "3", -45, 45, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdOffCA},
    {"EdOffCB", kWaveBox, "Label16", "Course err", "1", 0.6, 15, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdOffCB},
    {"EdOffCC", kWaveBox, "Label16", "Course err", "1", 0.6, 15, 10, 3, Plain, Input, "\u00B0", "", "",
     &TForm1::EdOffCC},
}};

// The boxes with this hint gate CrestTurn, which acts at the first step where a wave's sine has
// stopped rising.
constexpr const char* kCrestHint =
    "Adds a sudden leeward turn out of the course towards the apparent wind at each wave crest, "
    "if checked";

constexpr TSwitchKind Check = TSwitchKind::CheckBox;
constexpr TSwitchKind Radio = TSwitchKind::RadioButton;

// The kind must agree with the one member pointer a row sets: TForm1's constructor chooses by
// kind, SetSwitch by which pointer is not null. The constructor applies the start states with
// SetChecked and does not call Click itself; CbTimer's row is the one that has a Click.
const std::array<TSwitchSpec, 7> kSwitches{{
    {"CbWave", Check, kWaveBox, "Add Waves", "", false, &TForm1::CbWave, nullptr},
    {"CbWCA", Check, kWaveBox, "", kCrestHint, false, &TForm1::CbWCA, nullptr},
    {"CbWCB", Check, kWaveBox, "", kCrestHint, false, &TForm1::CbWCB, nullptr},
    {"CbWCC", Check, kWaveBox, "", kCrestHint, false, &TForm1::CbWCC, nullptr},
    {"CbTimer", Check, "", "Timer On/Off", "", false, &TForm1::CbTimer, nullptr, &TForm1::CbTimerClick},
    {"RbUSU", Radio, kVane, "USU vane", "", true, nullptr, &TForm1::RbUSU},
    {"RbUSD", Radio, kVane, "USD vane", "", false, nullptr, &TForm1::RbUSD},
}};

// The handlers are member function pointers without arguments, so a view needs just a form to call
// one.
const std::array<TButtonSpec, 3> kButtons{{
    {"Button1", "OneStep 1/10 s", &TForm1::Button1Click},
    {"Button2", "TimeReset", &TForm1::Button2Click},
    {"BtnAbout", "About", &TForm1::BtnAboutClick},
}};

// The boxes stand in the order in which their groups first appear in kFields.
const std::array<TGroupSpec, 5> kGroups{{
    {"GroupBox5", kBase},
    {"GroupBox4", kVane},
    {"GroupBox3", kServo},
    {"GroupBox2", kRudder},
    {"GroupBox1", kWaveBox},
}};

// The crest row's label shares the hint of its check boxes.
const std::array<TLabelSpec, 1> kLabels{{
    {"Label27", "Wave crest", kCrestHint},
}};

// Holds no interval or enabled state: TForm1's constructor sets those itself, to 50 and off.
const TTimerSpec kTimer{"Tm", &TForm1::Tm, &TForm1::TmTimer};

}  // namespace

// The switch has no default, so a compiler can warn when a new role lacks its text.
const char* FieldRoleText(TFieldRole role) {
  switch (role) {
    case TFieldRole::Input: return "input";
    case TFieldRole::InputOnEnter: return "input on Enter, result with waves on";
    case TFieldRole::State: return "state";
    case TFieldRole::Result: return "result";
    case TFieldRole::Intermediate: return "intermediate";
    case TFieldRole::NotUsed: return "not used";
  }
  // Reached for a value that is none of the enumerators; an empty text spares callers a null
  // check.
  return "";
}

// The spans view static arrays without copying them, so they stay valid after the call, and they
// keep the row order in which TForm1's constructor sets up the controls.
std::span<const TFieldSpec> PanelFields() { return kFields; }
std::span<const TSwitchSpec> PanelSwitches() { return kSwitches; }
std::span<const TButtonSpec> PanelButtons() { return kButtons; }
std::span<const TGroupSpec> PanelGroups() { return kGroups; }
std::span<const TLabelSpec> PanelLabels() { return kLabels; }
const TTimerSpec& PanelTimer() { return kTimer; }
