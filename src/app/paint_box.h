#pragma once
// Pb, the chart's paint box: every paint hands a QPainter canvas of the whole box to the
// painter function, on the window's button-face colour and the window's font. The box takes
// the focus by click and by Tab, opens its context menu from the menu key or Shift+F10, and
// shows that it has the focus by a thin frame in the highlight colour on its edge, drawn over
// the chart on screen only.

#include <QWidget>
#include <functional>

class Canvas;

class PaintBox : public QWidget {
  Q_OBJECT
 public:
  using Painter = std::function<void(Canvas& canvas)>;

  explicit PaintBox(QWidget* parent = nullptr);

  void setPainter(Painter painter) { FPainter = std::move(painter); }
  // The background the chart starts from: the window's button face.
  QColor brushColor() const;
  // The colour of the focus frame.
  QColor focusFrameColor() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return QSize(0, 0); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Painter FPainter;
};
