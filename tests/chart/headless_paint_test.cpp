// The headless paint against the full paint on a canvas that draws nothing: the same fault (or
// none) at every paint and the same history after it, through random lives of a history (samples
// of every size that maps or faults, in any column, clears, copies, full paints in between) and
// through the cases its short cut could get wrong first.

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "expect_float_fault.h"
#include "float_bits.h"
#include "headless_paint.h"
#include "null_canvas.h"
#include "sample_columns.h"
#include "strip_chart.h"

namespace {

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// What a paint left: the fault's kind, if one ended it.
std::optional<FloatErrorKind> FaultOf(auto&& paint) {
  const std::optional<FloatError> fault = CaughtFloatFault(paint);
  if (!fault) return std::nullopt;
  return fault->Kind();
}

testing::AssertionResult SameHistory(const TDScol& expected, const TDScol& actual) {
  if (expected.Count() != actual.Count()) {
    return testing::AssertionFailure() << expected.Count() << " samples expected, " << actual.Count() << " found";
  }
  for (size_t k = 0; k < expected.Count(); ++k) {
    for (const TSampleColumn& column : kSampleColumns) {
      if (!SameExtended(expected.Items(k).*column.Member, actual.Items(k).*column.Member)) {
        return testing::AssertionFailure() << "sample " << k << " differs in " << column.Name;
      }
    }
  }
  return testing::AssertionSuccess();
}

// Both histories get the same samples; one is painted in full, the other headless.
class HeadlessPaintTwin : public testing::Test {
 protected:
  void Start(int width, int height) {
    Full.emplace(width, height);
    Fast.emplace(width, height);
    Painted.Clear();
    Headless.Clear();
  }
  void Add(const TDS& sample) {
    Painted.Add() = sample;
    Headless.Add() = sample;
  }
  // Paints both, and tells whether they left the same.
  testing::AssertionResult PaintBoth() {
    const std::optional<FloatErrorKind> full = FaultOf([&] { PbPaint(*Full, Painted); });
    const std::optional<FloatErrorKind> fast = FaultOf([&] { Fast->Paint(Headless); });
    LastFault = full;
    if (full != fast) {
      return testing::AssertionFailure() << "the full paint " << (full ? FloatErrorKindName(*full) : "did not fault")
                                         << ", the headless one " << (fast ? FloatErrorKindName(*fast) : "did not");
    }
    return SameHistory(Painted, Headless);
  }

  std::optional<NullCanvas> Full;
  std::optional<THeadlessPaint> Fast;
  TDScol Painted, Headless;
  std::optional<FloatErrorKind> LastFault;
};

TEST_F(HeadlessPaintTwin, RandomLivesOfAHistoryLeaveWhatTheFullPaintLeaves) {
  // Values that map, that lie beyond 64 bits once scaled (invalid), that overflow the product
  // (overflow), that are no number; each kind in any column.
  const Extended values[] = {0,     12.5, -44.9, 180,  1e12L,    -1e17L,    3e18L,   -1e19L,
                             1e30L, kInf, -kInf, kNaN, LDBL_MAX, -LDBL_MAX, 1e4931L, 2.1e9L};
  const int widths[] = {1, 2, 3, 5, 17, 50, 1236};
  const int heights[] = {1, 2, 89, 90, 395, 100000};
  std::mt19937 random(2024);
  auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  int faults[3] = {0, 0, 0}, wraps = 0;
  for (int life = 0; life < 300; ++life) {
    const int width = widths[pick(std::size(widths))], height = heights[pick(std::size(heights))];
    Start(width, height);
    SCOPED_TRACE("life " + std::to_string(life) + ", " + std::to_string(width) + "x" + std::to_string(height));
    // Some lives fault often, some rarely.
    const size_t rarity = 3 + pick(200);
    for (int event = 0; event < 120; ++event) {
      const size_t what = pick(40);
      if (what < 30) {
        TDS sample{1, -2, 3, 90, 15};
        for (const TSampleColumn& column : kSampleColumns) {
          if (pick(rarity) == 0) sample.*column.Member = values[pick(std::size(values))];
        }
        Add(sample);
        if (pick(4) > 0) {
          const size_t before = Painted.Count();
          ASSERT_TRUE(PaintBoth()) << "event " << event;
          if (LastFault) ++faults[static_cast<int>(*LastFault)];
          if (before > 0 && Painted.Count() == 0) ++wraps;
        }
      } else if (what < 32) {
        Painted.Clear();  // a reset
        Headless.Clear();
      } else if (what < 34) {
        // A full paint of both in between, as `paint FILE` does: it may wrap or fault alike.
        NullCanvas other(width, height);
        (void)FaultOf([&] { PbPaint(other, Painted); });
        (void)FaultOf([&] { PbPaint(other, Headless); });
      } else if (what < 36) {
        // Another history of the same length put in its place: the headless paint must not
        // take it for the one it mapped.
        TDScol other;
        for (size_t k = 0; k < Painted.Count(); ++k) other.Add() = TDS{0, 0, 0, 0, kNaN};
        if (pick(2) == 0) {
          Painted = other;
          Headless = other;
        } else {
          TDScol moved = other;
          Painted = std::move(other);
          Headless = std::move(moved);
        }
      } else {
        ASSERT_TRUE(PaintBoth()) << "event " << event;
      }
    }
  }
  // The lives reached every fault and the wrap.
  EXPECT_GT(faults[static_cast<int>(FloatErrorKind::InvalidOperation)], 0);
  EXPECT_GT(faults[static_cast<int>(FloatErrorKind::Overflow)], 0);
  EXPECT_GT(wraps, 0);
}

// Two new samples that fault in different columns with different kinds: the full paint meets
// the first new sample's fault first, in the pair it closes, whatever the second holds.
TEST_F(HeadlessPaintTwin, TheFirstFaultIsTheFullPaintsAmongSeveralNewSamples) {
  struct TRow {
    const char* Why;
    size_t Kept;  // samples painted before without a fault
    TDS First, Second;
    FloatErrorKind Kind;
  };
  const TDS fine{1, 2, 3, 90, 4};
  const TRow rows[] = {
      {"a fresh history: its first pair maps both samples column by column", 0, TDS{1, 2, 3, 90, LDBL_MAX},
       TDS{1e30L, 2, 3, 90, 4}, FloatErrorKind::InvalidOperation},
      {"a fresh history, the other way round", 0, TDS{1e30L, 2, 3, 90, 4}, TDS{LDBL_MAX, 2, 3, 90, 4},
       FloatErrorKind::InvalidOperation},
      {"after one painted sample", 1, TDS{1, 2, 3, 90, LDBL_MAX}, TDS{1e30L, 2, 3, 90, 4}, FloatErrorKind::Overflow},
      {"after many", 40, TDS{1, 2, 3, 90, kNaN}, TDS{-LDBL_MAX, 2, 3, 90, 4}, FloatErrorKind::InvalidOperation},
      {"after many, overflow first", 40, TDS{1, 2, LDBL_MAX, 90, 4}, TDS{kInf, 2, 3, 90, 4}, FloatErrorKind::Overflow},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    Start(1236, 395);
    for (size_t k = 0; k < row.Kept; ++k) Add(fine);
    ASSERT_TRUE(PaintBoth());
    ASSERT_FALSE(LastFault);
    Add(row.First);
    Add(row.Second);
    for (int paint = 0; paint < 3; ++paint) {  // the fault comes again at every paint
      ASSERT_TRUE(PaintBoth());
      EXPECT_EQ(LastFault, row.Kind);
    }
  }
}

// A paint whose history grew by one sample since the last maps that sample: its fault comes at
// once, with the history kept, and a paint after the reset starts afresh.
TEST_F(HeadlessPaintTwin, OneNewSampleIsMappedAndAResetForgetsWhatWasMapped) {
  Start(3, 395);
  Add(TDS{1, 2, 3, 90, 4});
  Add(TDS{1, 2, 3, 90, 4});
  ASSERT_TRUE(PaintBoth());
  Add(TDS{1, 2, 3, 90, 1e30L});
  ASSERT_TRUE(PaintBoth());
  EXPECT_EQ(LastFault, FloatErrorKind::InvalidOperation);
  EXPECT_EQ(Headless.Count(), 3u);
  Add(TDS{1, 2, 3, 90, 4});  // beyond the width, but the fault keeps the history
  ASSERT_TRUE(PaintBoth());
  EXPECT_EQ(Headless.Count(), 4u);
  Painted.Clear();
  Headless.Clear();
  for (int k = 0; k < 4; ++k) Add(TDS{1, 2, 3, 90, 4});
  ASSERT_TRUE(PaintBoth());
  EXPECT_FALSE(LastFault);
  EXPECT_EQ(Headless.Count(), 0u);  // four samples on three pixels: wrapped
}

}  // namespace
