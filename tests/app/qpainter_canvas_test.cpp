// The chart's canvas on a QPainter, pixel by pixel: lines stop short of their end point, a far
// point is clipped without reaching the paint engine, text sits on an opaque cell, and the text
// height is the real font's.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <climits>

#include "app_font.h"
#include "qpainter_canvas.h"

namespace {

const QColor kBrush(240, 240, 240);
const QRgb kRed = qRgb(255, 0, 0);

struct Surface {
  QImage Image{40, 30, QImage::Format_RGB32};
  Surface() { Image.fill(kBrush); }
  // Runs `draw` on a canvas over the whole image.
  template <class Draw>
  void Paint(Draw&& draw) {
    QPainter painter(&Image);
    QPainterCanvas canvas(painter, Image.width(), Image.height(), kBrush, WindowFont());
    canvas.SetPenColor(TColor{255, 0, 0});
    draw(canvas);
  }
  int CountRed() const {
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x) n += Image.pixel(x, y) == kRed;
    return n;
  }
};

}  // namespace

class QPainterCanvasTest : public QObject {
  Q_OBJECT
 private slots:
  void lineLeavesOutItsEnd_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    // clang-format off: one data row a line
    QTest::newRow("horizontal") << QPoint(2, 5) << QPoint(12, 5) << 10;
    QTest::newRow("leftwards") << QPoint(12, 5) << QPoint(2, 5) << 10;
    QTest::newRow("vertical") << QPoint(3, 1) << QPoint(3, 20) << 19;
    QTest::newRow("one step right: the start pixel only") << QPoint(7, 7) << QPoint(8, 9) << 2;
    QTest::newRow("empty line draws nothing") << QPoint(9, 9) << QPoint(9, 9) << 0;
    // clang-format on
  }
  void lineLeavesOutItsEnd() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    Surface s;
    s.Paint([&](Canvas& c) {
      c.MoveTo(from.x(), from.y());
      c.LineTo(to.x(), to.y());
    });
    QCOMPARE(s.CountRed(), pixels);
    if (pixels > 0) QCOMPARE(s.Image.pixel(from), kRed);
    QVERIFY(s.Image.pixel(to) != kRed);
  }

  // The trace segments are joined end to start, so a polyline has no gaps and no doubled ends.
  void polylineIsContinuous() {
    Surface s;
    s.Paint([](Canvas& c) {
      c.MoveTo(1, 10);
      c.LineTo(2, 10);
      c.LineTo(3, 10);
      c.LineTo(4, 10);
    });
    QCOMPARE(s.CountRed(), 3);
    QCOMPARE(s.Image.pixel(4, 10), QColor(kBrush).rgb());
  }

  // Coordinates at the ends of the 32-bit range are clipped here; the visible part is drawn.
  void extremeCoordinatesAreClipped_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("pixels");
    // clang-format off: one data row a line
    QTest::newRow("row across the box") << QPoint(INT_MIN, 10) << QPoint(INT_MAX, 10) << 40;
    QTest::newRow("column across the box") << QPoint(20, INT_MAX) << QPoint(20, INT_MIN) << 30;
    QTest::newRow("wholly above") << QPoint(0, INT_MIN) << QPoint(39, INT_MIN + 5) << 0;
    QTest::newRow("from inside far down") << QPoint(5, 0) << QPoint(5, INT_MAX) << 30;
    // clang-format on
  }
  void extremeCoordinatesAreClipped() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    Surface s;
    s.Paint([&](Canvas& c) {
      c.MoveTo(from.x(), from.y());
      c.LineTo(to.x(), to.y());
    });
    QCOMPARE(s.CountRed(), pixels);
  }

  void fillRectIsHalfOpen() {
    Surface s;
    s.Image.fill(Qt::black);
    s.Paint([](Canvas& c) { c.FillRect(2, 3, 5, 7); });
    QCOMPARE(s.Image.pixel(2, 3), kBrush.rgb());
    QCOMPARE(s.Image.pixel(4, 6), kBrush.rgb());
    QCOMPARE(s.Image.pixel(5, 6), qRgb(0, 0, 0));
    QCOMPARE(s.Image.pixel(4, 7), qRgb(0, 0, 0));
    s.Paint([](Canvas& c) { c.FillRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX); });
    QCOMPARE(s.Image.pixel(39, 29), kBrush.rgb());
  }

  // Text hides what lay under its cell, and TextHeight is the font's own line height.
  void textOnOpaqueCell() {
    Surface s;
    int height = 0;
    s.Paint([&](Canvas& c) {
      for (int y = 0; y < 30; ++y) {
        c.MoveTo(0, y);
        c.LineTo(40, y);
      }
      c.SetFontSize(8);
      c.SetFontColor(TColor{0, 0, 255});
      height = c.TextHeight("C");
      c.TextOut(1, 1, "C");
    });
    QFont font = WindowFont();
    font.setPointSize(8);
    QCOMPARE(height, QFontMetrics(font, &s.Image).height());
    // Inside the cell every pixel is text or brush; none of the red lines shows through.
    bool blue = false;
    const int width = QFontMetrics(font, &s.Image).horizontalAdvance("C");
    for (int y = 1; y < 1 + height; ++y) {
      for (int x = 1; x < 1 + width; ++x) {
        QVERIFY(s.Image.pixel(x, y) != kRed);
        blue = blue || qBlue(s.Image.pixel(x, y)) > qRed(s.Image.pixel(x, y)) + 50;
      }
    }
    QVERIFY(blue);
    QCOMPARE(s.Image.pixel(1 + width + 1, 1), kRed);
  }

  void textFarAwayIsSkipped() {
    Surface s;
    s.Paint([](Canvas& c) {
      c.TextOut(INT_MAX, 0, "40");
      c.TextOut(0, INT_MIN, "40");
      c.TextOut(INT_MIN, INT_MIN, "40");
    });
    QCOMPARE(s.CountRed(), 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) QCOMPARE(s.Image.pixel(x, y), kBrush.rgb());
  }
};

QTEST_MAIN(QPainterCanvasTest)
#include "qpainter_canvas_test.moc"
