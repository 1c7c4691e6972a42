#include "extended.h"

namespace ext_detail {

namespace {
bool IsNumber(Extended x) { return !std::isnan(x); }
}  // namespace

// a + b (a - b arrives as a + (-b)): inf - inf is invalid, finite + finite = inf overflows.
void CheckSum(Extended a, Extended b, Extended r) {
  if (std::isnan(r) && IsNumber(a) && IsNumber(b)) RaiseFloatError(FloatErrorKind::InvalidOperation);
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) RaiseFloatError(FloatErrorKind::Overflow);
}

// 0 * inf is invalid, finite * finite = inf overflows.
void CheckProduct(Extended a, Extended b, Extended r) {
  if (std::isnan(r) && IsNumber(a) && IsNumber(b)) RaiseFloatError(FloatErrorKind::InvalidOperation);
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) RaiseFloatError(FloatErrorKind::Overflow);
}

// 0/0 and inf/inf are invalid; x/0 with x finite and non-zero divides by zero; a finite
// quotient too large for the format overflows; inf/x stays infinite without a fault.
void CheckQuotient(Extended a, Extended b, Extended r) {
  if (std::isnan(r) && IsNumber(a) && IsNumber(b)) RaiseFloatError(FloatErrorKind::InvalidOperation);
  if (std::isinf(r) && std::isfinite(a)) {
    RaiseFloatError(b == 0 ? FloatErrorKind::DivisionByZero : FloatErrorKind::Overflow);
  }
}

// sin(inf), tan(inf), sqrt(negative): a NaN from a number is invalid.
void CheckFunction(Extended x, Extended r) {
  if (std::isnan(r) && IsNumber(x)) RaiseFloatError(FloatErrorKind::InvalidOperation);
}

}  // namespace ext_detail
