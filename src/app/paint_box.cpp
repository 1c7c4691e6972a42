#include "paint_box.h"

#include <QPainter>

#include "panel_layout.h"
#include "qpainter_canvas.h"

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The chart fills every pixel at each paint, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

QColor PaintBox::brushColor() const { return palette().color(QPalette::Window); }

QSize PaintBox::sizeHint() const { return QSize(kClientWidth, kClientHeight - kPanelHeight); }

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterCanvas canvas(painter, width(), height(), brushColor(), font());
  if (FPainter) {
    FPainter(canvas);
  } else {
    canvas.FillRect(0, 0, width(), height());
  }
}
