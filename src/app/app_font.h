#pragma once
// The window font: Tahoma 8 pt. Debian's fonts-wine ships a compatible face without
// registering it with fontconfig, so it is loaded from the Wine font folder when the system has
// no Tahoma; where neither exists a sans-serif face stands in.

#include <QFont>

QFont WindowFont();
