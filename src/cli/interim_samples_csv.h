#pragma once
// Stand-in until the chart's samples_csv.h is in the tree; removed then.

#include <cstdio>
#include <string>

#include "extended.h"
#include "samples.h"

inline std::string FormatExtended(Extended x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", x);
  return buf;
}
