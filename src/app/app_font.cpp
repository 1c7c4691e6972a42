/*
 * Picks the font family once, trying an installed Tahoma, then a font file, then a generic
 * sans-serif face, and builds a new QFont from it on each call.
 */
#include "app_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr const char* kWineTahoma = "/usr/share/wine/fonts/tahoma.ttf";

QString TahomaFamily() {
  // The static keeps even an empty outcome, so the font file is tried at most once.
  static const QString family = [] {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return QStringLiteral("Tahoma");
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kWineTahoma));
    if (id < 0) return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
  }();
  return family;
}

}  // namespace

QFont WindowFont() {
  QFont font;
  const QString family = TahomaFamily();
  if (family.isEmpty()) {
    font.setStyleHint(QFont::SansSerif);
    font.setFamily(QStringLiteral("Sans Serif"));
  } else {
    font.setFamily(family);
  }
  font.setPointSize(8);
  return font;
}
