#pragma once
// The floating-point faults the model can raise, with the messages the user sees.

#include <exception>

enum class FloatErrorKind { DivisionByZero, InvalidOperation, Overflow };

class FloatError : public std::exception {
 public:
  explicit FloatError(FloatErrorKind kind) noexcept : FKind(kind) {}
  FloatErrorKind Kind() const noexcept { return FKind; }
  // UTF-8: "Gleitkommadivision durch Null", "Ungültige Gleitkommaoperation", "Gleitkommaüberlauf"
  const char* what() const noexcept override;

 private:
  FloatErrorKind FKind;
};

// Kept out of line so that the checked operations stay small where they are inlined.
[[noreturn]] void RaiseFloatError(FloatErrorKind kind);
