// Power-of-ten scaling from three tables: one rounded multiplication (or division) per table.

#include <cstdlib>

#include "decimal_codec.h"
#include "scale_pow10_tables.h"

// Splits |n| into i + 32j + 512k and applies one table entry per part, multiplying for positive n
// and dividing for negative: n = 1000 uses 10^8, 10^480 and 10^512.
Extended ScalePow10(Extended x, int n) {
  using scale_pow10_tables::P1;
  using scale_pow10_tables::P2;
  using scale_pow10_tables::P3;
  if (n == 0) return x;
  // From 5120 on, k would be 10, past the last entry.
  if (n >= 5120) return std::numeric_limits<Extended>::infinity();
  if (n <= -5120) return 0;
  const unsigned m = static_cast<unsigned>(std::abs(n));
  const unsigned j = (m / 32) % 16;
  const unsigned k = m / 512;
  Ext y = x;
  if (n > 0) {
    y = y * P1[m % 32];
    if (j != 0) y = y * P2[j];
    if (k != 0) y = y * P3[k];
  } else {
    y = y / P1[m % 32];
    if (j != 0) y = y / P2[j];
    if (k != 0) y = y / P3[k];
  }
  return y.Value();
}
