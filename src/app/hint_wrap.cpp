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

// Qt shows a control's hint from QWidget::event; for a hint that needs wrapping, this shows
// the wrapped text the same way (place, control, duration) and takes the event.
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
  QString line = words.first();
  for (qsizetype i = 1; i < words.size(); ++i) {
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
