#include "panel_layout.h"

#include <array>

namespace {

using K = TControlKind;

constexpr std::array kRows = std::to_array<TLayoutRow>({
    // The left column and the five groups.
    {"Button1", "Panel1", K::Button, 9, 8, 110, 25, 0, "OneStep 1/10 s"},
    {"Button2", "Panel1", K::Button, 9, 34, 110, 25, 1, "TimeReset"},
    {"CbTimer", "Panel1", K::CheckBox, 9, 60, 89, 17, 3, nullptr},
    {"Label7", "Panel1", K::Label, 9, 76, 38, 13, -1, nullptr},
    {"EdTime", "Panel1", K::Field, 72, 75, 47, 13, 2, nullptr},
    {"Label28", "Panel1", K::Label, 9, 94, 67, 13, -1, nullptr},
    {"EdTimeStep", "Panel1", K::Field, 82, 93, 37, 19, 10, nullptr},
    {"BtnAbout", "Panel1", K::Button, 9, 113, 110, 25, 9, "About"},
    {"GroupBox5", "Panel1", K::GroupBox, 125, 2, 162, 140, 8, "Base conditions"},
    {"GroupBox4", "Panel1", K::GroupBox, 291, 2, 146, 140, 7, "Wind Vane"},
    {"GroupBox3", "Panel1", K::GroupBox, 442, 2, 145, 140, 6, "Servo Oar"},
    {"GroupBox2", "Panel1", K::GroupBox, 590, 2, 179, 140, 5, " Rudder"},
    {"GroupBox1", "Panel1", K::GroupBox, 773, 2, 189, 140, 4, "Wave box"},
    // Base conditions.
    {"Label1", "GroupBox5", K::Label, 37, 15, 55, 13, -1, nullptr},
    {"EdSetCourse", "GroupBox5", K::Field, 94, 13, 57, 19, 3, nullptr},
    {"Label2", "GroupBox5", K::Label, 37, 37, 42, 13, -1, nullptr},
    {"EdCourse", "GroupBox5", K::Field, 80, 34, 71, 19, 0, nullptr},
    {"Lbiheel", "GroupBox5", K::Label, 66, 56, 26, 13, -1, nullptr},
    {"EdHeel", "GroupBox5", K::Field, 94, 54, 57, 19, 1, nullptr},
    {"Label3", "GroupBox5", K::Label, 12, 75, 80, 13, -1, nullptr},
    {"EdSpeed", "GroupBox5", K::Field, 94, 74, 57, 19, 4, nullptr},
    {"Label13", "GroupBox5", K::Label, 8, 96, 84, 13, -1, nullptr},
    {"EdWindSpeed", "GroupBox5", K::Field, 94, 94, 57, 19, 2, nullptr},
    {"Label4", "GroupBox5", K::Label, 48, 116, 44, 13, -1, nullptr},
    {"EdVaneTilt", "GroupBox5", K::Field, 94, 114, 57, 19, 5, nullptr},
    // Wind Vane.
    {"Label8", "GroupBox4", K::Label, 9, 15, 61, 13, -1, nullptr},
    {"EdMVRot", "GroupBox4", K::Field, 73, 13, 64, 19, 0, nullptr},
    {"label10", "GroupBox4", K::Label, 24, 37, 46, 13, -1, nullptr},
    {"EdVRot", "GroupBox4", K::Field, 73, 34, 64, 19, 3, nullptr},
    {"Label19", "GroupBox4", K::Label, 24, 56, 45, 13, -1, nullptr},
    {"EdVAtt", "GroupBox4", K::Field, 73, 54, 64, 19, 2, nullptr},
    {"Label18", "GroupBox4", K::Label, 32, 76, 37, 13, -1, nullptr},
    {"EdVrotDT", "GroupBox4", K::Field, 73, 74, 64, 19, 4, nullptr},
    {"Label9", "GroupBox4", K::Label, 9, 96, 62, 13, -1, nullptr},
    {"EdTcVRot", "GroupBox4", K::Field, 73, 94, 64, 19, 1, nullptr},
    {"RbUSU", "GroupBox4", K::RadioButton, 3, 121, 74, 15, 5, nullptr},
    {"RbUSD", "GroupBox4", K::RadioButton, 74, 122, 66, 14, 6, nullptr},
    // Servo Oar.
    {"Label20", "GroupBox3", K::Label, 15, 16, 60, 13, -1, nullptr},
    {"EdVSturnTrm", "GroupBox3", K::Field, 79, 14, 55, 19, 5, nullptr},
    {"Label25", "GroupBox3", K::Label, 24, 37, 51, 13, -1, nullptr},
    {"EdSpend", "GroupBox3", K::Field, 79, 35, 55, 19, 1, nullptr},
    {"Label5", "GroupBox3", K::Label, 25, 57, 50, 13, -1, nullptr},
    {"EdSRot", "GroupBox3", K::Field, 79, 55, 55, 19, 3, nullptr},
    {"Label21", "GroupBox3", K::Label, 30, 77, 45, 13, -1, nullptr},
    {"EdSAtt", "GroupBox3", K::Field, 79, 75, 55, 19, 0, nullptr},
    {"Label22", "GroupBox3", K::Label, 27, 97, 48, 13, -1, nullptr},
    {"EdSpendDT", "GroupBox3", K::Field, 79, 95, 55, 19, 2, nullptr},
    {"Label11", "GroupBox3", K::Label, 8, 117, 69, 13, -1, nullptr},
    {"EdTcSpend", "GroupBox3", K::Field, 79, 115, 55, 19, 4, nullptr},
    // Rudder; the row at top 95 stays empty.
    {"Label17", "GroupBox2", K::Label, 14, 16, 80, 13, -1, nullptr},
    {"EdSRTrm", "GroupBox2", K::Field, 111, 14, 54, 19, 3, nullptr},
    {"Label6", "GroupBox2", K::Label, 13, 37, 81, 13, -1, nullptr},
    {"EdRrot", "GroupBox2", K::Field, 111, 35, 54, 19, 2, nullptr},
    {"Label12", "GroupBox2", K::Label, 16, 58, 88, 13, -1, nullptr},
    {"EdTcTrnChange", "GroupBox2", K::Field, 111, 55, 54, 19, 4, nullptr},
    {"Label23", "GroupBox2", K::Label, 4, 77, 103, 13, -1, nullptr},
    {"EdSdStTurnSpd", "GroupBox2", K::Field, 111, 75, 54, 19, 1, nullptr},
    {"Label24", "GroupBox2", K::Label, 40, 117, 54, 13, -1, nullptr},
    {"EdCourseDT", "GroupBox2", K::Field, 111, 115, 54, 19, 0, nullptr},
    // Wave box: one column per wave A, B, C.
    {"CbWave", "GroupBox1", K::CheckBox, 12, 16, 73, 17, 0, nullptr},
    {"Label14", "GroupBox1", K::Label, 31, 36, 30, 13, -1, nullptr},
    {"EdPeriodA", "GroupBox1", K::Field, 66, 34, 34, 19, 1, nullptr},
    {"EdPeriodB", "GroupBox1", K::Field, 106, 34, 34, 19, 5, nullptr},
    {"EdPeriodC", "GroupBox1", K::Field, 146, 34, 34, 19, 9, nullptr},
    {"Lb", "GroupBox1", K::Label, 19, 57, 42, 13, -1, nullptr},
    {"EdWaveDirA", "GroupBox1", K::Field, 66, 55, 34, 19, 2, nullptr},
    {"EdWaveDirB", "GroupBox1", K::Field, 106, 55, 34, 19, 6, nullptr},
    {"EdDirC", "GroupBox1", K::Field, 146, 55, 34, 19, 10, nullptr},
    {"Label15", "GroupBox1", K::Label, 18, 77, 43, 13, -1, nullptr},
    {"EdAddHeelA", "GroupBox1", K::Field, 66, 75, 34, 19, 3, nullptr},
    {"EdAddHeelB", "GroupBox1", K::Field, 106, 75, 34, 19, 7, nullptr},
    {"EdAddHeelC", "GroupBox1", K::Field, 146, 75, 34, 19, 11, nullptr},
    {"Label16", "GroupBox1", K::Label, 10, 97, 51, 13, -1, nullptr},
    {"EdOffCA", "GroupBox1", K::Field, 66, 95, 34, 19, 4, nullptr},
    {"EdOffCB", "GroupBox1", K::Field, 106, 95, 34, 19, 8, nullptr},
    {"EdOffCC", "GroupBox1", K::Field, 146, 95, 34, 19, 12, nullptr},
    {"Label27", "GroupBox1", K::Label, 9, 117, 55, 13, -1, "Wave crest"},
    {"CbWCA", "GroupBox1", K::CheckBox, 70, 116, 30, 17, 13, nullptr},
    {"CbWCB", "GroupBox1", K::CheckBox, 110, 116, 30, 17, 14, nullptr},
    {"CbWCC", "GroupBox1", K::CheckBox, 150, 116, 30, 17, 15, nullptr},
});

}  // namespace

std::span<const TLayoutRow> PanelLayout() { return kRows; }
