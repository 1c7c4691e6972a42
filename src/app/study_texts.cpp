#include "study_texts.h"

#include <cmath>

#include "canvas.h"
#include "colors.h"

QString Counted(uint64_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QString Duration(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return QStringLiteral("?");
  if (seconds < 0.05) return QStringLiteral("under 0.1 s");
  if (seconds < 9.95) return QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
  const auto whole = static_cast<qint64>(std::llround(seconds));
  if (whole < 60) return QStringLiteral("%1 s").arg(whole);
  if (whole < 3600) return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

void PaintNote(Canvas& canvas, std::string_view text) {
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  canvas.SetFontColor(TColor{96, 96, 96});
  canvas.SetFontSize(9);
  canvas.TextOut(12, canvas.Height() / 2 - canvas.TextHeight(text) / 2, text);
}
