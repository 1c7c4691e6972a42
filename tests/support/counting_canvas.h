#pragma once
// A canvas that only counts its calls: the cheapest real sink for measuring a paint, and one
// that allocates nothing.

#include <cstddef>

#include "canvas.h"

class CountingCanvas final : public Canvas {
 public:
  CountingCanvas(int width, int height, int text_height = 13)
      : FWidth(width), FHeight(height), FTextHeight(text_height) {}

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void FillRect(int, int, int, int) override { ++Fills; }
  void SetBrushColor(TColor) override { ++StateChanges; }
  void SetPenColor(TColor) override { ++StateChanges; }
  void MoveTo(int, int) override { ++Moves; }
  void LineTo(int, int) override { ++Lines; }
  void SetFontColor(TColor) override { ++StateChanges; }
  void SetFontSize(int) override { ++StateChanges; }
  void TextOut(int, int, std::string_view) override { ++Texts; }
  int TextHeight(std::string_view) override { return FTextHeight; }

  size_t Fills = 0, StateChanges = 0, Moves = 0, Lines = 0, Texts = 0;

 private:
  int FWidth, FHeight, FTextHeight;
};
