#pragma once
// The few drawing operations the strip chart and the plots need. On entry to a paint the brush
// is the box's background colour and the font the window's; the strip chart changes only font
// colour and size, the plots also the brush (filled cells and bars, text backgrounds).

#include <string_view>

#include "colors.h"

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int Width() const = 0;   // client width in pixels
  virtual int Height() const = 0;  // client height in pixels

  // Fills left..right-1, top..bottom-1 with the brush.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // The colour of later fills and text backgrounds.
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetPenColor(TColor color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  // A one-pixel line in the pen colour from the current point up to, not including, (x, y),
  // which becomes the current point.
  virtual void LineTo(int x, int y) = 0;
  virtual void SetFontColor(TColor color) = 0;
  virtual void SetFontSize(int points) = 0;
  // One line of text whose cell has its top left corner at (x, y), on an opaque background in
  // the brush colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  virtual int TextHeight(std::string_view text) = 0;
};
