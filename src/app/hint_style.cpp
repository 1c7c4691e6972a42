#include "hint_style.h"

#include <QApplication>

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_ToolTip_WakeUpDelay: return kHintPause;
    case SH_ToolTip_FallAsleepDelay: return kHintShortPause;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}

void InstallHintTimings() {
  if (qobject_cast<HintStyle*>(QApplication::style())) return;
  // The proxy takes the current style's key so the look stays the platform's.
  QApplication::setStyle(new HintStyle(QApplication::style()->name()));
}
