#pragma once
// The three power-of-ten tables behind ScalePow10, exposed so that a test can check each entry.

#include "extended.h"

namespace scale_pow10_tables {
const Extended* Table1();  // 10^i, i = 0..31
const Extended* Table2();  // 10^(32 j), j = 0..15
const Extended* Table3();  // 10^(512 k), k = 0..9
}  // namespace scale_pow10_tables
