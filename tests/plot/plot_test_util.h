#pragma once
// What the plot tests look for in a recorded paint: the texts with the room they take, the
// fills and lines of one colour, the markers, and checks that hold for every picture (texts inside the
// canvas and apart, every coordinate within the box and a margin).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "palette.h"
#include "plot_text.h"
#include "recording_canvas.h"

struct TTextBox {
  int Left, Top, Right, Bottom;
  std::string Text;
  int Points;
};

// Every text drawn, as the box the layout gives it: the estimated width at its font size and
// the canvas's text height.
inline std::vector<TTextBox> TextBoxes(const RecordingCanvas& canvas, int text_height) {
  std::vector<TTextBox> boxes;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut)) {
    boxes.push_back({call.X1, call.Y1, call.X1 + TextWidth(call.Text, call.FontSize), call.Y1 + text_height, call.Text,
                     call.FontSize});
  }
  return boxes;
}

inline const TTextBox* FindText(const std::vector<TTextBox>& boxes, const std::string& text) {
  for (const TTextBox& box : boxes) {
    if (box.Text == text) return &box;
  }
  return nullptr;
}

inline bool HasText(const RecordingCanvas& canvas, const std::string& text) {
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut)) {
    if (call.Text == text) return true;
  }
  return false;
}

// No two texts share a pixel, and each lies wholly inside the canvas.
inline void ExpectTextsApartAndInside(const RecordingCanvas& canvas, int text_height) {
  const std::vector<TTextBox> boxes = TextBoxes(canvas, text_height);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TTextBox& a = boxes[i];
    EXPECT_TRUE(a.Left >= 0 && a.Top >= 0 && a.Right <= canvas.Width() && a.Bottom <= canvas.Height())
        << "\"" << a.Text << "\" at " << a.Left << "," << a.Top << ".." << a.Right << "," << a.Bottom << " outside "
        << canvas.Width() << " x " << canvas.Height();
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TTextBox& b = boxes[j];
      const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
      EXPECT_TRUE(apart) << "\"" << a.Text << "\" at " << a.Left << "," << a.Top << ".." << a.Right << "," << a.Bottom
                         << " overlaps \"" << b.Text << "\" at " << b.Left << "," << b.Top << ".." << b.Right << ","
                         << b.Bottom;
    }
  }
}

// Every coordinate handed to the canvas lies within the box and `margin` pixels around it.
inline void ExpectCoordinatesBounded(const RecordingCanvas& canvas, int margin) {
  const int lo = -margin, right = canvas.Width() + margin, bottom = canvas.Height() + margin;
  for (const TDrawCall& call : canvas.Calls()) {
    bool ok = true;
    switch (call.Kind) {
      case TDrawKind::FillRect:
      case TDrawKind::LineTo:
        ok = call.X1 >= lo && call.X1 <= right && call.Y1 >= lo && call.Y1 <= bottom;
        [[fallthrough]];
      case TDrawKind::MoveTo: ok = ok && call.X2 >= lo && call.X2 <= right && call.Y2 >= lo && call.Y2 <= bottom; break;
      case TDrawKind::TextOut: ok = call.X1 >= lo && call.X1 <= right && call.Y1 >= lo && call.Y1 <= bottom; break;
      default: break;
    }
    EXPECT_TRUE(ok) << Describe(call) << " (from " << call.X1 << "," << call.Y1 << ") beyond " << canvas.Width()
                    << " x " << canvas.Height() << " +- " << margin;
  }
}

// The fills made in a brush colour, and the lines drawn in a pen colour.
inline std::vector<TDrawCall> FillsIn(const RecordingCanvas& canvas, TColor colour) {
  std::vector<TDrawCall> fills;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::FillRect)) {
    if (call.Brush == colour) fills.push_back(call);
  }
  return fills;
}

inline std::vector<TDrawCall> LinesIn(const RecordingCanvas& canvas, TColor colour) {
  std::vector<TDrawCall> lines;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::LineTo)) {
    if (call.Pen == colour) lines.push_back(call);
  }
  return lines;
}

// The plot's frame: the first four lines in the frame colour, drawn round its border pixels.
struct TFrame {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom one past the border
};
inline TFrame FirstFrame(const RecordingCanvas& canvas, TColor frame_colour) {
  std::vector<TDrawCall> lines = LinesIn(canvas, frame_colour);
  if (lines.size() < 4) {
    ADD_FAILURE() << "no frame";
    return {};
  }
  return {lines[0].X1, lines[0].Y1, lines[0].X2 + 1, lines[1].Y2 + 1};
}

// The middle of the pixels a group of lines (a marker) covers.
struct TCentre {
  double X, Y;
};
inline TCentre CentreOf(const std::vector<TDrawCall>& lines) {
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  for (const TDrawCall& call : lines) {
    left = std::min({left, call.X1, call.X2});
    right = std::max({right, call.X1, call.X2});
    top = std::min({top, call.Y1, call.Y2});
    bottom = std::max({bottom, call.Y1, call.Y2});
  }
  return {(left + right) / 2.0, (top + bottom) / 2.0};
}
inline TCentre CentreOf(const TDrawCall& fill) {
  return {(fill.X1 + fill.X2 - 1) / 2.0, (fill.Y1 + fill.Y2 - 1) / 2.0};
}

// The square markers of runs that ended well (5 x 5 fills in the line's colour), in drawing order;
// a legend that names the line adds its own.
inline std::vector<TCentre> Squares(const RecordingCanvas& canvas) {
  std::vector<TCentre> centres;
  for (const TDrawCall& fill : FillsIn(canvas, kLineColour)) {
    if (fill.X2 - fill.X1 == 5 && fill.Y2 - fill.Y1 == 5) centres.push_back(CentreOf(fill));
  }
  return centres;
}
