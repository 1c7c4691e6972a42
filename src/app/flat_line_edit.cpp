/*
 * Fills the background, lets QLineEdit draw its text over it and adds the border last, so that the
 * border lies on top.
 */
#include "flat_line_edit.h"

#include <QPainter>

FlatLineEdit::FlatLineEdit(const QColor& background, bool border, QWidget* parent)
    : QLineEdit(parent), FBorder(border) {
  setFrame(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Active, QPalette::Base, background);
  colours.setColor(QPalette::Inactive, QPalette::Base, background);
  colours.setColor(QPalette::Disabled, QPalette::Base, colours.color(QPalette::Disabled, QPalette::Window));
  setPalette(colours);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
}

void FlatLineEdit::paintEvent(QPaintEvent* event) {
  {
    // This painter must end before QLineEdit::paintEvent opens its own: a widget takes one active
    // painter at a time.
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
  }
  QLineEdit::paintEvent(event);  // text, selection and cursor
  if (FBorder) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    // The outline reaches one pixel beyond the rectangle's size, hence the -1: a field 50 wide has
    // its right line at x = 49.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
