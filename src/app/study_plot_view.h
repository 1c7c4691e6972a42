#pragma once
// A plot of the study window: the core draws it on a QPainter canvas of the whole view (the
// picture the SVG and PNG exports save), and the view asks which run lies under the mouse, so
// that hovering shows that run's values as the hint and a click hands the run on.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class Canvas;

class StudyPlotView : public QWidget {
  Q_OBJECT
 public:
  using Painter = std::function<void(Canvas& canvas)>;
  // The run drawn at (x, y) of the last paint, in the view's coordinates.
  using RunAt = std::function<std::optional<quint64>(int x, int y)>;
  // The hint for a run.
  using Describe = std::function<QString(quint64 run)>;

  explicit StudyPlotView(QWidget* parent = nullptr);

  void setPainter(Painter painter);
  void setRunAt(RunAt runAt) { FRunAt = std::move(runAt); }
  void setDescribe(Describe describe) { FDescribe = std::move(describe); }

  // The background the plots start from.
  QColor brushColor() const;
  // Draws the plot at this size on `canvas` (for the exports), as the view draws it.
  void paintOn(Canvas& canvas) const;
  // The run under the mouse at (x, y): what hovering and clicking use.
  std::optional<quint64> runAt(int x, int y) const;

  QSize sizeHint() const override { return QSize(560, 380); }
  QSize minimumSizeHint() const override { return QSize(240, 180); }

 signals:
  void runHovered(quint64 run);
  void runClicked(quint64 run);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Painter FPainter;
  RunAt FRunAt;
  Describe FDescribe;
  std::optional<quint64> FHovered;
};
