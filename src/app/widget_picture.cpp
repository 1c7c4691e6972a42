/*
 * Draws a widget's picture into an image or prepares an SVG canvas for it, taking font and
 * resolution from the widget in both cases, and writes images as PNG.
 */
#include "widget_picture.h"

#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QWidget>

#include "qpainter_canvas.h"
#include "svg_canvas.h"

TColor ToTColor(const QColor& color) {
  return TColor{static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                static_cast<uint8_t>(color.blue())};
}

QImage RenderLikeScreen(const QWidget& widget, const QColor& brush, const std::function<void(Canvas&)>& paint,
                        QSize size) {
  // The default QSize() is invalid and selects the widget's size; an explicit 0 x 0 is valid and
  // becomes 1 x 1.
  size = (size.isValid() ? size : widget.size()).expandedTo(QSize(1, 1));
  QImage image(size, QImage::Format_RGB32);
  // The text in the picture is as large as on the widget's screen, which need not be the primary one.
  image.setDotsPerMeterX(qRound(widget.logicalDpiX() / 0.0254));
  // An inch is 0.0254 m, so 96 dpi gives 3780 dots per metre.
  image.setDotsPerMeterY(qRound(widget.logicalDpiY() / 0.0254));
  image.fill(brush);
  QPainter painter(&image);
  QPainterCanvas canvas(painter, size.width(), size.height(), brush, widget.font());
  paint(canvas);
  return image;
}

void MeasureTextLike(SvgCanvas& canvas, const QWidget& widget) {
  // The font is copied, but the widget is held by reference and must outlive the canvas's text
  // measuring.
  canvas.SetTextHeightSource([font = widget.font(), &widget](int points) mutable {
    font.setPointSize(points);
    return QFontMetrics(font, &widget).height();
  });
}

std::optional<QString> WritePng(const QString& path, const QImage& image) {
  QImageWriter writer(path, "png");
  if (writer.write(image)) return std::nullopt;
  return writer.errorString();
}
