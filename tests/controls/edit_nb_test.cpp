// TEditNb: the property setters, reading a text that is never clamped, writing a value that is
// clamped, formatted and shown, and what a view observes.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decimal_codec.h"
#include "edit_nb.h"
#include "expect_float_fault.h"
#include "float_bits.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A field configured as the form loads it: Maximum, Minimum, Digits, DecimalDgits in this order,
// each through its setter; texts observed.
class EditNbTest : public testing::Test {
 protected:
  void Load(double maximum, double minimum, int digits, int decimals) {
    Field.SetMaximum(maximum);
    Field.SetMinimum(minimum);
    Field.SetDigits(digits);
    Field.SetDecimalDgits(decimals);
  }
  void Observe() {
    TextWatch = Field.OnText.Connect([this](const std::string& text) { Texts.push_back(text); });
    EnabledWatch = Field.OnEnabled.Connect([this](bool enabled) { EnabledChanges.push_back(enabled); });
  }

  TEditNb Field;
  std::vector<std::string> Texts;
  std::vector<bool> EnabledChanges;
  TConnection TextWatch;
  TConnection EnabledWatch;
};

TEST_F(EditNbTest, FreshFieldHasEverythingAtZero) {
  EXPECT_EQ(0, Field.Digits());
  EXPECT_EQ(0, Field.DecimalDgits());
  EXPECT_TRUE(SameDouble(0, Field.Maximum()));
  EXPECT_TRUE(SameDouble(0, Field.Minimum()));
  EXPECT_TRUE(SameDouble(0, Field.Value()));
  EXPECT_EQ("", Field.Text());
  // Both bounds at 0: any non-zero value clamps to 0, written with width 0 and no decimals.
  EXPECT_FALSE(Field.SetValue(12.7));
  EXPECT_EQ("0", Field.Text());
  EXPECT_TRUE(SameDouble(0, Field.Value()));
}

TEST_F(EditNbTest, DigitsAndDecimalsOutOfRangeTakeTheirDefaults) {
  const std::pair<int, int> digits[] = {{1, 1}, {79, 79}, {0, 10}, {80, 10}, {-1, 10}, {1000, 10}, {12, 12}};
  for (auto [set, stored] : digits) {
    Field.SetDigits(set);
    EXPECT_EQ(stored, Field.Digits()) << set;
  }
  const std::pair<int, int> decimals[] = {{0, 0}, {77, 77}, {-1, 3}, {78, 3}, {8, 8}, {-2147483647 - 1, 3}};
  for (auto [set, stored] : decimals) {
    Field.SetDecimalDgits(set);
    EXPECT_EQ(stored, Field.DecimalDgits()) << set;
  }
}

TEST_F(EditNbTest, BoundsKeepTheirOrder) {
  // Both at 0: a negative Maximum cannot be stored, the Minimum below it can.
  Field.SetMaximum(-5);
  EXPECT_TRUE(SameDouble(0, Field.Maximum()));
  Field.SetMinimum(-10);
  EXPECT_TRUE(SameDouble(-10, Field.Minimum()));
  // Now Maximum may go down to Minimum, not below; equal bounds are allowed.
  Field.SetMaximum(-10);
  EXPECT_TRUE(SameDouble(-10, Field.Maximum()));
  Field.SetMaximum(-11);
  EXPECT_TRUE(SameDouble(-10, Field.Maximum()));
  Field.SetMaximum(5);
  Field.SetMinimum(6);  // above Maximum: takes Maximum
  EXPECT_TRUE(SameDouble(5, Field.Minimum()));
  // A NaN fails both order tests and takes the other bound.
  Field.SetMinimum(-1);
  Field.SetMaximum(kNaN);
  EXPECT_TRUE(SameDouble(-1, Field.Maximum()));
  Field.SetMaximum(3);
  Field.SetMinimum(kNaN);
  EXPECT_TRUE(SameDouble(3, Field.Minimum()));
  // No setter touches the text or the value.
  EXPECT_EQ("", Field.Text());
  EXPECT_TRUE(SameDouble(0, Field.Value()));
}

TEST_F(EditNbTest, LoadOrderDropsANegativeMaximumAndALoneMinimum) {
  struct TRow {
    double Maximum, Minimum, LoadedMaximum, LoadedMinimum;
  };
  const TRow rows[] = {
      {-5, -10, 0, -10},  // Maximum applied while Minimum is still 0
      {0, 1, 0, 0},       // a positive Minimum with no Maximum stored
      {180, 1, 180, 1},   // the panel's case: both load as written
      {1, -1, 1, -1},
  };
  for (const TRow& row : rows) {
    TEditNb field;
    field.SetMaximum(row.Maximum);
    field.SetMinimum(row.Minimum);
    EXPECT_TRUE(SameDouble(row.LoadedMaximum, field.Maximum())) << row.Maximum << " " << row.Minimum;
    EXPECT_TRUE(SameDouble(row.LoadedMinimum, field.Minimum())) << row.Maximum << " " << row.Minimum;
  }
}

TEST_F(EditNbTest, GetValueNeverClampsNorChangesTheText) {
  Load(1, 0.5, 10, 4);
  Observe();
  const std::pair<const char*, double> rows[] = {{"40", 40},     {"-3", -3},       {"abc", 0},
                                                 {"17,1", 17.1}, {"  12.5", 12.5}, {"-.", -0.0}};
  for (auto [text, value] : rows) {
    Field.SetText(text);
    Texts.clear();
    EXPECT_TRUE(SameDouble(value, Field.GetValue())) << text;
    EXPECT_TRUE(SameDouble(value, Field.Value())) << text;
    EXPECT_EQ(text, Field.Text());
    EXPECT_TRUE(Texts.empty());
  }
}

TEST_F(EditNbTest, SetValueClampsFormatsAndReportsWhetherInside) {
  struct TRow {
    double Maximum, Minimum;
    int Digits, Decimals;
    double Value;
    const char* Text;
    double Stored;
    bool Inside;
  };
  const TRow rows[] = {
      {1, 0, 10, 4, 40, "    1.0000", 1, false},
      {180, 1, 12, 8, 0.5, "  1.00000000", 1, false},
      {180, 1, 12, 8, 180, "180.00000000", 180, true},  // a bound is inside
      {180, 1, 12, 8, 1, "  1.00000000", 1, true},
      {180, 1, 12, 8, 180.000000001, "180.00000000", 180, false},
      {180, 1, 12, 8, kNaN, "  1.00000000", 1, false},  // NaN takes Minimum
      {10, -10, 10, 3, -std::numeric_limits<double>::infinity(), "   -10.000", -10, false},
      {10, -10, 10, 3, std::numeric_limits<double>::infinity(), "    10.000", 10, false},
      {10, 0, 10, 3, -0.0, "    -0.000", -0.0, true},  // -0 >= 0: inside, sign shown
      {10, 0, 10, 3, 3.14159, "     3.142", 3.14159, true},
      {10, 0, 10, 3, 0x1p-1074, "     0.000", 0x1p-1074, true},
      {2e6, 0, 10, 3, 1234567.5, "1234567.500", 1234567.5, true},  // longer than Digits
  };
  for (const TRow& row : rows) {
    TEditNb field;
    field.SetMaximum(row.Maximum);
    field.SetMinimum(row.Minimum);
    field.SetDigits(row.Digits);
    field.SetDecimalDgits(row.Decimals);
    SCOPED_TRACE(HexFloat(row.Value));
    EXPECT_EQ(row.Inside, field.SetValue(row.Value));
    EXPECT_EQ(row.Text, field.Text());
    EXPECT_TRUE(SameDouble(row.Stored, field.Value()));  // the clamped value, not the argument
  }
}

TEST_F(EditNbTest, RoundTripsThroughTheText) {
  Load(1000, -1000, 10, 3);
  Field.SetValue(3.14159);
  EXPECT_EQ("     3.142", Field.Text());
  EXPECT_TRUE(SameDouble(3.142, Field.GetValue()));
  Field.SetValue(-0.0);
  EXPECT_EQ("    -0.000", Field.Text());
  EXPECT_TRUE(SameDouble(-0.0, Field.GetValue()));
  // Writing what was read gives the same text again.
  for (double v : {999.9996, -0.0625, 12.7, 0.0005}) {
    Field.SetValue(v);
    const std::string text = Field.Text();
    Field.SetValue(Field.GetValue());
    EXPECT_EQ(text, Field.Text()) << HexFloat(v);
  }
}

TEST_F(EditNbTest, EnabledStateIsKeptAndTextsAreObserved) {
  Load(10, 0, 10, 3);
  Observe();
  Field.SetEnabled(false);
  ASSERT_EQ(std::vector<bool>{false}, EnabledChanges);
  EnabledChanges.clear();
  EXPECT_TRUE(Field.SetValue(2));
  EXPECT_FALSE(Field.Enabled());  // a disabled field stays disabled
  EXPECT_TRUE(EnabledChanges.empty());
  Field.SetEnabled(true);
  EnabledChanges.clear();
  EXPECT_FALSE(Field.SetValue(20));
  EXPECT_TRUE(Field.Enabled());
  EXPECT_TRUE(EnabledChanges.empty());
  // Every write is seen by the view, also one that leaves the text as it was.
  Field.SetValue(20);
  EXPECT_EQ((std::vector<std::string>{"     2.000", "    10.000", "    10.000"}), Texts);
  // The user's typing is stored verbatim and observed once per change.
  Texts.clear();
  Field.SetText("  1,5 ");
  Field.SetText("  1,5 ");
  EXPECT_EQ(std::vector<std::string>{"  1,5 "}, Texts);
  EXPECT_EQ("  1,5 ", Field.Text());
}

TEST_F(EditNbTest, OverflowInGetValueLeavesValueAndText) {
  Load(10, 0, 10, 3);
  Field.SetValue(2.5);
  for (const char* text : {"1e400", "1,8e308", "-1e4933"}) {
    Field.SetText(text);
    EXPECT_FLOAT_FAULT(Field.GetValue(), FloatErrorKind::Overflow, "Gleitkommaüberlauf") << text;
    EXPECT_TRUE(SameDouble(2.5, Field.Value())) << text;
    EXPECT_EQ(text, Field.Text());
  }
  // Infinity from a scale beyond the tables is a value, not a fault; SetValue clamps it.
  Field.SetText("-1e9999");
  EXPECT_TRUE(SameDouble(-std::numeric_limits<double>::infinity(), Field.GetValue()));
  EXPECT_FALSE(Field.SetValue(Field.Value()));
  EXPECT_EQ("     0.000", Field.Text());
}

// A read hands back the value kept from an earlier parse of the same text: each read must still
// be what a parse of the text shown now gives, or the same fault, whatever wrote the text or
// changed the settings since. The reference is the codec's lenient reading of Text().
TEST_F(EditNbTest, EveryReadIsAParseOfTheTextShownNow) {
  const char* const texts[] = {"40",    "  12.5", "12.5 ",   "1 000,5", "abc", "-.",       "",
                               "1e400", "17,1",   "-1e9999", "0.1",     "5",   "    5.000"};
  const double values[] = {40, 5, -3.25, 0.1, 1e300, -0.0, kNaN, std::numeric_limits<double>::infinity()};
  std::mt19937 random(17);
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  Load(100, -100, 10, 3);
  int faults = 0;
  for (int i = 0; i < 4000; ++i) {
    switch (pick(7)) {
      case 0: Field.SetText(texts[pick(std::size(texts))]); break;
      case 1: Field.SetValue(values[pick(std::size(values))]); break;
      case 2: Field.SetMaximum(static_cast<double>(pick(300))); break;
      case 3: Field.SetMinimum(-static_cast<double>(pick(300))); break;
      case 4: Field.SetDigits(static_cast<int>(pick(20))); break;
      case 5: Field.SetDecimalDgits(static_cast<int>(pick(6))); break;
      default: break;  // two reads in a row
    }
    const std::string text = Field.Text();
    SCOPED_TRACE("read " + std::to_string(i) + " of \"" + text + "\"");
    for (int read = 0; read < 2; ++read) {
      double expected = 0;
      if (CaughtFloatFault([&] { expected = ParseLoose(text); })) {
        const double before = Field.Value();
        EXPECT_FLOAT_FAULT(Field.GetValue(), FloatErrorKind::Overflow, "Gleitkommaüberlauf");
        EXPECT_TRUE(SameDouble(before, Field.Value()));  // a fault keeps nothing
        ++faults;
      } else {
        EXPECT_TRUE(SameDouble(expected, Field.GetValue()));
        EXPECT_TRUE(SameDouble(expected, Field.Value()));
      }
    }
  }
  EXPECT_GT(faults, 0);  // the fault path was taken
}

// The cases a kept value would get wrong first: a text written by SetValue or typed after a
// read, and a text whose reading faults, read twice.
TEST_F(EditNbTest, AReadAfterAWriteSeesTheNewText) {
  Load(10, 0, 10, 3);
  Field.SetText("40");
  EXPECT_TRUE(SameDouble(40, Field.GetValue()));
  Field.SetValue(Field.GetValue());  // clamped to 10
  EXPECT_TRUE(SameDouble(10, Field.GetValue()));
  Field.SetValue(2.5);
  EXPECT_TRUE(SameDouble(2.5, Field.GetValue()));
  Field.SetText("40");
  EXPECT_TRUE(SameDouble(40, Field.GetValue()));
  Field.SetText("1e400");
  EXPECT_FLOAT_FAULT(Field.GetValue(), FloatErrorKind::Overflow, "Gleitkommaüberlauf");
  EXPECT_FLOAT_FAULT(Field.GetValue(), FloatErrorKind::Overflow, "Gleitkommaüberlauf");
  EXPECT_TRUE(SameDouble(40, Field.Value()));
  Field.SetText("3");
  EXPECT_TRUE(SameDouble(3, Field.GetValue()));
}

}  // namespace
