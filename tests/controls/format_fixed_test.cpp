// FormatFixed: the field's fixed-point text, rounded first to an 18-digit decimal and then half
// away from zero, right-justified in at least the width, never cut.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "decimal_codec.h"
#include "float_bits.h"

namespace {

struct TFormatRow {
  Extended X;
  int Width;
  int Decimals;
  std::string Text;
};

// The field's documented examples, bounds wide enough.
const TFormatRow kDocumentedRows[] = {
    {85, 12, 8, " 85.00000000"},       {-3.14159, 10, 3, "    -3.142"},
    {0, 10, 3, "     0.000"},          {0.26, 10, 4, "    0.2600"},
    {-0.0004, 10, 3, "    -0.000"},    {0.0625, 10, 3, "     0.063"},
    {0.125, 10, 2, "      0.13"},      {2.5, 10, 0, "         3"},
    {9.9996, 10, 3, "    10.000"},     {99.9996, 10, 3, "   100.000"},
    {-1000, 10, 3, " -1000.000"},      {999999, 10, 3, "999999.000"},
    {1234567.5, 10, 3, "1234567.500"}, {12.7, 0, 0, "13"},
};

const TFormatRow kEdgeRows[] = {
    // Exact ties round away from zero, on both sides of zero.
    {0.5, 0, 0, "1"},
    {1.5, 0, 0, "2"},
    {-2.5, 0, 0, "-3"},
    {0.75, 0, 1, "0.8"},
    {-0.0625, 0, 3, "-0.063"},
    // Just below 0.125: the 17-place rounding makes it a tie, which then rounds away.
    {0.125L - 0x1p-67L, 0, 2, "0.13"},
    {0.125L - 0x1p-60L, 0, 2, "0.13"},
    // The 17-place rounding itself is to even: x * 10^17 is exactly 2.5 (3.5) here.
    {0xe.69594bec44de15bp-59L, 0, 17, "0.00000000000000002"},
    {0xa.168b4ebefd01dcp-58L, 0, 17, "0.00000000000000004"},
    // Carries that add a digit, and one out of the fraction only.
    {0.99999, 0, 3, "1.000"},
    {-9.9996, 0, 3, "-10.000"},
    {999.9996, 11, 3, "   1000.000"},
    {0.0996, 0, 2, "0.10"},
    // Negative zero and negatives that round to zero keep the minus.
    {-0.0L, 0, 0, "-0"},
    {-0.0L, 10, 3, "    -0.000"},
    {-0.4, 0, 0, "-0"},
    {-0x1p-16445L, 0, 3, "-0.000"},  // the smallest subnormal
    // Texts longer than the width are written whole; a width of 0 or below pads nothing.
    {-1234567.5, 10, 3, "-1234567.500"},
    {7, -5, 1, "7.0"},
    {7, 1, 0, "7"},
    {7, 79, 0, std::string(78, ' ') + "7"},
    // Past the 18 generated digits every digit is 0.
    {0.1, 0, 20, "0.10000000000000001000"},
    {1.0 / 3, 0, 25, "0.3333333333333333100000000"},
    {1e-5, 0, 30, "0.000010000000000000000000000000"},
    {0.1L, 0, 77, "0.10000000000000000000000000000000000000000000000000000000000000000000000000000"},
    // [10, 16) keeps y unscaled: the lead digit comes before the 18 digits.
    {10, 0, 3, "10.000"},
    {15.5, 0, 0, "16"},
    {0x1.fffffffffffffffep3L, 0, 3, "16.000"},  // the largest extended below 16
    {12.345678901234567L, 0, 17, "12.34567890123456700"},
    // Large values: E counts the powers of ten, the digits past 18 or 19 are zeros.
    {16, 0, 1, "16.0"},
    {1e17, 0, 0, "100000000000000000"},
    {1e18, 0, 0, "1000000000000000000"},
    {1e19, 0, 0, "10000000000000000000"},
    {0x1p100L, 0, 0, "1267650600228229400000000000000"},
    {1e35, 0, 0, "99999999999999996900000000000000000"},
    {-123456789012345678901234567890.0, 0, 2, "-123456789012345677900000000000.00"},
};

void ExpectRows(const TFormatRow* begin, const TFormatRow* end) {
  for (const TFormatRow* row = begin; row != end; ++row) {
    SCOPED_TRACE(HexFloat(row->X) + " W=" + std::to_string(row->Width) + " D=" + std::to_string(row->Decimals));
    EXPECT_EQ(row->Text, FormatFixed(row->X, row->Width, row->Decimals));
  }
}

TEST(FormatFixed, DocumentedExamples) { ExpectRows(std::begin(kDocumentedRows), std::end(kDocumentedRows)); }

TEST(FormatFixed, TiesCarriesSignsWidthsAndLongTexts) { ExpectRows(std::begin(kEdgeRows), std::end(kEdgeRows)); }

TEST(FormatFixed, IntoReusesTheStringAndGivesTheSameText) {
  std::string out(100, 'x');
  const char* storage = out.data();
  for (const TFormatRow& row : kDocumentedRows) {
    FormatFixedInto(out, row.X, row.Width, row.Decimals);
    EXPECT_EQ(row.Text, out);
  }
  EXPECT_EQ(storage, out.data());  // every text fitted, so nothing was reallocated
}

TEST(FormatFixed, HugeValuesGiveAnIntegerThatReadsBack) {
  // No field lets such values reach the formatter; the text must still be a sound number.
  for (Extended x : {1e36L, 1e300L, -1.7976931348623157e308L, 1e4000L, -0x1.8p16000L}) {
    SCOPED_TRACE(HexFloat(x));
    const std::string text = FormatFixed(x, 0, 2);
    Extended back;
    ASSERT_TRUE(ParseStrict(text, back));
    EXPECT_LE(std::fabs(1.0L - back / x), 1e-17L);
  }
}

}  // namespace
