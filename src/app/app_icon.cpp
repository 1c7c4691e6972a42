#include "app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

QIcon VanesimIcon() {
  // Rendered here rather than through Qt's SVG icon plugin, so the icon cannot go missing with a
  // plugin that fails to load.
  QSvgRenderer renderer(QStringLiteral(":/vanesim/vanesim.svg"));
  QIcon icon;
  if (!renderer.isValid()) return icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}
