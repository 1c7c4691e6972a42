// A paint through the main window's handler: a heel of 1e30 taken with Enter reaches the
// history, and the paint's fault is reported like a fault in a step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_test_util.h"
#include "form1.h"
#include "recording_canvas.h"
#include "strip_chart.h"

namespace {

class Form1Paint : public ::testing::Test {
 protected:
  Form1Paint() : ErrorSink(Form.OnError.Connect([this](const std::string& message) { Errors.push_back(message); })) {}
  void TakeHeel(const char* text) {
    Form.EdHeel.SetText(text);
    uint16_t key = VK_RETURN;
    Form.EdHeelKeyDown(key, 0);
  }
  // Steps until the history holds `count` samples (a step records at most one).
  void StepUntilSamples(size_t count) {
    for (int i = 0; i < 1000 && Form.Samples().Count() < count; ++i) Form.Button1Click();
    ASSERT_EQ(Form.Samples().Count(), count);
  }

  TForm1 Form;
  std::vector<std::string> Errors;
  TConnection ErrorSink;
  RecordingCanvas Canvas{1236, 395};
};

TEST_F(Form1Paint, HugeHeelTakenWithEnterFaultsThePaintWithoutCrashing) {
  StepUntilSamples(1);
  TakeHeel("1e30");
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  StepUntilSamples(2);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // The field hands its value over as a double.
  ASSERT_EQ(HexFloat(Form.Samples().Items(1).Heel), HexFloat(static_cast<Extended>(1e30)));

  Form.PbPaint(Canvas);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0], "Ungültige Gleitkommaoperation.");
  EXPECT_EQ(Form.Samples().Count(), 2u);  // the paint ended before its wrap step
  // The frame was drawn; the heel segment to the huge sample was not.
  EXPECT_EQ(Canvas.CountOf(TDrawKind::LineTo), 19u + 25u + 3u);
  EXPECT_FALSE(Form.PaintPending());

  // The window carries on: a later paint faults the same way, nothing else changes.
  Canvas.Clear();
  Form.PbPaint(Canvas);
  EXPECT_EQ(Errors.size(), 2u);
}

TEST_F(Form1Paint, LargeHeelWithinInt64IsDrawnWithTheLow32BitsKept) {
  StepUntilSamples(1);
  TakeHeel("1e12");
  StepUntilSamples(2);
  Form.PbPaint(Canvas);
  EXPECT_TRUE(Errors.empty());
  const std::vector<TDrawCall> lines = Canvas.CallsOf(TDrawKind::LineTo);
  ASSERT_EQ(lines.size(), 19u + 25u + 5u);
  EXPECT_EQ(lines[19 + 25 + 3].Pen, clFuchsia);
  EXPECT_EQ(lines[19 + 25 + 3].Y2, YOfAngle(Form.Samples().Items(1).Heel, 395));
}

}  // namespace
