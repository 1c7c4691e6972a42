#include "app_style.h"

#include <QApplication>

#include "group_box_style.h"
#include "hint_style.h"

void InstallAppStyle() {
  if (qobject_cast<GroupBoxStyle*>(QApplication::style())) return;
  // The innermost proxy takes the current style's key so the look stays the platform's; each
  // proxy owns the style beneath it.
  QApplication::setStyle(new GroupBoxStyle(new HintStyle(QApplication::style()->name())));
}
