// The numbers of a study: the texts typed into fields (read back by the field itself to the
// same double), metric texts, the words of a study file, and the portable ln and exp.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "decimal_codec.h"
#include "edit_nb.h"
#include "float_bits.h"
#include "number_text.h"
#include "panel_table.h"
#include "portable_math.h"

namespace {

// What a numeric field reads from the text: the field's own GetValue.
double ReadByField(const std::string& text) {
  TEditNb field;
  field.SetText(text);
  return field.GetValue();
}

// The digits of a decimal text from its first non-zero digit to its last non-zero one.
size_t SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  return digits.find_last_not_of('0') - first + 1;
}

TEST(FieldValueText, ShortestForms) {
  struct TRow {
    double Value;
    const char* Text;
  };
  const TRow rows[] = {
      {0.26, "0.26"},
      {2.5, "2.5"},
      {3, "3"},
      {-0.0, "-0"},
      {0, "0"},
      {100000, "100000"},
      {1e-5, "0.00001"},
      {1e-6, "1e-06"},
      {0.001, "0.001"},
      {1e21, "1e+21"},
      {1234567, "1234567"},
      {1e15, "1000000000000000"},
      {1e16, "1e+16"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-17.1, "-17.1"},
      {1.5e300, "1.5e+300"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Text);
    EXPECT_EQ(FieldValueText(row.Value), row.Text);
    EXPECT_EQ(Bits(ReadByField(row.Text)), Bits(row.Value));
  }
}

// The field's parse scales once in extended precision and rounds to double; it is not always
// the correctly rounded reading, so a text strtod reads back may not do for the field. Every
// text written must read back through the field, and no shorter one may.
TEST(FieldValueText, ReadsBackThroughTheFieldForManyValues) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  int differs_from_strtod = 0;
  for (int i = 0; i < 60000; ++i) {
    double value;
    switch (i % 3) {
      case 0: value = mantissa(random) * std::pow(10.0, exponent(random)); break;
      case 1: {
        // Short decimals, as range axes produce them: k / 10^d.
        const auto k = static_cast<double>(random() % 2000000) - 1000000;
        value = k / std::pow(10.0, static_cast<int>(random() % 8));
        break;
      }
      default: {
        // Any bit pattern of a finite double.
        uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
      }
    }
    const std::string text = FieldValueText(value);
    ASSERT_EQ(Bits(ReadByField(text)), Bits(value)) << text << " for " << HexFloat(value);
    const std::string strtod_text = ShortestText(value);
    if (Bits(ReadByField(strtod_text)) != Bits(value)) {
      ++differs_from_strtod;
    } else {
      // Where strtod's shortest digits do for the field, no more digits are needed.
      ASSERT_LE(SignificantDigits(text), SignificantDigits(strtod_text)) << text << " vs " << strtod_text;
    }
  }
  // Rare, but they exist: the reason for reading back through the field.
  RecordProperty("texts that strtod reads back but the field does not", differs_from_strtod);
}

TEST(FieldValueText, ExponentFormsAreReadByTheField) {
  for (double value : {1e-7, 2.5e-12, 1.5e25, 1e300, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, 4.9e-320}) {
    const std::string text = FieldValueText(value);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find('e'), std::string::npos);
    EXPECT_EQ(Bits(ReadByField(text)), Bits(value));
  }
}

const TFieldSpec& Field(std::string_view name) {
  const TFieldSpec* field = RowByName(PanelFields(), name);
  if (field == nullptr) throw std::logic_error(std::string(name));
  return *field;
}

// Digits after the decimal point of a plain text.
int Decimals(const std::string& text) {
  const size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

TEST(TypedValueText, TheShortestDecimalAtTheFieldsDecimals) {
  struct TRow {
    const char* Field;  // EdTcVRot four decimals, EdSpeed EdHeel EdTime three, EdCourse eight
    double Value;
    const char* Text;
  };
  const TRow rows[] = {
      {"EdTcVRot", 0.21147425268811285, "0.2115"},
      {"EdSpeed", 0.20800000000000002, "0.208"},
      {"EdSpeed", 2, "2"},
      {"EdSpeed", 0.1 + 0.2, "0.3"},
      {"EdCourse", 85.123456789, "85.12345679"},
      {"EdCourse", 1.0 / 3, "0.33333333"},
      {"EdTime", 123456.78951, "123456.79"},
      // Half away from zero, as the field's display rounds (1.0625 is a tie in binary too).
      {"EdSpeed", 1.0625, "1.063"},
      {"EdHeel", -1.0625, "-1.063"},
      {"EdSpeed", 9.9996, "10"},
      // Three significant digits at least: no value below the last place is typed as 0.
      {"EdTcVRot", 0.000316227766, "0.000316"},
      {"EdSpeed", 0.0456789, "0.0457"},
      {"EdSpeed", -3.16227766e-7, "-3.16e-07"},
      {"EdSpeed", 1.23456e-20, "1.23e-20"},
      // Large values in the exponent form the field reads.
      {"EdSpeed", 1.5e20, "1.5e+20"},
      {"EdTime", 999999.9996, "1000000"},
      {"EdSpeed", 0, "0"},
      {"EdSpeed", -0.0, "-0"},
      {"EdSpeed", HUGE_VAL, "inf"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(std::string(row.Field) + " " + row.Text);
    const TFieldSpec& field = Field(row.Field);
    EXPECT_EQ(TypedValueText(field, row.Value), row.Text);
    // The field reads the text as the value the run uses.
    EXPECT_EQ(Bits(ReadByField(row.Text)), Bits(TypedValue(field, row.Value)));
  }
}

// For every field of the panel and values of every size: the typed text reads as the number
// the field's own display of the value shows (its Digits and DecimalDgits) where that keeps
// three significant digits, has no more decimals than the field shows, keeps three
// significant digits where the display would not, and types itself again unchanged.
TEST(TypedValueText, ReadsAsTheFieldShowsTheValue) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-9, 8);
  for (const TFieldSpec& field : PanelFields()) {
    for (int i = 0; i < 1000; ++i) {
      const double value = mantissa(random) * std::pow(10.0, exponent(random));
      const std::string text = TypedValueText(field, value);
      const double typed = TypedValue(field, value);
      SCOPED_TRACE(std::string(field.Name) + " " + text + " for " + HexFloat(value));
      ASSERT_EQ(Bits(ReadByField(text)), Bits(typed));
      ASSERT_EQ(TypedValueText(field, typed), text);
      const double magnitude = std::fabs(value);
      if (magnitude >= std::pow(10.0, 2 - field.DecimalDgits)) {
        const double shown = ReadByField(FormatFixed(value, field.Digits, field.DecimalDgits));
        ASSERT_EQ(Bits(typed), Bits(shown));
        if (magnitude < 1e15) {
          ASSERT_LE(Decimals(text), field.DecimalDgits);
        }
      } else {
        ASSERT_LE(SignificantDigits(text), 3u);
        ASSERT_LE(std::fabs(typed - value), 0.005 * magnitude);
      }
    }
  }
}

TEST(ShortDecimalNear, TheFewestDigitsWithinTheSlack) {
  EXPECT_EQ(ShortDecimalNear(0.7000000000000001, 0.01), 0.7);
  EXPECT_EQ(ShortDecimalNear(0.925, 0.01875), 0.93);
  EXPECT_EQ(ShortDecimalNear(0.925, 0.1), 0.9);
  EXPECT_EQ(ShortDecimalNear(123.456, 50), 100);
  EXPECT_EQ(ShortDecimalNear(1.0 / 3, 0), 1.0 / 3);
  EXPECT_EQ(ShortDecimalNear(-2.04, 0.05), -2);
}

TEST(ReportNumber, SixDigitsAtMostAndNothingThatSaysNothing) {
  struct TCase {
    double Value;
    const char* Text;
  } cases[] = {
      {0.21147425268811285, "0.211474"}, {-0.49999999999999994, "-0.5"},  {1.0 / 3, "0.333333"},
      {2.0 / 3 * 1e-7, "6.66667e-08"},   {123456789.0, "123457000"},     {1e300 / 3, "3.33333e+299"},
      {0.1, "0.1"},                      {0, "0"},                       {-0.0, "-0"},
      {INFINITY, "inf"},                 {NAN, "nan"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReportNumber(c.Value), c.Text) << HexFloat(c.Value);
}

TEST(ShortestText, MetricForms) {
  EXPECT_EQ(ShortestText(0.5), "0.5");
  EXPECT_EQ(ShortestText(-0.0), "-0");
  EXPECT_EQ(ShortestText(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(ShortestText(1e-7), "1e-07");
  EXPECT_EQ(ShortestText(HUGE_VAL), "inf");
  EXPECT_EQ(ShortestText(std::nan("")), "nan");
}

TEST(ReadFieldNumber, ReadsAsTheFieldDoes) {
  struct TRow {
    const char* Word;
    bool Ok;
    double Value;
  };
  const TRow rows[] = {
      {"0,26", true, 0.26},
      {"0.26", true, 0.26},
      {"-5", true, -5},
      {"+5", true, 5},
      {"1e3", true, 1000},
      {"1E-3", true, 0.001},
      {"5.", true, 5},
      {".5", true, 0.5},
      {".", false, 0},
      {"E5", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"1.5.3", false, 0},
      {"1,5,3", false, 0},
      {"1e", false, 0},
      {"1e400", false, 0},
      {"1e99999", false, 0},
      {"19E9999999999999999999999990", false, 0},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Word);
    double value = -1;
    ASSERT_EQ(ReadFieldNumber(row.Word, value), row.Ok);
    if (row.Ok) {
      EXPECT_EQ(value, row.Value);
      EXPECT_EQ(Bits(value), Bits(ReadByField(row.Word)));
    }
  }
}

TEST(ReadWholeNumber, DigitsUpToTheMaximum) {
  uint64_t v = 0;
  EXPECT_TRUE(ReadWholeNumber("0", 10, v));
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(ReadWholeNumber("4294967295", 4294967295u, v));
  EXPECT_EQ(v, 4294967295u);
  EXPECT_FALSE(ReadWholeNumber("4294967296", 4294967295u, v));
  EXPECT_TRUE(ReadWholeNumber("007", 10, v));
  EXPECT_EQ(v, 7u);
  EXPECT_TRUE(ReadWholeNumber("18446744073709551615", UINT64_MAX, v));
  EXPECT_FALSE(ReadWholeNumber("18446744073709551616", UINT64_MAX, v));
  EXPECT_FALSE(ReadWholeNumber("99999999999999999999999", UINT64_MAX, v));
  for (const char* bad : {"", "-1", "+1", "1.0", "1e3", " 1", "1 "}) {
    EXPECT_FALSE(ReadWholeNumber(bad, 100, v)) << bad;
  }
}

TEST(PortableMath, AgreesWithTheLibraryToAFewUnitsInTheLastPlace) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> wide(-700, 700);
  for (int i = 0; i < 20000; ++i) {
    const Extended y = static_cast<Extended>(wide(random)) / 3;
    const Extended e = PortableExp(y);
    ASSERT_NEAR(static_cast<double>((e - std::exp(y)) / std::exp(y)), 0, 8 * LDBL_EPSILON) << HexFloat(y);
    const Extended x = std::exp(static_cast<Extended>(wide(random)));
    const Extended l = PortableLn(x);
    const Extended ref = std::log(x);
    ASSERT_LE(std::fabs(static_cast<double>(l - ref)),
              8 * LDBL_EPSILON * std::fmax(1.0, std::fabs(static_cast<double>(ref))))
        << HexFloat(x);
  }
}

TEST(PortableMath, SpecialValues) {
  EXPECT_EQ(PortableExp(0), 1);
  EXPECT_EQ(PortableLn(1), 0);
  EXPECT_EQ(PortableLn(2), 0.693147180559945309417232121458176568L);
  EXPECT_TRUE(std::isnan(PortableLn(0)));
  EXPECT_TRUE(std::isnan(PortableLn(-1)));
  EXPECT_TRUE(std::isinf(PortableLn(HUGE_VALL)));
  EXPECT_TRUE(std::isinf(PortableExp(20000)));
  EXPECT_EQ(PortableExp(-20000), 0);
  // The round trip a log axis relies on: the ends of 0.1 .. 1000 and a decade between them.
  EXPECT_EQ(static_cast<double>(PortableExp(PortableLn(0.1L) + (PortableLn(1000.0L) - PortableLn(0.1L)) / 4)), 1.0);
}

}  // namespace
