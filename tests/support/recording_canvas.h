#pragma once
// A canvas that keeps every call with its arguments and the drawing state at that moment, so
// that tests can assert on the exact geometry, colours and order of a paint.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "colors.h"

enum class TDrawKind {
  FillRect,
  SetBrushColor,
  SetPenColor,
  MoveTo,
  LineTo,
  SetFontColor,
  SetFontSize,
  TextOut,
  TextHeight
};

struct TDrawCall {
  TDrawKind Kind;
  // FillRect: left, top, right, bottom. MoveTo: X2, Y2 = the new point. LineTo: X1, Y1 = the
  // current point before the call, X2, Y2 = the end point. TextOut: X1, Y1 = the cell's corner.
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Text;  // TextOut and TextHeight
  // The state once the call has run (a setter's argument is its new value).
  TColor Pen, FontColor, Brush;
  int FontSize = 0;
};

class RecordingCanvas final : public Canvas {
 public:
  // The pen and the font start in black, the font at 8 points, as the window's.
  // The brush starts in the window's background colour.
  RecordingCanvas(int width, int height, int text_height = 13)
      : FWidth(width), FHeight(height), FTextHeight(text_height) {}

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetBrushColor(TColor color) override;
  void SetPenColor(TColor color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetFontColor(TColor color) override;
  void SetFontSize(int points) override;
  void TextOut(int x, int y, std::string_view text) override;
  int TextHeight(std::string_view text) override;

  void SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
  }
  void SetTextHeight(int text_height) { FTextHeight = text_height; }

  const std::vector<TDrawCall>& Calls() const { return FCalls; }
  // The calls of one kind, in order.
  std::vector<TDrawCall> CallsOf(TDrawKind kind) const;
  size_t CountOf(TDrawKind kind) const;
  // Forgets the calls (keeping their storage); the state stays.
  void Clear() { FCalls.clear(); }

 private:
  TDrawCall& Record(TDrawKind kind);

  int FWidth, FHeight, FTextHeight;
  TColor FPen = clBlack, FFontColor = clBlack, FBrush = clBtnFace;
  int FFontSize = 8;
  int FPenX = 0, FPenY = 0;
  std::vector<TDrawCall> FCalls;
};
