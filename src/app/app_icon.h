#pragma once
// The program's icon: the vane-and-oar drawing compiled in as SVG (the same file that is
// installed for the desktop), rendered at the usual icon sizes.

#include <QIcon>

QIcon VanesimIcon();
