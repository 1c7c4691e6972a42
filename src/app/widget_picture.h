#pragma once
// A widget's core-drawn picture as a file: on a QImage at the resolution of the widget's own
// screen, so its text is as large as shown, or on an SVG canvas that measures text in the
// widget's font on that screen, so the two files and the screen place their lines alike. The
// chart's exports and the study window's plot exports share it.

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "colors.h"

class Canvas;
class QWidget;
class SvgCanvas;

TColor ToTColor(const QColor& color);

// The picture `paint` draws on a canvas of the widget's size (or of `size` when it is valid; at
// least 1 x 1), filled first with `brush`, in the widget's font.
QImage RenderLikeScreen(const QWidget& widget, const QColor& brush, const std::function<void(Canvas&)>& paint,
                        QSize size = QSize());

// Makes `canvas` measure its text in the widget's font on the widget's screen.
void MeasureTextLike(SvgCanvas& canvas, const QWidget& widget);

// Writes `image` to `path` as PNG; the reason when that fails.
std::optional<QString> WritePng(const QString& path, const QImage& image);
