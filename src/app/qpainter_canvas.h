#pragma once
// The chart's canvas on a QPainter: aliased one-pixel lines that stop short of their end point,
// text on an opaque cell in the brush colour, and coordinates clipped here in 64-bit arithmetic
// so that the huge positions extreme inputs produce never reach the paint engine.

#include <QColor>
#include <QFont>
#include <QPen>
#include <vector>

#include "canvas.h"

class QPainter;
class QPaintDevice;

class QPainterCanvas final : public Canvas {
 public:
  // `brush` is the box's background; `font` the box's font (the chart changes its size only).
  QPainterCanvas(QPainter& painter, int width, int height, const QColor& brush, const QFont& font);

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

 private:
  const QPen& PenFor(const QColor& color);

  QPainter& FPainter;
  int FWidth, FHeight;
  QColor FBrush;
  QColor FPenColor{Qt::black};
  QColor FFontColor{Qt::black};
  QFont FFont;
  int FX = 0, FY = 0;
  QColor FPainterPen;       // the line colour the painter holds now; invalid after text
  std::vector<QPen> FPens;  // one cosmetic pen per colour used so far
};
