// Round ticks: the nice steps, the tick values for a table of ranges and axis lengths, log
// axes' decades with 2 and 5 between when there is room, and labels that fit whatever the range.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "label_fit.h"
#include "scale.h"
#include "ticks.h"

namespace {

std::vector<std::string> Labels(const TTickSet& ticks) {
  std::vector<std::string> labels;
  for (int i = 0; i < ticks.Count(); ++i) labels.emplace_back(ticks.Label(i).View());
  return labels;
}

TScale ScaleOver(long double lo, long double hi, bool log = false) {
  TRange range(log);
  range.Add(lo);
  range.Add(hi);
  return TScale(range, 0);
}

// A horizontal axis of `length` pixels with labels free to use the whole length.
TTickSet XTicks(const TScale& scale, int length) {
  const TAxisMap map{scale, 0, length - 1};
  TLabelRoom room;
  room.Min = 0;
  room.Max = length;
  room.Gap = 6;
  return ChooseTicks(map, room, 70);
}

TEST(Ticks, NiceStepIsTheSmallestOneTwoFiveAtLeastTheRawStep) {
  struct TCase {
    long double Raw;
    int Mantissa, Exponent;
  } cases[] = {
      {1, 1, 0},    {1.0000001L, 2, 0}, {0.3L, 5, -1},    {7, 1, 1}, {0.001L, 1, -3},
      {2.5L, 5, 0}, {5e-300L, 5, -300}, {1e300L, 1, 300}, {0, 1, 0}, {NAN, 1, 0},
  };
  for (const TCase& c : cases) {
    const TNiceStep step = TNiceStep::AtLeast(c.Raw);
    EXPECT_EQ(step.Mantissa, c.Mantissa) << static_cast<double>(c.Raw);
    EXPECT_EQ(step.Exponent, c.Exponent) << static_cast<double>(c.Raw);
  }
  EXPECT_EQ((TNiceStep{5, -1}.Next().Mantissa), 1);
  EXPECT_EQ((TNiceStep{5, -1}.Next().Exponent), 0);
}

TEST(Ticks, TickValuesForATableOfRanges) {
  struct TCase {
    long double Lo, Hi;
    int Length;
    std::vector<std::string> Labels;
  } cases[] = {
      {0, 10, 701, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {0, 10, 300, {"0", "2", "4", "6", "8", "10"}},  // a short axis: a fifth of it apart
      {0, 10, 150, {"0", "5", "10"}},
      {0, 1, 300, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {-3.7L, 12.2L, 700, {"-2", "0", "2", "4", "6", "8", "10", "12"}},
      {0.1L, 0.35L, 600, {"0.10", "0.15", "0.20", "0.25", "0.30", "0.35"}},
      {1e6L, 5e6L, 600, {"1.0e6", "1.5e6", "2.0e6", "2.5e6", "3.0e6", "3.5e6", "4.0e6", "4.5e6", "5.0e6"}},
      {1e6L, 5e6L, 300, {"1e6", "2e6", "3e6", "4e6", "5e6"}},
      {-2e-5L, 2e-5L, 400, {"-2e-5", "-1e-5", "0", "1e-5", "2e-5"}},
      {1000, 1001, 500, {"1000.0", "1000.2", "1000.4", "1000.6", "1000.8", "1001.0"}},
      {-1e308L, 1e308L, 600, {"-1.0e308", "-5e307", "0", "5e307", "1.0e308"}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Labels(XTicks(ScaleOver(c.Lo, c.Hi), c.Length)), c.Labels)
        << static_cast<double>(c.Lo) << ".." << static_cast<double>(c.Hi) << " over " << c.Length;
  }
}

TEST(Ticks, LogAxesGetDecadesWithTwoAndFiveWhenThereIsRoom) {
  struct TCase {
    long double Lo, Hi;
    int Length;
    std::vector<std::string> Labels;
  } cases[] = {
      {0.01L, 100, 900, {"0.01", "0.02", "0.05", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", "100"}},
      {0.01L, 100, 300, {"0.01", "0.1", "1", "10", "100"}},
      {1e-3L, 1e6L, 200, {"0.01", "1", "100", "10000", "1e6"}},
      {1e-3L, 1e6L, 150, {"0.001", "1", "1000", "1e6"}},
      {1, 1e40L, 400, {"1", "100000", "1e10", "1e15", "1e20", "1e25", "1e30", "1e35", "1e40"}},
      {1, 1e40L, 200, {"1", "1e10", "1e20", "1e30", "1e40"}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Labels(XTicks(ScaleOver(c.Lo, c.Hi, true), c.Length)), c.Labels)
        << static_cast<double>(c.Lo) << ".." << static_cast<double>(c.Hi) << " over " << c.Length;
  }
}

TEST(Ticks, ANarrowLogRangeGetsRoundLinearTicksAtTheirLogPlaces) {
  // Less than a decade holds two 1-2-5 ticks at most (1 and 2 from 1 to 4): too few to read by.
  struct TCase {
    long double Lo, Hi;
    int Length;
    std::vector<std::string> Labels;
  } cases[] = {
      {1, 4, 600, {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"}},
      {1, 4, 300, {"1", "2", "3", "4"}},
      {1, 4, 150, {"1", "2", "3", "4"}},
      {2, 8, 300, {"2", "3", "4", "5", "6", "7", "8"}},
      {0.9L, 4.4L, 600, {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0"}},
      {3, 4.5L, 600, {"3.0", "3.2", "3.4", "3.6", "3.8", "4.0", "4.2", "4.4"}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Labels(XTicks(ScaleOver(c.Lo, c.Hi, true), c.Length)), c.Labels)
        << static_cast<double>(c.Lo) << ".." << static_cast<double>(c.Hi) << " over " << c.Length;
  }
  const TScale scale = ScaleOver(3, 4.5L, true);
  // On a log scale equal steps come closer together as the values grow.
  const TAxisMap map{scale, 0, 599};
  const long double first = map.Pixel(3.2L) - map.Pixel(3), last = map.Pixel(4.4L) - map.Pixel(4.2L);
  EXPECT_GT(first, last * 1.1L);
}

TEST(Ticks, LabelsFitForManyRangesAndLengths) {
  // Whatever the range and the room, the chosen ticks' labels lie inside the room and apart.
  const long double ends[][2] = {{0, 1},       {-1, 1},         {0.001L, 0.0011L}, {1e9L, 1e9L + 1},
                                 {-123456, 7}, {1e-9L, 3e-9L},  {-1e300L, 1e300L}, {42, 42},
                                 {0.5L, 1e5L}, {1e-30L, 1e30L}, {99.99L, 100.01L}, {-7.77L, -7.7L}};
  for (const auto& e : ends) {
    for (bool log : {false, true}) {
      if (log && !(e[0] > 0)) continue;
      for (int length = 10; length <= 2000; length = length * 3 / 2 + 7) {
        SCOPED_TRACE(std::to_string(static_cast<double>(e[0])) + ".." + std::to_string(static_cast<double>(e[1])) +
                     (log ? " log" : "") + " over " + std::to_string(length));
        const TScale scale = ScaleOver(e[0], e[1], log);
        const TAxisMap map{scale, 0, length - 1};
        TLabelRoom room;
        room.Max = length;
        const TTickSet ticks = ChooseTicks(map, room, 70);
        int previous_end = -1000000;
        for (int i = 0; i < ticks.Count(); ++i) {
          const std::string label(ticks.Label(i).View());
          const int width = room.Size(label);
          const int start = room.Start(map.Pixel(ticks[i].Value), width);
          EXPECT_GE(start, 0) << label;
          EXPECT_LE(start + width, length) << label;
          EXPECT_GE(start, previous_end + room.Gap) << label;
          previous_end = start + width;
          if (i > 0) {
            EXPECT_GT(ticks[i].Value, ticks[i - 1].Value);
          }
        }
        if (length >= 200 && !log) {
          EXPECT_GE(ticks.Count(), 2);
        }
      }
    }
  }
}

TEST(Ticks, LabelStrideSkipsEvenly) {
  // Fifty cells of 10 pixels with labels of three characters (20 pixels): every third fits
  // with a gap of 6. The cells start 10 pixels into the room, so no label is pushed back in.
  std::vector<long double> centres;
  std::vector<std::string> labels;
  for (int i = 0; i < 50; ++i) {
    centres.push_back(15 + 10 * i);
    labels.push_back(std::to_string(100 + i));
  }
  std::vector<std::string_view> texts(labels.begin(), labels.end());
  TLabelRoom room;
  room.Max = 520;
  EXPECT_EQ(LabelStride(centres, texts, room), 3);
  room.Gap = 0;
  EXPECT_EQ(LabelStride(centres, texts, room), 2);
  // A label wider than the room: none.
  room.Max = 15;
  EXPECT_EQ(LabelStride(centres, texts, room), 0);
  // Decreasing positions (a y axis from the bottom) work the same way.
  std::vector<long double> upward(centres.rbegin(), centres.rend());
  room.Max = 520;
  room.Gap = 6;
  room.Horizontal = false;
  room.TextHeight = 13;
  EXPECT_EQ(LabelStride(upward, texts, room), 2);
}

TEST(Scale, ADegenerateRangeIsWidenedAroundItsValue) {
  TRange one;
  one.Add(3.2L);
  const TScale scale(one, 0.05L);
  EXPECT_LT(scale.Lo(), 3.2L);
  EXPECT_GT(scale.Hi(), 3.2L);
  EXPECT_NEAR(static_cast<double>(scale.Fraction(3.2L)), 0.5, 1e-12);
  TRange none;
  const TScale empty(none, 0);
  EXPECT_TRUE(std::isfinite(empty.Fraction(0.5L)));
  TRange log_one(true);
  log_one.Add(10);
  log_one.Add(-5);  // not on a log axis
  log_one.Add(NAN);
  EXPECT_EQ(log_one.Min(), 10);
  EXPECT_EQ(log_one.Max(), 10);
  const TScale log_scale(log_one, 0);
  EXPECT_NEAR(static_cast<double>(log_scale.Fraction(10)), 0.5, 1e-12);
  EXPECT_TRUE(std::isnan(log_scale.Fraction(0)));
  EXPECT_TRUE(std::isnan(log_scale.Fraction(-1)));
}

}  // namespace
