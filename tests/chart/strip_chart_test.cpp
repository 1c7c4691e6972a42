// The strip chart's mappings, the order and geometry of a paint, the wrap rule and extreme
// samples, on a recording canvas.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "expect_float_fault.h"
#include "recording_canvas.h"
#include "sample_columns.h"
#include "strip_chart.h"
#include "vanesim_version.h"

namespace {

constexpr int kW = 1236, kH = 395;  // the chart box at the window's design size

struct TMappingRow {
  Extended Value;
  int Height;
  int32_t Expected;
  const char* Why;
};

TEST(StripChartMapping, YOfAngle) {
  const std::array<TMappingRow, 14> rows{{
      {10, kH, 154, "s*10 = 43.9 truncates to 43"},
      {-10, kH, 240, "truncation toward zero: -43.9 -> -43"},
      {40, kH, 22, ""},
      {45, kH, 0, "top edge"},
      {-45, kH, 394, "bottom row: -197.5 -> -197"},
      {50, kH, -22, "outside the box"},
      {0, kH, 197, "H div 2"},
      {90, 1, 0, "1/90 rounded, times 90, is just below 1: q = 0 (H*90/90 would give -1)"},
      {45, 2, 1, "2/90 * 45 is just below 1: q = 0"},
      {0x1.fffffffffffffffep62L, 90, 46, "q = 2^63-1, 45 - q keeps its low 32 bits"},
      {-0x1p63L, 90, 45, "q = -2^63 is still in range"},
      {1e12L, kH, 567687821, "q = 4388888888888, 197 - q keeps its low 32 bits"},
      {-1e12L, kH, -567687427, "the mirror image"},
      {-0.0L, kH, 197, "negative zero is zero"},
  }};
  for (const TMappingRow& row : rows) {
    SCOPED_TRACE(HexFloat(row.Value) + " H=" + std::to_string(row.Height) + " " + row.Why);
    EXPECT_EQ(YOfAngle(row.Value, row.Height), row.Expected);
  }
}

TEST(StripChartMapping, YOfCourse) {
  const std::array<TMappingRow, 7> rows{{
      {90, kH, 198, "197.5 truncates to 197"},
      {170, kH, 22, ""},
      {180, kH, 0, "top edge"},
      {0, kH, 395, "one below the bottom row"},
      {180, 1, 1, "1/180 rounded, times 180, is just below 1: q = 0"},
      {90, 2, 2, "2/180 * 90 is just below 1: q = 0"},
      {-1e12L, kH, -283843417, "q = -2194444444444, 395 - q keeps its low 32 bits"},
  }};
  for (const TMappingRow& row : rows) {
    SCOPED_TRACE(HexFloat(row.Value) + " H=" + std::to_string(row.Height) + " " + row.Why);
    EXPECT_EQ(YOfCourse(row.Value, row.Height), row.Expected);
  }
}

TEST(StripChartMapping, ProductsBeyondInt64AreInvalid) {
  const std::array<TMappingRow, 5> rows{{
      {0x1p64L, 90, 0, "q would be 2^64 on the angle scale, 2^63 on the course scale"},
      {1e30L, kH, 0, "a heel of 1e30"},
      {-1e30L, kH, 0, ""},
      {__builtin_infl(), kH, 0, "inf * s is inf, which cannot be truncated"},
      {__builtin_nanl(""), kH, 0, "NaN cannot be truncated"},
  }};
  for (const TMappingRow& row : rows) {
    SCOPED_TRACE(HexFloat(row.Value) + " " + row.Why);
    for (auto mapping : {&YOfAngle, &YOfCourse}) {
      EXPECT_FLOAT_FAULT(mapping(row.Value, row.Height), FloatErrorKind::InvalidOperation,
                         "Ungültige Gleitkommaoperation");
    }
  }
}

// y of the angle grid lines v = -90, -80, ..., 90 and of the course labels 0, 10, ..., 180.
constexpr std::array<int, 19> kAngleY{592, 548, 504, 460, 416, 372, 328,  284,  240, 197,
                                      154, 110, 66,  22,  -22, -66, -110, -154, -198};
constexpr std::array<int, 19> kCourseY{395, 374, 352, 330, 308, 286, 264, 242, 220, 198,
                                       176, 154, 132, 110, 88,  66,  44,  22,  0};

class StripChartPaint : public ::testing::Test {
 protected:
  RecordingCanvas Canvas{kW, kH};
  TDScol Samples;

  // The expected calls of steps 1 to 8, for text height h, built line by line from the
  // chart's description.
  static std::vector<std::string> Frame(int w, int h_box, int text_height, const std::array<int, 19>& angle_y,
                                        const std::array<int, 19>& course_y) {
    std::vector<std::string> e;
    e.push_back("FillRect 0,0," + std::to_string(w) + "," + std::to_string(h_box));
    e.insert(e.end(), {"Pen #ffffff", "Font #ffffff", "Size 10"});
    for (int i = 0; i < 19; ++i) {
      const std::string y = std::to_string(angle_y[static_cast<size_t>(i)]);
      e.push_back("MoveTo 0," + y);
      e.push_back("LineTo " + std::to_string(w) + "," + y);
      e.push_back("Text " + std::to_string(w / 2) + "," + y + " " + std::to_string(10 * i - 90));
    }
    e.insert(e.end(), {"Font #fffbf0", "Size 14", std::string("Text 10,30 ") + kChartBanner, "Size 8", "TextHeight C",
                       "Text 10," + std::to_string(2 * text_height + 30) +
                           " Program for time simulation of wind vane servo pendulum self steering systems",
                       "Pen #ffffff", "Font #ffffff", "Size 10"});
    for (int k = 0; k <= w / 50; ++k) {
      const std::string x = std::to_string(50 * k + 1);
      e.push_back("MoveTo " + x + ",0");
      e.push_back("LineTo " + x + "," + std::to_string(h_box));
      e.push_back("Text " + std::to_string(50 * k + 2) + ",2 " + std::to_string(5 * k));
    }
    e.push_back("Font #000080");
    for (int j = 0; j < 19; ++j) {
      e.push_back("Text " + std::to_string(w / 2 - 30) + "," + std::to_string(course_y[static_cast<size_t>(j)]) + " " +
                  std::to_string(10 * j));
    }
    return e;
  }
};

TEST_F(StripChartPaint, EmptyAndOneSampleHistoriesDrawTheFrameOnly) {
  const std::vector<std::string> frame = Frame(kW, kH, 13, kAngleY, kCourseY);
  for (size_t count : {0u, 1u}) {
    SCOPED_TRACE(count);
    FillHistory(Samples, count);
    Canvas.Clear();
    PbPaint(Canvas, Samples);
    EXPECT_EQ(Describe(Canvas.Calls()), frame);
    EXPECT_EQ(Samples.Count(), count);
  }
}

TEST_F(StripChartPaint, FrameGeometryForTheDesignSize) {
  PbPaint(Canvas, Samples);
  // Spot checks that do not depend on the expected sequence above.
  const std::vector<TDrawCall> texts = Canvas.CallsOf(TDrawKind::TextOut);
  ASSERT_EQ(texts.size(), 19u + 2u + 25u + 19u);
  EXPECT_EQ(texts[0].Text, "-90");
  EXPECT_EQ(texts[5].Text, "-40");
  EXPECT_EQ(texts[5].X1, 618);
  EXPECT_EQ(texts[5].Y1, 372);
  EXPECT_EQ(texts[20].Y1, 56);  // the descriptive line at 2 * 13 + 30
  EXPECT_EQ(texts[20].FontSize, 8);
  EXPECT_EQ(texts[19].FontSize, 14);
  EXPECT_EQ(texts[19].FontColor, clCream);
  EXPECT_EQ(texts[21 + 24].Text, "120");  // the last time label
  EXPECT_EQ(texts[21 + 24].X1, 1202);
  EXPECT_EQ(texts.back().X1, 588);  // course labels at W div 2 - 30
  EXPECT_EQ(texts.back().Text, "180");
  EXPECT_EQ(texts.back().FontColor, clNavy);
  EXPECT_EQ(texts.back().FontSize, 10);
  const std::vector<TDrawCall> lines = Canvas.CallsOf(TDrawKind::LineTo);
  ASSERT_EQ(lines.size(), 19u + 25u);
  EXPECT_EQ(lines[19].X1, 1);
  EXPECT_EQ(lines.back().X1, 1201);
  EXPECT_EQ(lines.back().Y2, kH);
  EXPECT_EQ(Canvas.Calls().front().Kind, TDrawKind::FillRect);  // the fill comes first
}

TEST_F(StripChartPaint, DescriptiveLineFollowsTheMeasuredTextHeight) {
  Canvas.SetTextHeight(20);
  PbPaint(Canvas, Samples);
  EXPECT_EQ(Describe(Canvas.Calls()), Frame(kW, kH, 20, kAngleY, kCourseY));
}

TEST_F(StripChartPaint, OtherBoxSizes) {
  // A narrow, short box: n = 99 div 50 = 1, two time lines; the mappings use the new height.
  struct TRow {
    int W, H;
  };
  for (TRow row : {TRow{99, 90}, TRow{49, 90}, TRow{0, 90}}) {
    SCOPED_TRACE(std::to_string(row.W) + "x" + std::to_string(row.H));
    std::array<int, 19> angle_y{}, course_y{};
    for (int i = 0; i < 19; ++i) {
      angle_y[static_cast<size_t>(i)] = 45 - (10 * i - 90);  // H/90 = 1 exactly
      course_y[static_cast<size_t>(i)] = 90 - 5 * i;         // H/180 = 0.5 exactly
    }
    Canvas.SetSize(row.W, row.H);
    Canvas.Clear();
    PbPaint(Canvas, Samples);
    EXPECT_EQ(Describe(Canvas.Calls()), Frame(row.W, row.H, 13, angle_y, course_y));
  }
}

TEST_F(StripChartPaint, TracesInOrderAndColour) {
  Samples.Add() = TDS{10, -10, 40, 90, 45};  // VaneRot, ServoRot, RudderRot, Course, Heel
  Samples.Add() = TDS{-45, 50, 0, 170, -10};
  Samples.Add() = TDS{0, 0, 0, 180, 0};
  PbPaint(Canvas, Samples);
  std::vector<std::string> expected = Frame(kW, kH, 13, kAngleY, kCourseY);
  expected.insert(expected.end(),
                  {
                      // k = 0 at x = 1 to x = 2: navy course, red vane, green servo, fuchsia heel, blue rudder
                      "Pen #000080",
                      "MoveTo 1,198",
                      "LineTo 2,22",
                      "Pen #ff0000",
                      "MoveTo 1,154",
                      "LineTo 2,394",
                      "Pen #008000",
                      "MoveTo 1,240",
                      "LineTo 2,-22",
                      "Pen #ff00ff",
                      "MoveTo 1,0",
                      "LineTo 2,240",
                      "Pen #0000ff",
                      "MoveTo 1,22",
                      "LineTo 2,197",
                      // k = 1 at x = 2 to x = 3
                      "Pen #000080",
                      "MoveTo 2,22",
                      "LineTo 3,0",
                      "Pen #ff0000",
                      "MoveTo 2,394",
                      "LineTo 3,197",
                      "Pen #008000",
                      "MoveTo 2,-22",
                      "LineTo 3,197",
                      "Pen #ff00ff",
                      "MoveTo 2,240",
                      "LineTo 3,197",
                      "Pen #0000ff",
                      "MoveTo 2,197",
                      "LineTo 3,197",
                  });
  EXPECT_EQ(Describe(Canvas.Calls()), expected);
  EXPECT_EQ(Samples.Count(), 3u);
}

// The traces are the sample columns' rows: each row's colour, scale and member, in row order.
TEST_F(StripChartPaint, TracesFollowTheSampleColumns) {
  TDS a, b;  // every member a different value, so a trace of the wrong member shows
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    a.*kSampleColumns[i].Member = 10.0L * static_cast<Extended>(i + 1);
    b.*kSampleColumns[i].Member = -7.0L * static_cast<Extended>(i + 1);
  }
  Samples.Add() = a;
  Samples.Add() = b;
  PbPaint(Canvas, Samples);
  const size_t frame = Frame(kW, kH, 13, kAngleY, kCourseY).size();
  const std::vector<TDrawCall>& calls = Canvas.Calls();
  ASSERT_EQ(calls.size(), frame + 3 * kSampleColumnCount);
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    const TSampleColumn& column = kSampleColumns[i];
    SCOPED_TRACE(std::string(column.Name));
    const TDrawCall* trace = &calls[frame + 3 * i];
    EXPECT_EQ(Describe(trace[0]), "Pen " + ColorName(column.Color));
    EXPECT_EQ(Describe(trace[1]), "MoveTo 1," + std::to_string(YOnScale(column.Scale, a.*column.Member, kH)));
    EXPECT_EQ(Describe(trace[2]), "LineTo 2," + std::to_string(YOnScale(column.Scale, b.*column.Member, kH)));
  }
  // Each scale is its mapping.
  EXPECT_EQ(YOnScale(TChartScale::Angle, 40, kH), YOfAngle(40, kH));
  EXPECT_EQ(YOnScale(TChartScale::Course, 40, kH), YOfCourse(40, kH));
  EXPECT_NE(YOfAngle(40, kH), YOfCourse(40, kH));
}

struct TWrapRow {
  int Width;
  size_t Count;
  bool Survives;
  const char* Why;
};

TEST_F(StripChartPaint, WrapRule) {
  const std::array<TWrapRow, 8> rows{{
      {kW, kW, true, "exactly W samples end at x = W"},
      {kW, kW + 1, false, "W + 1 samples end at x = W + 1"},
      {kW, 2, true, ""},
      {kW, 0, true, "no pass: x stays 1"},
      {kW, 1, true, "no pass: x stays 1"},
      {1, 1, true, "x = 1 does not exceed W = 1"},
      {0, 1, false, "x = 1 exceeds a zero width even without traces"},
      {10, 5000, false, "samples piled up while no paint happened"},
  }};
  for (const TWrapRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.Width) + " wide, " + std::to_string(row.Count) + " samples: " + row.Why);
    Canvas.SetSize(row.Width, kH);
    Canvas.Clear();
    FillHistory(Samples, row.Count);
    PbPaint(Canvas, Samples);
    EXPECT_EQ(Samples.Count(), row.Survives ? row.Count : 0u);
    // Every sample is drawn before the clear, including those beyond the box.
    const size_t segments = row.Count >= 2 ? 5 * (row.Count - 1) : 0;
    EXPECT_EQ(Canvas.CountOf(TDrawKind::LineTo), 19u + static_cast<size_t>(row.Width / 50 + 1) + segments);
  }
}

TEST_F(StripChartPaint, FullHistoryIsDrawnThenClearedAndTheNextPaintStartsAfresh) {
  FillHistory(Samples, kW + 1);
  PbPaint(Canvas, Samples);
  const std::vector<TDrawCall> lines = Canvas.CallsOf(TDrawKind::LineTo);
  ASSERT_EQ(lines.size(), 19u + 25u + 5u * kW);
  EXPECT_EQ(lines.back().X1, kW);  // the last segment runs from x = W to x = W + 1, off the box
  EXPECT_EQ(lines.back().X2, kW + 1);
  EXPECT_EQ(Samples.Count(), 0u);

  Canvas.Clear();
  PbPaint(Canvas, Samples);
  EXPECT_EQ(Describe(Canvas.Calls()), Frame(kW, kH, 13, kAngleY, kCourseY));
}

TEST_F(StripChartPaint, NarrowerBoxClearsAtTheNextPaint) {
  FillHistory(Samples, 500);
  PbPaint(Canvas, Samples);
  ASSERT_EQ(Samples.Count(), 500u);
  Canvas.SetSize(499, kH);
  Canvas.Clear();
  PbPaint(Canvas, Samples);
  EXPECT_EQ(Canvas.CountOf(TDrawKind::LineTo), 19u + 10u + 5u * 499u);
  EXPECT_EQ(Samples.Count(), 0u);
}

TEST_F(StripChartPaint, HugeSampleFaultsMidPaintAndKeepsTheHistory) {
  // A heel of 1e30 in the second sample: the fault comes at the heel segment's end point of
  // the first pass. The history, longer than the box, is not cleared since the paint ended.
  FillHistory(Samples, kW + 5);
  Samples.Add();  // one more, so that the count is plainly beyond the wrap
  const TDS first = Samples.Items(0);
  TDScol faulty;
  faulty.Add() = first;
  faulty.Add() = TDS{0, 0, 0, 90, 1e30L};
  for (size_t k = 2; k < Samples.Count(); ++k) faulty.Add() = Samples.Items(k);
  ASSERT_FLOAT_FAULT(PbPaint(Canvas, faulty), FloatErrorKind::InvalidOperation, "Ungültige Gleitkommaoperation");
  EXPECT_EQ(faulty.Count(), Samples.Count());
  const std::vector<TDrawCall>& calls = Canvas.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(Describe(calls.back()), "MoveTo 1," + std::to_string(YOfAngle(first.Heel, kH)));
  EXPECT_EQ(calls.back().Pen, clFuchsia);
  // Navy, red and green segments of that pass were drawn; nothing after the fault.
  EXPECT_EQ(Canvas.CountOf(TDrawKind::LineTo), 19u + 25u + 3u);
}

TEST_F(StripChartPaint, LargeSampleWithinInt64KeepsTheLow32Bits) {
  Samples.Add();
  Samples.Add() = TDS{1e12L, 0, 0, 0, 0};
  PbPaint(Canvas, Samples);
  const std::vector<TDrawCall> lines = Canvas.CallsOf(TDrawKind::LineTo);
  ASSERT_EQ(lines.size(), 19u + 25u + 5u);
  EXPECT_EQ(lines[19 + 25 + 1].X2, 2);
  EXPECT_EQ(lines[19 + 25 + 1].Y2, 567687821);
  EXPECT_EQ(lines[19 + 25 + 1].Pen, clRed);
}

TEST(StripChartBanner, NamesTheProgramAndItsVersion) {
  const std::string banner = kChartBanner;
  EXPECT_EQ(banner.rfind("vanesim ", 0), 0u) << banner;
  EXPECT_NE(banner.find(VANESIM_VERSION), std::string::npos) << banner;
}

}  // namespace

namespace {

// The wrap rule alone leaves the history as a paint at the same width does, at and around the
// edge, for boxes without a pixel too.
TEST(StripChartWrap, WrapHistoryLeavesWhatAPaintLeaves) {
  for (int width : {-1, 0, 1, 2, 3, 7}) {
    for (size_t count : {0u, 1u, 2u, 3u, 4u, 8u}) {
      SCOPED_TRACE(std::to_string(width) + " pixels, " + std::to_string(count) + " samples");
      TDScol painted, wrapped;
      FillHistory(painted, count);
      FillHistory(wrapped, count);
      RecordingCanvas canvas(width, 50);
      PbPaint(canvas, painted);
      WrapHistory(wrapped, width);
      EXPECT_EQ(wrapped.Count(), painted.Count());
    }
  }
}

}  // namespace
