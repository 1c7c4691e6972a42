// The strict and the lenient reading of a field's text: which texts each accepts, the numbers
// they give to the bit, and where reading a number overflows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "decimal_codec.h"
#include "expect_float_fault.h"
#include "float_bits.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct TStrictRow {
  std::string_view Text;
  bool Accepted;
  Extended Value;  // checked only when accepted
};

const TStrictRow kStrictRows[] = {
    {"  12.5", true, 12.5L},  // leading blanks are skipped
    {"+12.5", true, 12.5L},
    {"-12.5", true, -12.5L},
    {"   -7", true, -7},
    {"5.", true, 5},
    {".5", true, 0.5L},
    {".", true, 0},       // an empty integer and an empty fraction: zero
    {"-.", true, -0.0L},  // ... with the sign kept
    {"+.", true, 0},
    {"E5", true, 0},  // no digits before the exponent: zero
    {"e5", true, 0},
    {".e5", true, 0},
    {"-E5", true, -0.0L},
    {"-0", true, -0.0L},
    {"007", true, 7},
    {"1e3", true, 1000},
    {"1E+3", true, 1000},
    {"1e0003", true, 1000},
    {"1e-0", true, 1},
    {"1.5E+2", true, 150},
    {"0.0625", true, 0.0625L},
    {"12.5 ", false, 0},  // a trailing blank
    {"\t5", false, 0},    // a tab is no blank
    {" \t5", false, 0},
    {"5\t", false, 0},
    {"\xC2\xA0"
     "5",
     false, 0},           // nor is a no-break space
    {"1.2.3", false, 0},  // a second point
    {"..", false, 0},
    {"1,5", false, 0},  // a comma
    {"1e", false, 0},   // an exponent needs a digit
    {"1e+", false, 0},
    {"1e-", false, 0},
    {"E", false, 0},
    {"e", false, 0},
    {"1e1.5", false, 0},
    {"1e5e5", false, 0},
    {"1e5 ", false, 0},
    {"-", false, 0},  // a lone sign
    {"+", false, 0},
    {"  -", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"--5", false, 0},
    {"+-5", false, 0},
    {"- 5", false, 0},
    {"5-", false, 0},
    {"0x10", false, 0},
    {"1 000", false, 0},
    {"12abc", false, 0},
    {"abc", false, 0},
    {"$10", false, 0},
    {std::string_view("1\0", 2), false, 0},  // an embedded NUL is a character like any other
};

TEST(ParseStrict, AcceptsExactlyItsForm) {
  for (const TStrictRow& row : kStrictRows) {
    SCOPED_TRACE("text \"" + std::string(row.Text) + "\"");
    Extended value = 12345;
    ASSERT_EQ(row.Accepted, ParseStrict(row.Text, value));
    if (row.Accepted) {
      EXPECT_TRUE(SameExtended(row.Value, value));
    }
  }
}

struct TLooseRow {
  std::string_view Text;
  double Value;
};

const TLooseRow kLooseRows[] = {
    {"12.5 ", 12.5}, {"1 000,5", 1000.5}, {"1,5e2", 150},      {"- 5", -5}, {" 1 2 , 5 ", 12.5}, {"1 e 3", 1000},
    {"17,1", 17.1},                                                        // the form's initial texts
    {"0,5", 0.5},    {"0,26", 0.26},      {"85,00000000", 85}, {", ", 0},  // reads as "."
    {"-,", -0.0},                                                          // reads as "-.", keeping the sign
    {"1.234,5", 0},                                                        // two points once the comma is replaced
    {"1,,5", 0},     {"12abc", 0},        {"abc", 0},          {"-", 0},    {"--5", 0},          {"$10", 0},
    {"", 0},         {"  ", 0},           {"\t5", 0},          {"5\t", 0},
};

TEST(ParseLoose, AcceptsBlanksAnywhereAndADecimalComma) {
  for (const TLooseRow& row : kLooseRows) {
    SCOPED_TRACE("text \"" + std::string(row.Text) + "\"");
    EXPECT_TRUE(SameDouble(row.Value, ParseLoose(row.Text)));  // an unreadable text is +0
  }
  // Every strictly readable text reads the same leniently.
  for (const TStrictRow& row : kStrictRows) {
    if (!row.Accepted) continue;
    SCOPED_TRACE("text \"" + std::string(row.Text) + "\"");
    EXPECT_TRUE(SameDouble(ToDouble(row.Value), ParseLoose(row.Text)));
  }
}

TEST(ParseStrict, ExtendedAccumulationDecidesTheLastBit) {
  // The accumulation 593596448805 and its division by 10^7 in extended, rounded to double,
  // give one unit below the correctly rounded 0x40ECFBF4A2DC6E2B.
  Extended value;
  ASSERT_TRUE(ParseStrict("59359.6448805", value));
  EXPECT_TRUE(SameDouble(FromBits(0x40ECFBF4A2DC6E2Aull), ToDouble(value)));
  EXPECT_EQ(0x40ECFBF4A2DC6E2Bull, Bits(std::strtod("59359.6448805", nullptr)));
  EXPECT_TRUE(SameDouble(FromBits(0x40ECFBF4A2DC6E2Aull), ParseLoose("59 359,6448805")));

  // Simple decimals come out as the C library reads them.
  for (const char* text : {"1E-3", "0.001", "3.142", "0.1", "15.590", "85.04092023", "1e-3"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(ParseStrict(text, value));
    EXPECT_TRUE(SameDouble(std::strtod(text, nullptr), ToDouble(value)));
  }
}

std::string Repeat(char c, size_t count) { return std::string(count, c); }

TEST(ParseStrict, OverflowOnlyForAWellFormedNumber) {
  Extended value;
  // 1e400 fits the extended format; only its rounding to double overflows.
  ASSERT_TRUE(ParseStrict("1e400", value));
  EXPECT_THROW(ToDouble(value), FloatError);
  // 5000 digits overflow the accumulation itself (the extended range ends near 1.19e4932).
  EXPECT_THROW(ParseStrict(Repeat('9', 5000), value), FloatError);
  EXPECT_THROW(ParseStrict("1" + Repeat('0', 6000) + "e-6000", value), FloatError);
  // The scaling overflows the extended range.
  EXPECT_THROW(ParseStrict("1e4933", value), FloatError);
  EXPECT_THROW(ParseStrict("-12e4932", value), FloatError);
  // A malformed text is no number at all: no fault, whatever its digits.
  EXPECT_NO_THROW(EXPECT_FALSE(ParseStrict(Repeat('9', 5000) + "x", value)));
  EXPECT_NO_THROW(EXPECT_FALSE(ParseStrict(Repeat('9', 5000) + " ", value)));
  EXPECT_NO_THROW(EXPECT_FALSE(ParseStrict("1e4933x", value)));
}

TEST(ParseLoose, OverflowsBeyondDoubleAndForLongDigitRuns) {
  const std::string texts[] = {"1e400",
                               "-1e400",
                               "1e400 ",
                               "1,8e308",
                               "1.8e308",
                               "1e4933",
                               Repeat('9', 5000),
                               Repeat('9', 5000) + " ",
                               "- " + Repeat('9', 400)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_FLOAT_FAULT(ParseLoose(text), FloatErrorKind::Overflow, "Gleitkommaüberlauf");
  }
  EXPECT_NO_THROW(EXPECT_TRUE(SameDouble(0, ParseLoose(Repeat('9', 5000) + "x"))));
  // The largest double still reads; the next decimal beyond its rounding range does not.
  EXPECT_TRUE(SameDouble(std::numeric_limits<double>::max(), ParseLoose("1.7976931348623157e308")));
}

TEST(ParseLoose, ScalesOutsideTheTablesGiveInfinityOrZeroWithoutFault) {
  const TLooseRow rows[] = {
      {"1e5120", kInf},
      {"-1e5120", -kInf},
      {"1e99999999999999999999999", kInf},
      {"0e5120", kInf},  // 10^5120 and beyond is infinite whatever it scales
      {"1e-5120", 0},
      {"-1e-5120", -0.0},
      {"1e-400", 0},
      {"1e-99999999999999999999999", 0},
  };
  for (const TLooseRow& row : rows) {
    SCOPED_TRACE(row.Text);
    EXPECT_NO_THROW(EXPECT_TRUE(SameDouble(row.Value, ParseLoose(row.Text))));
  }
  // 6001 fraction digits put the scale below the tables' range: the 1 vanishes silently.
  EXPECT_TRUE(SameDouble(0, ParseLoose("0." + Repeat('0', 6000) + "1")));
  // A double subnormal, silently.
  const double tiny = ParseLoose("1e-320");
  EXPECT_GT(tiny, 0);
  EXPECT_LT(tiny, std::numeric_limits<double>::min());
}

TEST(StripBlanks, DropsOnlyTheBlankCharacter) {
  const std::pair<std::string_view, std::string_view> rows[] = {
      {"", ""}, {"   ", ""}, {"  1 2 \t3 ", "12\t3"}, {"a b,c", "ab,c"}, {"\xC2\xA0 x", "\xC2\xA0x"}};
  for (const auto& [text, expected] : rows) EXPECT_EQ(expected, StripBlanks(text)) << text;
}

}  // namespace
