#pragma once
// A canvas of a given size that draws nothing: the headless front end paints on it so that the
// history wraps exactly as it does on screen.

#include "canvas.h"

class NullCanvas final : public Canvas {
 public:
  NullCanvas(int width, int height, int text_height = 13) : FWidth(width), FHeight(height), FTextHeight(text_height) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void FillRect(int, int, int, int) override {}
  void SetBrushColor(TColor) override {}
  void SetPenColor(TColor) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void SetFontColor(TColor) override {}
  void SetFontSize(int) override {}
  void TextOut(int, int, std::string_view) override {}
  int TextHeight(std::string_view) override { return FTextHeight; }

 private:
  int FWidth, FHeight, FTextHeight;
};
