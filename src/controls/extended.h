#pragma once
// Extended (80-bit, 64-bit significand) arithmetic whose faults are detected at the faulting
// operation by looking at its operands and result, never through status flags or signals:
//   - finite operands giving an infinite result: overflow, or division by zero for x/0, x != 0;
//   - a NaN from operands that are not NaN (0/0, inf-inf, 0*inf, sin(inf), sqrt(-1)): invalid;
//   - underflow and inexact results pass silently; a NaN operand propagates silently.
// Ext wraps one Extended so that the model's formulas read like the equations they implement.

#include <cmath>
#include <cstdint>
#include <limits>

#include "float_error.h"

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the model needs the x87 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<Extended>::is_iec559);

namespace ext_detail {

// Slow paths, reached only when a result is not finite: each throws when that is a fault and
// returns otherwise (an infinite or NaN operand carried on).
void CheckSum(Extended a, Extended b, Extended r);
void CheckProduct(Extended a, Extended b, Extended r);
void CheckQuotient(Extended a, Extended b, Extended r);
void CheckFunction(Extended x, Extended r);

}  // namespace ext_detail

class Ext {
 public:
  constexpr Ext() = default;
  constexpr Ext(Extended v) : V(v) {}  // NOLINT: implicit, so that 180 or 0.4L read naturally
  constexpr Extended Value() const { return V; }

  friend Ext operator+(Ext a, Ext b) {
    Extended r = a.V + b.V;
    if (!std::isfinite(r)) [[unlikely]]
      ext_detail::CheckSum(a.V, b.V, r);
    return r;
  }
  friend Ext operator-(Ext a, Ext b) {
    Extended r = a.V - b.V;
    if (!std::isfinite(r)) [[unlikely]]
      ext_detail::CheckSum(a.V, -b.V, r);
    return r;
  }
  friend Ext operator*(Ext a, Ext b) {
    Extended r = a.V * b.V;
    if (!std::isfinite(r)) [[unlikely]]
      ext_detail::CheckProduct(a.V, b.V, r);
    return r;
  }
  friend Ext operator/(Ext a, Ext b) {
    Extended r = a.V / b.V;
    if (!std::isfinite(r)) [[unlikely]]
      ext_detail::CheckQuotient(a.V, b.V, r);
    return r;
  }
  friend Ext operator-(Ext a) { return Ext(-a.V); }

  // Comparisons never fault; a NaN compares unordered.
  friend bool operator==(Ext a, Ext b) { return a.V == b.V; }
  friend bool operator<(Ext a, Ext b) { return a.V < b.V; }
  friend bool operator<=(Ext a, Ext b) { return a.V <= b.V; }
  friend bool operator>(Ext a, Ext b) { return a.V > b.V; }
  friend bool operator>=(Ext a, Ext b) { return a.V >= b.V; }

 private:
  Extended V = 0;
};

// The extended number nearest to pi, 3.1415926535897932385.
inline constexpr Extended Pi = 3.14159265358979323846264338327950288L;

inline Ext Sin(Ext x) {
  Extended r = std::sin(x.Value());
  if (!std::isfinite(r)) [[unlikely]]
    ext_detail::CheckFunction(x.Value(), r);
  return r;
}
inline Ext Tan(Ext x) {
  Extended r = std::tan(x.Value());
  if (!std::isfinite(r)) [[unlikely]]
    ext_detail::CheckFunction(x.Value(), r);
  return r;
}
inline Ext ArcTan(Ext x) { return std::atan(x.Value()); }  // defined for every argument
inline Ext ArcTan2(Ext y, Ext x) { return std::atan2(y.Value(), x.Value()); }
inline Ext Sqrt(Ext x) {
  Extended r = std::sqrt(x.Value());
  if (!std::isfinite(r)) [[unlikely]]
    ext_detail::CheckFunction(x.Value(), r);
  return r;
}
// arcsin x = arctan2(x, sqrt(1 - x*x)): +-1 gives +-pi/2, a magnitude above 1 is invalid.
inline Ext ArcSin(Ext x) { return ArcTan2(x, Sqrt(Ext(1) - x * x)); }

// Truncation toward zero to a 64-bit integer; NaN or a result outside the range is invalid.
inline int64_t Trunc64(Ext x) {
  Extended v = x.Value();
  if (!(v >= -0x1p63L && v < 0x1p63L)) [[unlikely]]
    RaiseFloatError(FloatErrorKind::InvalidOperation);
  return static_cast<int64_t>(v);
}

// Rounding to double (nearest, ties to even); a finite value beyond the double range overflows.
inline double ToDouble(Ext x) {
  double r = static_cast<double>(x.Value());
  if (std::isinf(r) && std::isfinite(x.Value())) [[unlikely]]
    RaiseFloatError(FloatErrorKind::Overflow);
  return r;
}
