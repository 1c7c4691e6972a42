#include "portable_math.h"

#include <cmath>
#include <limits>

namespace {

// ln 2 split so that k * kLn2Hi is exact for every exponent k of an extended number.
constexpr Extended kLn2Hi = 2977044471.0L / 4294967296.0L;  // 32 bits of ln 2
constexpr Extended kLn2Lo = 1.9082149292705878161442656807550013436e-10L;
constexpr Extended kLn2 = 0.693147180559945309417232121458176568L;
constexpr Extended kSqrtHalf = 0.707106781186547524400844362104849039L;

}  // namespace

Extended PortableLn(Extended x) {
  if (!(x > 0)) return std::numeric_limits<Extended>::quiet_NaN();
  if (std::isinf(x)) return x;
  int exponent = 0;
  Extended m = std::frexp(x, &exponent);  // exact: m in [0.5, 1)
  if (m < kSqrtHalf) {
    m *= 2;
    --exponent;
  }
  // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| <= 0.1716: 15 terms reach 1e-22.
  const Extended s = (m - 1) / (m + 1);
  const Extended s2 = s * s;
  Extended series = 0;
  for (int k = 15; k >= 0; --k) series = series * s2 + 1 / static_cast<Extended>(2 * k + 1);
  const Extended e = exponent;
  return (e * kLn2Hi + (2 * s * series + e * kLn2Lo));
}

Extended PortableExp(Extended y) {
  if (std::isnan(y)) return y;
  if (y > 11400) return std::numeric_limits<Extended>::infinity();
  if (y < -11500) return 0;
  // y = k ln 2 + r with |r| <= ln 2 / 2; e^r by its Taylor series (19 terms reach 1e-24).
  const Extended k = std::floor(y / kLn2 + 0.5L);
  const Extended r = (y - k * kLn2Hi) - k * kLn2Lo;
  Extended series = 1;
  for (int n = 19; n >= 1; --n) series = 1 + series * r / n;
  return std::ldexp(series, static_cast<int>(k));
}
