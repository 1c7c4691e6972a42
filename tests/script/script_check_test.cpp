// The check of a whole script before it runs: a line's warning, and the names a misspelt one
// suggests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "name_suggestions.h"
#include "number_text.h"
#include "script_check.h"
#include "script_errors.h"

namespace {

using TNames = std::vector<std::string_view>;

TEST(NearestNames, CaseFirstThenTheFewestEdits) {
  const TNames names{"EdTcVRot", "EdVRot", "EdCourse", "EdCourseDT", "EdSpeed", "EdOffCA", "EdOffCB",
                     "EdOffCC",  "CbWave", "Button1",  "Button2",    "Seed",    "Vane"};
  struct TRow {
    std::string_view Name;
    TNames Nearest;
  };
  const TRow rows[] = {
      {"EdTcVrot", {"EdTcVRot"}},   // only the case differs
      {"edspeed", {"EdSpeed"}},     // case counts for nothing
      {"EdCourses", {"EdCourse"}},  // one letter more
      {"EdSpede", {"EdSpeed"}},     // two neighbours swapped
      {"EdCurse", {"EdCourse"}},    // one letter less
      {"EdOffC", {"EdOffCA", "EdOffCB", "EdOffCC"}},
      {"Button", {"Button1", "Button2"}},
      {"seed", {"Seed"}},
      {"EdTcVRotation", {}},  // five letters more: no misspelling
      {"xyz", {}},
      {"", {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(NearestNames(row.Name, names), row.Nearest);
  }
  EXPECT_EQ(DidYouMean("EdTcVrot", names), "did you mean \"EdTcVRot\"?");
  EXPECT_EQ(DidYouMean("Button", names), "did you mean \"Button1\" or \"Button2\"?");
  EXPECT_EQ(DidYouMean("EdOffC", names), "did you mean \"EdOffCA\", \"EdOffCB\" or \"EdOffCC\"?");
  EXPECT_EQ(DidYouMean("xyz", names), "");
}

TEST(CheckScriptLine, UnknownNamesSuggestNamesOfTheKindTheCommandTakes) {
  struct TRow {
    const char* Line;
    const char* Error;
  };
  const TRow rows[] = {
      {"type EdTcVrot 3", "unknown name \"EdTcVrot\" (did you mean \"EdTcVRot\"?)"},
      {"key edheel 13", "unknown name \"edheel\" (did you mean \"EdHeel\"?)"},
      {"click Buton1", "unknown name \"Buton1\" (did you mean \"Button1\"?)"},
      {"click CbWaves", "unknown name \"CbWaves\" (did you mean \"CbWave\"?)"},
      {"set RbUSX 1", "unknown name \"RbUSX\" (did you mean \"RbUSU\" or \"RbUSD\"?)"},
      {"print EdSpeed Tm.enabled", "unknown name \"Tm.enabled\" (did you mean \"Tm.Enabled\"?)"},
      {"type Nothing 3", "unknown name \"Nothing\""},
      {"click EdSpeed", "\"EdSpeed\" is not a button, check box or radio button"},
      {"stpe 3", "unknown command \"stpe\" (did you mean \"step\"?)"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    try {
      CheckScriptLine(row.Line);
      ADD_FAILURE() << "no error";
    } catch (const TScriptError& e) {
      EXPECT_EQ(std::string(e.what()), row.Error);
    }
  }
}

TEST(CheckScriptLine, WarnsOfATextTheFieldReadsAsNoNumber) {
  struct TRow {
    const char* Line;
    const char* Warning;
  };
  const TRow rows[] = {
      {"type EdSpeed fast", "\"fast\" is no number: EdSpeed reads it as 0"},
      {"type EdSpeed .", "\".\" is no number: EdSpeed reads it as 0"},
      {"type EdSpeed E5", "\"E5\" is no number: EdSpeed reads it as 0"},
      {"type EdSpeed 3 knots", "\"3 knots\" is no number: EdSpeed reads it as 0"},
      // Numbers as the field reads them, and an empty field: nothing to warn of.
      {"type EdSpeed 3", ""},
      {"type EdSpeed  1 000,5 ", ""},
      {"type EdSpeed -0", ""},
      {"type EdSpeed 1e999", ""},  // beyond double: the field reports a fault when it is read
      {"type EdTimeStep", ""},
      {"type EdTimeStep    ", ""},
      {"echo fast", ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    EXPECT_EQ(CheckScriptLine(row.Line).Warning, row.Warning);
  }
}

}  // namespace
