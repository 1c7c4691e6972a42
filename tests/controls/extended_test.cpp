// Checked extended arithmetic: which operations fault, with which message, and which pass.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>

#include "expect_float_fault.h"
#include "extended.h"
#include "float_bits.h"

namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
// The largest finite value, just below 2^16384: doubling it overflows, while subtracting it from
// itself gives a plain 0.
constexpr Extended kMax = std::numeric_limits<Extended>::max();
// 2^-16382, the smallest value with a full significand. Halving it gives the subnormal 2^-16383
// exactly.
constexpr Extended kMinNormal = std::numeric_limits<Extended>::min();
// 2^-16445, the smallest positive value. Half of it is a tie that rounds to the even 0, and its
// reciprocal 2^16445 is beyond the range.
constexpr Extended kTrueMin = std::numeric_limits<Extended>::denorm_min();

// The name identifies the row in a failure, since a callable cannot be printed usefully.
struct TFaultCase {
  const char* Name;
  // Returns nothing, because the operation is expected to throw before it has a result.
  std::function<void()> Operation;
  FloatErrorKind Kind;
};

const TFaultCase kFaults[] = {
    // Finite operands, infinite result.
    {"max + max", [] { Ext(kMax) + Ext(kMax); }, FloatErrorKind::Overflow},
    {"-max - max", [] { Ext(-kMax) - Ext(kMax); }, FloatErrorKind::Overflow},
    {"max * 2", [] { Ext(kMax) * Ext(2); }, FloatErrorKind::Overflow},
    {"max / 0.5", [] { Ext(kMax) / Ext(0.5L); }, FloatErrorKind::Overflow},
    {"1 / smallest subnormal", [] { Ext(1) / Ext(kTrueMin); }, FloatErrorKind::Overflow},
    {"ToDouble(1e309)", [] { ToDouble(1e309L); }, FloatErrorKind::Overflow},
    {"ToDouble(-1e309)", [] { ToDouble(-1e309L); }, FloatErrorKind::Overflow},
    // Exactly halfway between DBL_MAX and 2^1024: ties to even rounds up to infinity.
    {"ToDouble(DBL_MAX + half ulp)", [] { ToDouble(0x1.fffffffffffff8p1023L); }, FloatErrorKind::Overflow},
    // x / 0 with x finite and non-zero, either sign of zero.
    {"1 / 0", [] { Ext(1) / Ext(0); }, FloatErrorKind::DivisionByZero},
    {"-1 / 0", [] { Ext(-1) / Ext(0); }, FloatErrorKind::DivisionByZero},
    {"1 / -0", [] { Ext(1) / Ext(-0.0L); }, FloatErrorKind::DivisionByZero},
    {"subnormal / 0", [] { Ext(kTrueMin) / Ext(0); }, FloatErrorKind::DivisionByZero},
    // A NaN from operands that are numbers.
    {"0 / 0", [] { Ext(0) / Ext(0); }, FloatErrorKind::InvalidOperation},
    {"inf / inf", [] { Ext(kInf) / Ext(-kInf); }, FloatErrorKind::InvalidOperation},
    {"inf - inf", [] { Ext(kInf) - Ext(kInf); }, FloatErrorKind::InvalidOperation},
    {"inf + -inf", [] { Ext(kInf) + Ext(-kInf); }, FloatErrorKind::InvalidOperation},
    {"0 * inf", [] { Ext(0) * Ext(kInf); }, FloatErrorKind::InvalidOperation},
    {"-inf * 0", [] { Ext(-kInf) * Ext(0); }, FloatErrorKind::InvalidOperation},
    {"sin(inf)", [] { Sin(kInf); }, FloatErrorKind::InvalidOperation},
    {"sin(-inf)", [] { Sin(-kInf); }, FloatErrorKind::InvalidOperation},
    {"tan(inf)", [] { Tan(kInf); }, FloatErrorKind::InvalidOperation},
    {"sqrt(-1)", [] { Sqrt(-1); }, FloatErrorKind::InvalidOperation},
    {"sqrt(-smallest subnormal)", [] { Sqrt(-kTrueMin); }, FloatErrorKind::InvalidOperation},
    {"sqrt(-inf)", [] { Sqrt(-kInf); }, FloatErrorKind::InvalidOperation},
    // 1 + ulp: 1 - x*x is just below 0.
    {"ArcSin(1 + ulp)", [] { ArcSin(0x1.0000000000000002p0L); }, FloatErrorKind::InvalidOperation},
    {"ArcSin(-1 - ulp)", [] { ArcSin(-0x1.0000000000000002p0L); }, FloatErrorKind::InvalidOperation},
    {"ArcSin(2)", [] { ArcSin(2); }, FloatErrorKind::InvalidOperation},
    {"ArcSin(inf)", [] { ArcSin(kInf); }, FloatErrorKind::InvalidOperation},
    {"Trunc64(2^63)", [] { Trunc64(0x1p63L); }, FloatErrorKind::InvalidOperation},
    // The next extended below -2^63 is -2^63 - 1, one past the range.
    {"Trunc64(-2^63 - 1)", [] { Trunc64(-0x1.0000000000000002p63L); }, FloatErrorKind::InvalidOperation},
    {"Trunc64(inf)", [] { Trunc64(kInf); }, FloatErrorKind::InvalidOperation},
    {"Trunc64(NaN)", [] { Trunc64(kNaN); }, FloatErrorKind::InvalidOperation},
};

// The user's texts of the three faults.
const char* MessageOf(FloatErrorKind kind) {
  // There is no default, so a compiler that warns about unhandled enumerators can point out a new
  // kind without a text.
  switch (kind) {
    // The texts are spelled out here and not taken from FloatError, so a changed wording there
    // shows up as a failure.
    case FloatErrorKind::DivisionByZero: return "Gleitkommadivision durch Null";
    case FloatErrorKind::InvalidOperation: return "Ungültige Gleitkommaoperation";
    case FloatErrorKind::Overflow: return "Gleitkommaüberlauf";
  }
  // Reached only by a value outside the enumerators; without it the function could end without
  // returning.
  return "";
}

TEST(ExtendedFaults, EachRuleRaisesItsKind) {
  for (const TFaultCase& c : kFaults) {
    SCOPED_TRACE(c.Name);
    // Both the kind and its text are given, so the right kind with another message is a failure
    // too.
    EXPECT_FLOAT_FAULT(c.Operation(), c.Kind, MessageOf(c.Kind));
  }
}

TEST(ExtendedFaults, MessagesAreTheUsersTexts) {
  using enum FloatErrorKind;
  // The errors are constructed directly, without arithmetic, so a wrong text is told apart from an
  // operation that raises the wrong kind.
  for (FloatErrorKind kind : {DivisionByZero, InvalidOperation, Overflow}) {
    EXPECT_STREQ(MessageOf(kind), FloatError(kind).what()) << testing::PrintToString(kind);
  }
  // The message reaches a handler that only knows std::exception.
  try {
    Ext(1) / Ext(0);
  } catch (const std::exception& e) {
    // Read through the base class, so this depends on FloatError overriding what().
    EXPECT_STREQ("Gleitkommadivision durch Null", e.what());
  }
}

struct TQuietCase {
  const char* Name;
  // The lambdas unwrap the result with Value() inside the call, so both the arithmetic and the
  // unwrapping run under the test's guard and not while the table is built.
  std::function<Extended()> Operation;
  Extended Expected;
};

// An infinite dividend keeps inf / 0 from being a DivisionByZero, and a NaN operand takes
// precedence over the invalid forms, so NaN * 0 and NaN / 0 stay silent. The sum of the smallest
// normal and the smallest subnormal is itself exact, so subtracting it gives exactly -2^-16445 and
// not 0. The row for sin(max) returns 1 for "finite", since only that is checked.
const TQuietCase kQuiet[] = {
    // Underflow is silent, to a subnormal or to zero.
    {"min normal / 2", [] { return (Ext(kMinNormal) / Ext(2)).Value(); }, 0x1p-16383L},
    {"min normal * 0.5", [] { return (Ext(kMinNormal) * Ext(0.5L)).Value(); }, 0x1p-16383L},
    {"smallest subnormal / 2", [] { return (Ext(kTrueMin) / Ext(2)).Value(); }, 0},
    {"smallest subnormal * smallest subnormal", [] { return (Ext(kTrueMin) * Ext(kTrueMin)).Value(); }, 0},
    {"min normal - (min normal + subnormal)", [] { return (Ext(kMinNormal) - Ext(kMinNormal + kTrueMin)).Value(); },
     -kTrueMin},
    // An infinite operand stays infinite without a fault.
    {"inf + 1", [] { return (Ext(kInf) + Ext(1)).Value(); }, kInf},
    {"inf + inf", [] { return (Ext(kInf) + Ext(kInf)).Value(); }, kInf},
    {"1 - inf", [] { return (Ext(1) - Ext(kInf)).Value(); }, -kInf},
    {"inf * -2", [] { return (Ext(kInf) * Ext(-2)).Value(); }, -kInf},
    {"inf / 2", [] { return (Ext(kInf) / Ext(2)).Value(); }, kInf},
    {"inf / 0", [] { return (Ext(kInf) / Ext(0)).Value(); }, kInf},
    {"1 / inf", [] { return (Ext(1) / Ext(kInf)).Value(); }, 0},
    {"sqrt(inf)", [] { return Sqrt(kInf).Value(); }, kInf},
    {"arctan(inf)", [] { return ArcTan(kInf).Value(); }, Pi / 2},
    {"arctan2(1, 0)", [] { return ArcTan2(1, 0).Value(); }, Pi / 2},
    // A NaN operand propagates silently.
    {"NaN + 1", [] { return (Ext(kNaN) + Ext(1)).Value(); }, kNaN},
    {"NaN * 0", [] { return (Ext(kNaN) * Ext(0)).Value(); }, kNaN},
    {"NaN / 0", [] { return (Ext(kNaN) / Ext(0)).Value(); }, kNaN},
    {"0 / NaN", [] { return (Ext(0) / Ext(kNaN)).Value(); }, kNaN},
    {"inf - NaN", [] { return (Ext(kInf) - Ext(kNaN)).Value(); }, kNaN},
    {"sin(NaN)", [] { return Sin(kNaN).Value(); }, kNaN},
    {"sqrt(NaN)", [] { return Sqrt(kNaN).Value(); }, kNaN},
    {"ArcSin(NaN)", [] { return ArcSin(kNaN).Value(); }, kNaN},
    // The edges of arcsin and sqrt that are still defined.
    {"ArcSin(1)", [] { return ArcSin(1).Value(); }, Pi / 2},
    {"ArcSin(-1)", [] { return ArcSin(-1).Value(); }, -Pi / 2},
    {"ArcSin(0)", [] { return ArcSin(0).Value(); }, 0},
    {"sqrt(-0)", [] { return Sqrt(-0.0L).Value(); }, -0.0L},
    {"largest finite sum", [] { return (Ext(kMax) - Ext(kMax)).Value(); }, 0},
    // A finite sine and tangent of a huge finite argument are no fault.
    {"sin(max) is finite", [] { return static_cast<Extended>(std::isfinite(Sin(kMax).Value())); }, 1},
};

TEST(ExtendedQuiet, NonFaultsGiveTheirValue) {
  for (const TQuietCase& c : kQuiet) {
    SCOPED_TRACE(c.Name);
    // A plain == would fail the NaN rows and could not tell -0 from 0. EXPECT_NO_THROW turns an
    // unexpected fault into a failure of its row, so the remaining rows still run.
    EXPECT_NO_THROW(EXPECT_TRUE(SameExtended(c.Expected, c.Operation())));
  }
}

// The range is not symmetric: -2^63 is accepted, while 2^63 itself is one past the largest
// int64_t.
TEST(ExtendedTrunc64, TruncatesTowardZeroWithinRange) {
  struct TRow {
    Extended X;
    int64_t Expected;
  };
  // Just below 2^63 the extended values are 0.5 apart, so 2^63 - 0.5 exists and truncates to 2^63
  // - 1. A detour through double would round it up to 2^63 and out of range.
  const TRow rows[] = {
      {-0x1p63L, std::numeric_limits<int64_t>::min()},                       // the lowest value itself is in range
      {0x1.fffffffffffffffep62L, std::numeric_limits<int64_t>::max()},       // 2^63 - 0.5: the largest below 2^63
      {0x1.fffffffffffffffcp62L, std::numeric_limits<int64_t>::max()},       // 2^63 - 1, exact
      {-0x1.fffffffffffffffep62L, std::numeric_limits<int64_t>::min() + 1},  // -(2^63 - 0.5)
      {2.9L, 2},
      {-2.9L, -2},
      {-0.0L, 0},
      {kTrueMin, 0},
  };
  for (const TRow& row : rows) {
    // The hexadecimal form shows the last bit, which is what separates the rows at the edge of the
    // range.
    SCOPED_TRACE(HexFloat(row.X));
    EXPECT_EQ(row.Expected, Trunc64(row.X));
  }
}

// An infinity passes through unchanged, whereas a finite value that would become one is an
// overflow. Underflow is silent and keeps the sign, so -1e-400 becomes -0.
TEST(ExtendedToDouble, RoundsToNearestEvenAndKeepsTinyValues) {
  struct TRow {
    Extended X;
    double Expected;
  };
  // 1 + 3*2^-53 lies midway between 1 + 2^-52 and 1 + 2^-51; the second has the even significand
  // and wins, so this tie goes up while the one at 1 + 2^-53 goes down.
  const TRow rows[] = {
      // Just below the tie between DBL_MAX and 2^1024: rounds down, no overflow.
      {0x1.fffffffffffff7fep1023L, 0x1.fffffffffffffp1023},
      {-0x1.fffffffffffff7fep1023L, -0x1.fffffffffffffp1023},
      // Ties to even at 53 bits: 1 + 2^-53 goes to 1, 1 + 3*2^-53 to 1 + 2^-51.
      {0x1.00000000000008p0L, 1.0},
      {0x1.00000000000018p0L, 0x1.0000000000002p0},
      {1e-310L, 1e-310},  // a double subnormal
      {1e-400L, 0},       // below every double: zero, silently
      {-1e-400L, -0.0},
      {kInf, std::numeric_limits<double>::infinity()},
      {-kInf, -std::numeric_limits<double>::infinity()},
      {kNaN, std::numeric_limits<double>::quiet_NaN()},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(HexFloat(row.X));
    // SameDouble and not ==, because the expected values include NaN and -0.
    EXPECT_NO_THROW(EXPECT_TRUE(SameDouble(row.Expected, ToDouble(row.X))));
  }
}

}  // namespace
