/*
 * Paints a plot through a callback and keeps the hit list it returns, in which mouse moves and
 * clicks then look up their run. Before the first paint, or without a painter, the list is empty
 * and no run is found. Drawing for an export leaves the list alone.
 */
#include "study_plot_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "qpainter_canvas.h"

StudyPlotView::StudyPlotView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // Qt then does not clear the background, so paintEvent has to fill the whole view.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StudyPlotView::setPainter(Painter painter) {
  FPainter = std::move(painter);
  update();
}

QColor StudyPlotView::brushColor() const { return QColor(Qt::white); }

void StudyPlotView::paintOn(Canvas& canvas) const {
  if (FPainter) FPainter(canvas);
}

std::optional<quint64> StudyPlotView::runAt(int x, int y) const {
  const std::optional<uint64_t> run = RunAt(FHits, x, y);
  return run ? std::optional<quint64>(*run) : std::nullopt;
}

void StudyPlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), brushColor());
  QPainterCanvas canvas(painter, width(), height(), brushColor(), font());
  FHits = FPainter ? FPainter(canvas) : std::vector<TPlotHit>();
}

void StudyPlotView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const std::optional<quint64> run = runAt(at.x(), at.y());
  // Moves within one run end here: hint and signal come once per run entered.
  if (run == FHovered) return;
  FHovered = run;
  setToolTip(run && FDescribe ? FDescribe(*run) : QString());
  if (run) emit runHovered(*run);
}

void StudyPlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  if (const std::optional<quint64> run = runAt(at.x(), at.y())) emit runClicked(*run);
}

void StudyPlotView::leaveEvent(QEvent* event) {
  // Coming back to the same run counts as entering it again.
  FHovered.reset();
  setToolTip(QString());
  QWidget::leaveEvent(event);
}
