#include "hint_wrap.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPointer>
#include <QStringList>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr int kHintLineCharacters = 60;

// Qt shows a hint when the control's ToolTip event reaches QWidget::event; this shows the
// wrapped text in its place and takes the event, the control's own handling otherwise.
class HintWrapFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = widget->toolTip();
    if (hint.isEmpty() || Qt::mightBeRichText(hint)) return false;
    const QFont font = QToolTip::font();
    const QString shown = WrappedHint(hint, font, HintLineWidth(font));
    if (shown == hint) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shown, widget, QRect(), widget->toolTipDuration());
    return true;
  }
};

}  // namespace

int HintLineWidth(const QFont& font) { return kHintLineCharacters * QFontMetrics(font).horizontalAdvance(u'x'); }

QString WrappedHint(const QString& hint, const QFont& font, int width) {
  if (hint.contains(u'\n')) return hint;
  const QFontMetrics metrics(font);
  // Empty words keep runs of blanks as they are.
  const QStringList words = hint.split(u' ');
  QString shown;
  shown.reserve(hint.size());
  QString line;
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (i == 0) {
      line = words[i];
      continue;
    }
    const QString longer = line + u' ' + words[i];
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      shown += line + u'\n';
      line = words[i];
    } else {
      line = longer;
    }
  }
  shown += line;
  return shown;
}

void InstallHintWrapping() {
  // The application owns the filter; a later application gets one of its own.
  static QPointer<HintWrapFilter> filter;
  if (filter) return;
  filter = new HintWrapFilter(qApp);
  qApp->installEventFilter(filter);
}
