#pragma once
// A plot of the study window: the core draws it on a QPainter canvas of the whole view (the
// picture the SVG and PNG exports save), and the view asks which run lies under the mouse, so
// that hovering shows that run's values as the hint and a click hands the run on.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "plot_hit.h"

class Canvas;

class StudyPlotView : public QWidget {
  Q_OBJECT
 public:
  // Draws the plot and returns where it drew each run.
  using Painter = std::function<std::vector<TPlotHit>(Canvas& canvas)>;
  // The hint for a run.
  using Describe = std::function<QString(quint64 run)>;

  explicit StudyPlotView(QWidget* parent = nullptr);

  void setPainter(Painter painter);
  void setDescribe(Describe describe) { FDescribe = std::move(describe); }

  // The background the plots start from.
  QColor brushColor() const;
  // Draws the plot at this size on `canvas` (for the exports), as the view draws it.
  void paintOn(Canvas& canvas) const;
  // The run drawn at (x, y) of the view's last paint, in its coordinates: what hovering and
  // clicking use.
  std::optional<quint64> runAt(int x, int y) const;
  const std::vector<TPlotHit>& hits() const { return FHits; }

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
  std::vector<TPlotHit> FHits;  // of the last paint on screen
  Describe FDescribe;
  std::optional<quint64> FHovered;
};
