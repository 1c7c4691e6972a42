/*
 * Holds the fixed positions, sizes and tab order of the panel's controls as one compile-time table
 * and hands out a read-only view of it. Rows refer to each other by name alone: a row's Parent is
 * the Name of a group box row, or Panel1, which has no row of its own. Each group box row stands
 * above the rows of its children, so a single pass from top to bottom meets a parent before
 * anything placed in it. Nothing here changes at run time, and no widget is created here.
 */
#include "panel_layout.h"

#include <array>

namespace {

using K = TControlKind;

// Left and Top count from the parent's corner, so moving a group moves its contents: EdCourse at
// 80, 34 in GroupBox5 at 125, 2 lands at 205, 36 in Panel1. Tab numbers run from 0 within each
// parent, without gaps or repeats, whatever the row order. Panel1 passes its groups right to left,
// GroupBox1 at 4 to GroupBox5 at 8. GroupBox1 goes down each wave's column, 1 to 4, 5 to 8, 9 to
// 12, then along the check boxes, 13 to 15. Names also key the model's panel table, so a rename
// concerns both.
constexpr std::array kRows = std::to_array<TLayoutRow>({
    // The left column and the five groups.
    {"Button1", "Panel1", K::Button, 9, 8, 110, 25, 0},
    {"Button2", "Panel1", K::Button, 9, 34, 110, 25, 1},
    {"CbTimer", "Panel1", K::CheckBox, 9, 60, 89, 17, 3},
    {"Label7", "Panel1", K::Label, 9, 76, 38, 13, -1},
    {"EdTime", "Panel1", K::Field, 72, 75, 47, 13, 2},
    {"Label28", "Panel1", K::Label, 9, 94, 67, 13, -1},
    {"EdTimeStep", "Panel1", K::Field, 82, 93, 37, 19, 10},
    {"BtnAbout", "Panel1", K::Button, 9, 113, 110, 25, 9},
    {"GroupBox5", "Panel1", K::GroupBox, 125, 2, 162, 140, 8},
    {"GroupBox4", "Panel1", K::GroupBox, 291, 2, 146, 140, 7},
    {"GroupBox3", "Panel1", K::GroupBox, 442, 2, 145, 140, 6},
    {"GroupBox2", "Panel1", K::GroupBox, 590, 2, 179, 140, 5},
    {"GroupBox1", "Panel1", K::GroupBox, 773, 2, 189, 140, 4},
    // Base conditions.
    {"Label1", "GroupBox5", K::Label, 37, 15, 55, 13, -1},
    {"EdSetCourse", "GroupBox5", K::Field, 94, 13, 57, 19, 3},
    {"Label2", "GroupBox5", K::Label, 37, 37, 42, 13, -1},
    {"EdCourse", "GroupBox5", K::Field, 80, 34, 71, 19, 0},
    {"Lbiheel", "GroupBox5", K::Label, 66, 56, 26, 13, -1},
    {"EdHeel", "GroupBox5", K::Field, 94, 54, 57, 19, 1},
    {"Label3", "GroupBox5", K::Label, 12, 75, 80, 13, -1},
    {"EdSpeed", "GroupBox5", K::Field, 94, 74, 57, 19, 4},
    {"Label13", "GroupBox5", K::Label, 8, 96, 84, 13, -1},
    {"EdWindSpeed", "GroupBox5", K::Field, 94, 94, 57, 19, 2},
    {"Label4", "GroupBox5", K::Label, 48, 116, 44, 13, -1},
    {"EdVaneTilt", "GroupBox5", K::Field, 94, 114, 57, 19, 5},
    // Wind Vane.
    {"Label8", "GroupBox4", K::Label, 9, 15, 61, 13, -1},
    {"EdMVRot", "GroupBox4", K::Field, 73, 13, 64, 19, 0},
    {"label10", "GroupBox4", K::Label, 24, 37, 46, 13, -1},
    {"EdVRot", "GroupBox4", K::Field, 73, 34, 64, 19, 3},
    {"Label19", "GroupBox4", K::Label, 24, 56, 45, 13, -1},
    {"EdVAtt", "GroupBox4", K::Field, 73, 54, 64, 19, 2},
    {"Label18", "GroupBox4", K::Label, 32, 76, 37, 13, -1},
    {"EdVrotDT", "GroupBox4", K::Field, 73, 74, 64, 19, 4},
    {"Label9", "GroupBox4", K::Label, 9, 96, 62, 13, -1},
    {"EdTcVRot", "GroupBox4", K::Field, 73, 94, 64, 19, 1},
    {"RbUSU", "GroupBox4", K::RadioButton, 3, 121, 74, 15, 5},
    {"RbUSD", "GroupBox4", K::RadioButton, 74, 122, 66, 14, 6},
    // Servo Oar.
    {"Label20", "GroupBox3", K::Label, 15, 16, 60, 13, -1},
    {"EdVSturnTrm", "GroupBox3", K::Field, 79, 14, 55, 19, 5},
    {"Label25", "GroupBox3", K::Label, 24, 37, 51, 13, -1},
    {"EdSpend", "GroupBox3", K::Field, 79, 35, 55, 19, 1},
    {"Label5", "GroupBox3", K::Label, 25, 57, 50, 13, -1},
    {"EdSRot", "GroupBox3", K::Field, 79, 55, 55, 19, 3},
    {"Label21", "GroupBox3", K::Label, 30, 77, 45, 13, -1},
    {"EdSAtt", "GroupBox3", K::Field, 79, 75, 55, 19, 0},
    {"Label22", "GroupBox3", K::Label, 27, 97, 48, 13, -1},
    {"EdSpendDT", "GroupBox3", K::Field, 79, 95, 55, 19, 2},
    {"Label11", "GroupBox3", K::Label, 8, 117, 69, 13, -1},
    {"EdTcSpend", "GroupBox3", K::Field, 79, 115, 55, 19, 4},
    // Rudder; the row at top 95 stays empty.
    {"Label17", "GroupBox2", K::Label, 14, 16, 80, 13, -1},
    {"EdSRTrm", "GroupBox2", K::Field, 111, 14, 54, 19, 3},
    {"Label6", "GroupBox2", K::Label, 13, 37, 81, 13, -1},
    {"EdRrot", "GroupBox2", K::Field, 111, 35, 54, 19, 2},
    {"Label12", "GroupBox2", K::Label, 16, 58, 88, 13, -1},
    {"EdTcTrnChange", "GroupBox2", K::Field, 111, 55, 54, 19, 4},
    {"Label23", "GroupBox2", K::Label, 4, 77, 103, 13, -1},
    {"EdSdStTurnSpd", "GroupBox2", K::Field, 111, 75, 54, 19, 1},
    {"Label24", "GroupBox2", K::Label, 40, 117, 54, 13, -1},
    {"EdCourseDT", "GroupBox2", K::Field, 111, 115, 54, 19, 0},
    // Wave box: one column per wave A, B, C.
    {"CbWave", "GroupBox1", K::CheckBox, 12, 16, 73, 17, 0},
    {"Label14", "GroupBox1", K::Label, 31, 36, 30, 13, -1},
    {"EdPeriodA", "GroupBox1", K::Field, 66, 34, 34, 19, 1},
    {"EdPeriodB", "GroupBox1", K::Field, 106, 34, 34, 19, 5},
    {"EdPeriodC", "GroupBox1", K::Field, 146, 34, 34, 19, 9},
    {"Lb", "GroupBox1", K::Label, 19, 57, 42, 13, -1},
    {"EdWaveDirA", "GroupBox1", K::Field, 66, 55, 34, 19, 2},
    {"EdWaveDirB", "GroupBox1", K::Field, 106, 55, 34, 19, 6},
    {"EdDirC", "GroupBox1", K::Field, 146, 55, 34, 19, 10},
    {"Label15", "GroupBox1", K::Label, 18, 77, 43, 13, -1},
    {"EdAddHeelA", "GroupBox1", K::Field, 66, 75, 34, 19, 3},
    {"EdAddHeelB", "GroupBox1", K::Field, 106, 75, 34, 19, 7},
    {"EdAddHeelC", "GroupBox1", K::Field, 146, 75, 34, 19, 11},
    {"Label16", "GroupBox1", K::Label, 10, 97, 51, 13, -1},
    {"EdOffCA", "GroupBox1", K::Field, 66, 95, 34, 19, 4},
    {"EdOffCB", "GroupBox1", K::Field, 106, 95, 34, 19, 8},
    {"EdOffCC", "GroupBox1", K::Field, 146, 95, 34, 19, 12},
    {"Label27", "GroupBox1", K::Label, 9, 117, 55, 13, -1},
    {"CbWCA", "GroupBox1", K::CheckBox, 70, 116, 30, 17, 13},
    {"CbWCB", "GroupBox1", K::CheckBox, 110, 116, 30, 17, 14},
    {"CbWCC", "GroupBox1", K::CheckBox, 150, 116, 30, 17, 15},
});

}  // namespace

// The span copies nothing: it points into kRows, which has static storage, so the rows and their
// name pointers stay valid after the return and a caller may keep them. Its length follows the
// table, since to_array counts the rows, so adding a row needs no count changed elsewhere.
std::span<const TLayoutRow> PanelLayout() { return kRows; }
