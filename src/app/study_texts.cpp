#include "study_texts.h"

#include "result_provenance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "plot_text.h"

QString Counted(uint64_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QString Duration(double seconds) {
  // The negated comparison catches NaN along with negative times, as NaN fails every comparison;
  // infinity needs the second test. Neither may reach llround below.
  if (!(seconds >= 0) || !std::isfinite(seconds)) return QStringLiteral("?");
  if (seconds < 0.05) return QStringLiteral("under 0.1 s");
  // The limit is where one decimal would round up to "10.0 s": 9.94 reads "9.9 s", while 9.96 goes
  // on to the whole seconds and reads "10 s".
  if (seconds < 9.95) return QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
  // Rounding comes before the split into units, so 59.6 becomes 60 and reads "1 min 00 s", not "60
  // s".
  const auto whole = static_cast<qint64>(std::llround(seconds));
  if (whole < 60) return QStringLiteral("%1 s").arg(whole);
  if (whole < 3600) return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
  // Leftover seconds are dropped here, not rounded: 7259 s reads "2 h 00 min".
  return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

void PaintNote(Canvas& canvas, std::string_view text) {
  constexpr int kPoints = 9, kMargin = 12;
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  canvas.SetFontColor(TColor{96, 96, 96});
  canvas.SetFontSize(kPoints);
  // Broken into lines as wide as the plot allows (the plots' generous width estimate, so that
  // the screen's font fits too), the block in the middle of the height.
  const int width = std::max(canvas.Width() - 2 * kMargin, 1);
  const std::vector<std::string_view> lines = WrapText(text, kPoints, width);
  const int height = canvas.TextHeight(text);
  // Three lines of 12 on a canvas 100 high start at (100 - 36) / 2 = 32. A block taller than the
  // canvas gets a negative top and loses text at both ends.
  int top = (canvas.Height() - height * static_cast<int>(lines.size())) / 2;
  for (std::string_view line : lines) {
    const TFittedText fitted(line, kPoints, width);
    canvas.TextOut(kMargin, top, fitted.View());
    top += height;
  }
}

QString ProvenanceLine(const TProvenance& provenance) {
  const std::string* program = provenance.Find("program");
  const std::string* hash = provenance.Find("input_sha256");
  if (!program || !hash) return QString();
  const QString sha = QString::fromStdString(*hash);
  // The command names the file's kind: a study's or a tune's.
  const std::string* command = provenance.Find("command");
  const QString kind = command && *command == "tune" ? QStringLiteral("tune") : QStringLiteral("study");
  return QStringLiteral("Made by %1 from a %2 file of SHA-256 %3\u2026%4")
      .arg(QString::fromStdString(*program), kind, sha.left(10), sha.right(6));
}

QString ProvenanceTooltip(const TProvenance& provenance) {
  QString text = QStringLiteral("What made these rows, as \"Save results as CSV\u2026\" writes it beside them:");
  for (const TProvenanceEntry& entry : provenance.Entries()) {
    text += QStringLiteral("\n") + QString::fromStdString(entry.Key + "=" + entry.Value);
  }
  return text;
}
