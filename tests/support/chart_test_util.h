#pragma once
// Small helpers shared by the chart tests: readable call lists and hexfloat printing.

#include <cstdio>
#include <string>
#include <vector>

#include "colors.h"
#include "extended.h"
#include "float_bits.h"
#include "recording_canvas.h"
#include "samples.h"

inline std::string ColorName(TColor c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.R, c.G, c.B);
  return buffer;
}

// One call as a line of text, so that a failing comparison of two sequences reads easily.
inline std::string Describe(const TDrawCall& call) {
  char buffer[64];
  switch (call.Kind) {
    case TDrawKind::FillRect:
      std::snprintf(buffer, sizeof buffer, "FillRect %d,%d,%d,%d", call.X1, call.Y1, call.X2, call.Y2);
      return buffer;
    case TDrawKind::SetBrushColor: return "Brush " + ColorName(call.Brush);
    case TDrawKind::SetPenColor: return "Pen " + ColorName(call.Pen);
    case TDrawKind::MoveTo: std::snprintf(buffer, sizeof buffer, "MoveTo %d,%d", call.X2, call.Y2); return buffer;
    case TDrawKind::LineTo: std::snprintf(buffer, sizeof buffer, "LineTo %d,%d", call.X2, call.Y2); return buffer;
    case TDrawKind::SetFontColor: return "Font " + ColorName(call.FontColor);
    case TDrawKind::SetFontSize: return "Size " + std::to_string(call.FontSize);
    case TDrawKind::TextOut:
      std::snprintf(buffer, sizeof buffer, "Text %d,%d ", call.X1, call.Y1);
      return buffer + call.Text;
    case TDrawKind::TextHeight: return "TextHeight " + call.Text;
  }
  return "?";
}

inline std::vector<std::string> Describe(const std::vector<TDrawCall>& calls) {
  std::vector<std::string> lines;
  for (const TDrawCall& call : calls) lines.push_back(Describe(call));
  return lines;
}

// A history of `count` samples whose angles are small and distinct.
inline void FillHistory(TDScol& samples, size_t count) {
  samples.Clear();
  for (size_t k = 0; k < count; ++k) {
    TDS& s = samples.Add();
    const Extended t = static_cast<Extended>(k % 360);
    s.VaneRot = t / 12;
    s.ServoRot = -t / 15;
    s.RudderRot = t / 20;
    s.Course = 90 + t / 6;
    s.Heel = -t / 30;
  }
}
