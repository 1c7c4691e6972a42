// The About text: the quoted lines character for character, the order of its items, and the
// shape the memo relies on (one line per entry, UTF-8 with U+00B0 as the only non-ASCII sign).

#include "about_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::span<const std::string_view>;

// Written with escapes so that a source file saved in another encoding cannot pass unnoticed.
constexpr std::array<std::string_view, 17> kEquations = {
    "Used mathematics:",
    "",
    "Wind vane:",
    "MaxVaneRotation\u00B0 = arctan( tan(SetCourse - Course)  /sin(VaneTilt\u00B0 + Heel\u00B0 * "
    "sin(Course\u00B0)) )",
    "VaneAttackAngle\u00B0 = MaxVaneRotation - CurrentVaneRotation",
    "VaneTurningSpeed[\u00B0/s] = sin(VaneAttackAngle) * sqr(WindSpeed) * TimeConstant[\u00B0/m]",
    "",
    "Servo Oar (Murray Linkage):",
    "ServoOarRotation\u00B0 =  arcsin (VaneToServoTransmission * (VaneRotation\u00B0 - "
    "ServoPendulumPosition\u00B0))",
    "ServoAttackAngle\u00B0 = ServoOarRotation\u00B0 //...with boat turning neglected",
    "PendulumSpeed[\u00B0/s] = sin(ServoAttackAngle) * sqr(BoatSpeed[m/s]) * timeConstant[1/m]",
    "",
    "Rudder + Boat",
    "RudderRotation\u00B0 = ServoPendulumPosition\u00B0 * ServoToRudderTransmission",
    "SteadyStateBoatTurningSpeed \u00B0/s  = BoatSpeed[m/s] * RudderRotation\u00B0 * C [1/m]",
    // Two blanks before "+", three before ")" and one at the end: all of them belong to the line.
    "CourseChangeSpeed \u00B0/s =  CourseChangeSpeed \u00B0/s  + (SteadyStateBoatTurningSpeed "
    "\u00B0/s  - CourseChangeSpeed \u00B0/s   )* Timeconstant ",
    "",
};

constexpr std::string_view kTitle = "Parametric pendulum oar wind vane self steering simulation ";

// Brackets make leading and trailing blanks visible in a failure message.
std::string Visible(std::string_view s) {
  std::string shown(1, '[');
  shown.append(s);
  shown.push_back(']');
  return shown;
}

// Index of the first line at or after `from` that contains `needle`; size() when none does.
std::size_t FindLine(Lines lines, std::string_view needle, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string_view::npos) return i;
  return lines.size();
}

std::size_t IndexOfExact(Lines lines, std::string_view line) {
  return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(AboutText, TitleIsTheFirstLineWithItsFinalBlankThenAnEmptyLine) {
  Lines lines = AboutText();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Visible(lines[0]), Visible(kTitle));
  EXPECT_EQ(lines[1], "");
}

TEST(AboutText, EquationSectionFollowsTwoEmptyLinesExactly) {
  Lines lines = AboutText();
  const std::size_t start = IndexOfExact(lines, kEquations[0]);
  ASSERT_LT(start, lines.size()) << "no \"Used mathematics:\" line";
  ASSERT_GE(start, 3u);
  EXPECT_EQ(lines[start - 1], "");
  EXPECT_EQ(lines[start - 2], "");
  EXPECT_NE(lines[start - 3], "") << "exactly two empty lines go before the equations";
  ASSERT_LE(start + kEquations.size(), lines.size());
  for (std::size_t i = 0; i < kEquations.size(); ++i) {
    SCOPED_TRACE("equation line " + std::to_string(i));
    EXPECT_EQ(Visible(lines[start + i]), Visible(kEquations[i]));
  }
  // The closing line about the fixed time constant is the last line of the text.
  ASSERT_EQ(start + kEquations.size() + 1, lines.size());
  const std::string_view closing = lines.back();
  EXPECT_NE(closing.find("last equation"), std::string_view::npos) << Visible(closing);
  EXPECT_NE(closing.find("0.4 s"), std::string_view::npos) << Visible(closing);
}

TEST(AboutText, OneSeparatorOfSixtySixUnderscores) {
  Lines lines = AboutText();
  std::vector<std::size_t> separators;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find('_') != std::string_view::npos && lines[i].find_first_not_of('_') == std::string_view::npos)
      separators.push_back(i);
  ASSERT_EQ(separators.size(), 1u);
  EXPECT_EQ(lines[separators[0]], std::string(66, '_'));
}

// Each item says what it must, in this order; the needles are the facts each item carries.
TEST(AboutText, ItemsComeInTheirOrder) {
  Lines lines = AboutText();
  struct Item {
    const char* what;
    std::string_view needle;
  };
  const std::array<Item, 20> items = {{
      {"title", kTitle},
      {"purpose", "experiment"},
      {"purpose: linkage and heel", "linkage, the heel, the course error"},
      {"display", "panel"},
      {"display: chart scale", "one tenth of a second per pixel"},
      {"model note", "no forces are computed"},
      {"vane time constant", "[TcVrot]"},
      {"pendulum time constant", "[TcSPend]"},
      {"turn time constant", "[TcTrnChange]"},
      {"disclaimer", "Disclaimer"},
      {"disclaimer: accuracy", "aerodynamic and hydrodynamic"},
      {"separator", std::string_view("__________________________________________________________________")},
      {"update date", "Monday, 13 April 2009"},
      {"point 1", "1. "},
      {"measurement", "3.5 knots"},
      {"measured times", "80 s and 20 s"},
      {"turn constant", "0.26 [1/m]"},
      {"point 2", "2. "},
      {"equations", "Used mathematics:"},
      {"closing line", "fixed at 0.4 s"},
  }};
  std::size_t at = 0;
  for (const Item& item : items) {
    SCOPED_TRACE(item.what);
    const std::size_t found = FindLine(lines, item.needle, at);
    ASSERT_LT(found, lines.size()) << "missing or out of order: " << Visible(item.needle);
    at = found;
  }
  // Each time constant is introduced by its bracketed name at the start of a line.
  for (std::string_view name : {"[TcVrot]", "[TcSPend]", "[TcTrnChange]"}) {
    SCOPED_TRACE(std::string(name));
    const std::size_t i = FindLine(lines, name);
    ASSERT_LT(i, lines.size());
    EXPECT_EQ(lines[i].substr(0, name.size()), name);
  }
  // The rudder angles of the measurement carry the degree sign, within the first point.
  const std::size_t point1 = FindLine(lines, "1. "), point2 = FindLine(lines, "2. ");
  for (std::string_view angle : {"10\u00B0", "45\u00B0"}) {
    SCOPED_TRACE(std::string(angle));
    EXPECT_LT(FindLine(lines, angle, point1), point2);
  }
}

TEST(AboutText, ParagraphsAreSeparatedBySingleEmptyLines) {
  Lines lines = AboutText();
  const std::size_t equations = IndexOfExact(lines, kEquations[0]);
  ASSERT_LT(equations, lines.size());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    if (i == equations - 1) continue;  // the one place with two empty lines
    EXPECT_FALSE(lines[i].empty() && lines[i - 1].empty());
  }
}

// Only the title and the last equation end in a blank; a stray blank elsewhere, a tab or a line
// end inside an entry would show in the memo.
TEST(AboutText, NoStrayBlanksTabsOrLineEnds) {
  Lines lines = AboutText();
  const std::string_view lastEquation = kEquations[15];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " " + Visible(lines[i]));
    const std::string_view line = lines[i];
    EXPECT_EQ(line.find_first_of("\t\r\n"), std::string_view::npos);
    if (line.empty() || line == kTitle || line == lastEquation) continue;
    EXPECT_NE(line.back(), ' ');
    // Continuation lines of the numbered points are indented by three blanks, under their text.
    const std::size_t indent = line.find_first_not_of(' ');
    EXPECT_TRUE(indent == 0 || indent == 3) << "indent " << indent;
  }
}

// Bytes 0xC2 0xB0 are U+00B0; a lone 0xB0 (Latin-1) or any other non-ASCII sign is a fault.
TEST(AboutText, DegreeSignIsTheOnlyNonAsciiCharacter) {
  Lines lines = AboutText();
  int degrees = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i) + " " + Visible(lines[i]));
    const std::string_view line = lines[i];
    for (std::size_t k = 0; k < line.size(); ++k) {
      const auto byte = static_cast<unsigned char>(line[k]);
      if (byte < 0x80) continue;
      ASSERT_EQ(byte, 0xC2u) << "at byte " << k;
      ASSERT_LT(k + 1, line.size());
      ASSERT_EQ(static_cast<unsigned char>(line[k + 1]), 0xB0u) << "at byte " << k + 1;
      ++degrees;
      ++k;
    }
  }
  EXPECT_GT(degrees, 0);
}

TEST(AboutText, JoinedTextHasOneLineEndBetweenLinesAndNoneAtTheEnd) {
  Lines lines = AboutText();
  const std::string joined = AboutTextJoined();
  std::vector<std::string_view> split;
  std::string_view rest = joined;
  for (;;) {
    const std::size_t end = rest.find('\n');
    split.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  ASSERT_EQ(split.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(split[i], lines[i]) << "line " << i;
}

}  // namespace
