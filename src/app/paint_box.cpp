#include "paint_box.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "panel_layout.h"
#include "qpainter_canvas.h"

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The chart fills every pixel at each paint, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

QColor PaintBox::brushColor() const { return palette().color(QPalette::Window); }

QColor PaintBox::focusFrameColor() const { return palette().color(QPalette::Highlight); }

QSize PaintBox::sizeHint() const { return QSize(kClientWidth, kClientHeight - kPanelHeight); }

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  {
    QPainterCanvas canvas(painter, width(), height(), brushColor(), font());
    if (FPainter) {
      FPainter(canvas);
    } else {
      canvas.FillRect(0, 0, width(), height());
    }
  }
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(focusFrameColor(), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void PaintBox::keyPressEvent(QKeyEvent* event) {
  const bool menuKey = event->key() == Qt::Key_Menu && !(event->modifiers() & ~Qt::KeypadModifier);
  const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
  if (!menuKey && !shiftF10) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Where Qt opens a keyboard menu of its own: the middle of the box. Where the platform turns
  // the menu key into a menu by itself (X11), that menu is open by the time the key arrives,
  // and the key goes to it rather than here.
  const QPoint at = rect().center();
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at), event->modifiers());
  QCoreApplication::sendEvent(this, &menu);
}
