/*
 * Answers the two tooltip delay queries with the header's constants and passes other style hints
 * to the base style.
 */
#include "hint_style.h"

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
  switch (hint) {
    case SH_ToolTip_WakeUpDelay: return kHintPause;
    case SH_ToolTip_FallAsleepDelay: return kHintShortPause;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
}
