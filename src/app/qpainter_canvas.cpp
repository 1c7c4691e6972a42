#include "qpainter_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "line_clip.h"

namespace {

// Lines are clipped to the box plus this margin, so a clipped end lies well outside the box.
constexpr int kMargin = 16;

QColor ToQColor(TColor c) { return QColor(c.R, c.G, c.B); }

}  // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter, int width, int height, const QColor& brush, const QFont& font)
    : FPainter(painter), FWidth(width), FHeight(height), FBrush(brush), FFont(font) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
  FPainter.setRenderHint(QPainter::TextAntialiasing, true);
  FPainter.setFont(FFont);
}

void QPainterCanvas::FillRect(int left, int top, int right, int bottom) {
  const int l = std::max(left, -1), t = std::max(top, -1);
  const int r = static_cast<int>(std::min<int64_t>(right, int64_t{FWidth} + 1));
  const int b = static_cast<int>(std::min<int64_t>(bottom, int64_t{FHeight} + 1));
  if (r <= l || b <= t) return;
  FPainter.fillRect(QRect(l, t, r - l, b - t), FBrush);
}

void QPainterCanvas::SetBrushColor(TColor color) { FBrush = ToQColor(color); }

void QPainterCanvas::SetPenColor(TColor color) { FPenColor = ToQColor(color); }

void QPainterCanvas::MoveTo(int x, int y) {
  FX = x;
  FY = y;
}

const QPen& QPainterCanvas::PenFor(const QColor& color) {
  // The chart switches among a handful of colours at every segment; building a QPen each time
  // would cost more than drawing the segment.
  for (const QPen& pen : FPens) {
    if (pen.color() == color) return pen;
  }
  QPen pen(color);
  pen.setWidth(0);                 // cosmetic: one pixel whatever the transform
  pen.setCapStyle(Qt::SquareCap);  // a square-capped cosmetic line covers both of its ends
  FPens.push_back(pen);
  return FPens.back();
}

void QPainterCanvas::LineTo(int x, int y) {
  const int fromX = FX, fromY = FY;
  FX = x;
  FY = y;
  if (fromX == x && fromY == y) return;  // an empty line draws nothing
  QPoint a(fromX, fromY), b(x, y);
  bool endKept = true;
  auto inside = [this](int px, int py) {
    return px >= -kMargin && px <= FWidth + kMargin && py >= -kMargin && py <= FHeight + kMargin;
  };
  if (!inside(fromX, fromY) || !inside(x, y)) {
    long double x0 = fromX, y0 = fromY, x1 = x, y1 = y;
    const TClipBox box{-kMargin, -kMargin, static_cast<long double>(FWidth + kMargin),
                       static_cast<long double>(FHeight + kMargin)};
    if (!ClipSegment(x0, y0, x1, y1, box)) return;
    endKept = x1 == x && y1 == y;
    a = QPoint(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)));
    b = QPoint(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
  }
  if (FPainterPen != FPenColor) {
    FPainter.setPen(PenFor(FPenColor));
    FPainterPen = FPenColor;
  }
  if (endKept) {
    // Qt orders a line's ends before rasterising it, so it cannot leave out the end point by
    // itself: the line is drawn up to the pixel before the end along the major axis.
    const int64_t dx = int64_t{b.x()} - a.x(), dy = int64_t{b.y()} - a.y();
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t length = std::max(adx, ady);
    if (length <= 1) {
      FPainter.drawPoint(a);
      return;
    }
    // The minor coordinate one step before the end, rounded half away from zero.
    auto back = [length](int64_t d) {
      const int64_t n = d * (length - 1);
      return (n >= 0 ? (2 * n + length) : (2 * n - length)) / (2 * length);
    };
    if (adx >= ady) {
      b = QPoint(b.x() - (dx > 0 ? 1 : -1), a.y() + static_cast<int>(back(dy)));
    } else {
      b = QPoint(a.x() + static_cast<int>(back(dx)), b.y() - (dy > 0 ? 1 : -1));
    }
  }
  if (a == b) {
    FPainter.drawPoint(a);
  } else {
    FPainter.drawLine(a, b);
  }
}

void QPainterCanvas::SetFontColor(TColor color) { FFontColor = ToQColor(color); }

void QPainterCanvas::SetFontSize(int points) {
  if (points <= 0) return;
  FFont.setPointSize(points);
  FPainter.setFont(FFont);
}

void QPainterCanvas::TextOut(int x, int y, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetrics metrics(FFont, FPainter.device());
  const QRect cell(0, 0, metrics.horizontalAdvance(s), metrics.height());
  // A cell wholly outside the box is skipped before its position reaches the painter.
  if (int64_t{x} + cell.width() < 0 || int64_t{y} + cell.height() < 0 || x >= FWidth || y >= FHeight) return;
  FPainter.fillRect(cell.translated(x, y), FBrush);
  FPainter.setPen(FFontColor);
  FPainterPen = QColor();  // the next line sets its own pen again
  // Drawn at its baseline: the simple text path, without a layout per call.
  FPainter.drawText(QPoint(x, y + metrics.ascent()), s);
}

int QPainterCanvas::TextHeight(std::string_view) { return QFontMetrics(FFont, FPainter.device()).height(); }
