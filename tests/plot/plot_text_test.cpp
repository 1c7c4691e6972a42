// Text widths for layout, texts cut to a width, and the numbers the plots format themselves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot_text.h"

namespace {

TEST(PlotText, WidthIsSixTenthsOfAnEmPerCharacter) {
  struct TCase {
    std::string Text;
    int Points;
    int Width;
  } cases[] = {
      {"", 8, 0},
      {"0", 8, 7},  // 0.6 * 8 * 4/3 = 6.4, rounded up
      {"12345", 8, 32},
      {"12345", 10, 40},
      {"\xC2\xB0", 8, 7},  // a degree sign is one character in two bytes
      {"e (\xC2\xB0)", 8, 32},
      {"\xE2\x88\x92"
       "10 %",
       8, 32},
      {"\xFF\xFE", 8, 13},  // bytes that start no character count one each, as they are shown
      {"\xC2", 8, 7},       // a sequence cut short
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TextWidth(c.Text, c.Points), c.Width) << c.Text << " at " << c.Points;
  }
}

TEST(PlotText, FittedTextIsWholeOrCutWithAnEllipsis) {
  const TFittedText whole("rms_error", 8, 58);
  EXPECT_EQ(whole.View(), "rms_error");
  EXPECT_EQ(whole.Width(), 58);

  const TFittedText cut("rms_error", 8, 57);
  EXPECT_EQ(cut.View(), "rms_err\xE2\x80\xA6");
  EXPECT_LE(cut.Width(), 57);
  EXPECT_EQ(cut.Width(), TextWidth(cut.View(), 8));

  // Never half a character: the degree sign goes whole or not at all.
  const TFittedText degree(
      "ab\xC2\xB0"
      "cd",
      8, 26);
  EXPECT_EQ(degree.View(), "ab\xC2\xB0\xE2\x80\xA6");

  EXPECT_EQ(TFittedText("rms_error", 8, 12).View(), "");  // one character and the ellipsis do not fit
  EXPECT_EQ(TFittedText("rms_error", 8, -5).View(), "");
}

TEST(PlotText, FittedTextJoinsTwoParts) {
  const TFittedText joined("run 0", " (baseline)", 8, 200);
  EXPECT_EQ(joined.View(), "run 0 (baseline)");
  EXPECT_EQ(joined.Width(), TextWidth("run 0 (baseline)", 8));
  EXPECT_EQ(TFittedText("run 0", " (baseline)", 8, 64).View(), "run 0 (ba\xE2\x80\xA6");  // ten characters
  EXPECT_EQ(TFittedText("run 0", " (baseline)", 8, 26).View(), "run\xE2\x80\xA6");
}

TEST(PlotText, FittedTextOfAHugeTextStaysInItsBuffer) {
  const std::string text(5000, 'x');
  // One part that fits is the text itself; two parts are joined in the buffer, which bounds them.
  EXPECT_EQ(TFittedText(text, 8, 1 << 20).View().size(), 5000u);
  for (int width : {1 << 20, 10000}) {
    const TFittedText fitted(text, " (baseline)", 8, width);
    EXPECT_LE(fitted.View().size(), 512u);
    EXPECT_EQ(fitted.Width(), TextWidth(fitted.View(), 8));
  }
}

TEST(PlotText, TickLabels) {
  struct TCase {
    long double Value;
    int Exponent;
    bool Scientific;
    const char* Text;
  } cases[] = {
      {0, 0, false, "0"},
      {0.1L, -1, false, "0.1"},
      {0.30000000000000004L, -1, false, "0.3"},
      {1, -1, false, "1.0"},
      {-2.5L, -1, false, "-2.5"},
      {-1e-17L, -1, false, "0"},  // rounding left over at zero, never "-0.0"
      {250, 1, false, "250"},
      {0.002L, -3, false, "0.002"},
      {1500000, 5, true, "1.5e6"},
      {2000000, 6, true, "2e6"},
      {-3e-7L, -7, true, "-3e-7"},
      {1e300L, 300, true, "1e300"},
      {1e-300L, -300, true, "1e-300"},
      {1.000001e16L, 10, true, "1.000001e16"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TNumberText::Tick(c.Value, c.Exponent, c.Scientific).View(), c.Text)
        << static_cast<double>(c.Value) << " step 1e" << c.Exponent;
  }
  EXPECT_EQ(TNumberText::Tick(NAN, 0, false).View(), "");
  EXPECT_EQ(TNumberText::Tick(INFINITY, 0, false).View(), "");
}

TEST(PlotText, ValueLabelsInFourSignificantDigits) {
  struct TCase {
    long double Value;
    const char* Text;
  } cases[] = {
      {0, "0"},          {3.2L, "3.2"},         {12.345L, "12.35"},       {-0.01234L, "-0.01234"},
      {2, "2"},          {123456.7L, "123457"}, {0.0001234L, "1.234e-4"}, {1.5e6L, "1.5e6"},
      {999.96L, "1000"}, {1e308L, "1e308"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TNumberText::Value(c.Value).View(), c.Text) << static_cast<double>(c.Value);
  }
  EXPECT_EQ(TNumberText::Value(NAN).View(), "");
}

}  // namespace
