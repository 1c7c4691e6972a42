/*
 * Words each fault from static literals and throws it by kind.
 */
#include "float_error.h"

const char* FloatError::what() const noexcept {
  switch (FKind) {
    case FloatErrorKind::DivisionByZero: return "Gleitkommadivision durch Null";
    case FloatErrorKind::InvalidOperation: return "Ung\xC3\xBCltige Gleitkommaoperation";
    // The literal is split because \xBC followed by b would read as one longer hex escape.
    case FloatErrorKind::Overflow:
      return "Gleitkomma\xC3\xBC"
             "berlauf";
  }
  return "Ung\xC3\xBCltige Gleitkommaoperation";
}

void RaiseFloatError(FloatErrorKind kind) { throw FloatError(kind); }
