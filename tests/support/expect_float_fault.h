#pragma once
// For tests of operations that raise floating-point faults:
//   EXPECT_FLOAT_FAULT(statement, kind, message) and ASSERT_FLOAT_FAULT(...) pass when the
//   statement raises a FloatError of that kind whose message is exactly `message`;
//   CaughtFloatFault(call) runs a call and gives the FloatError it raised, if any;
//   and gtest prints a FloatErrorKind by its name.

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <ostream>
#include <string_view>

#include "float_error.h"

inline const char* FloatErrorKindName(FloatErrorKind kind) {
  switch (kind) {
    case FloatErrorKind::DivisionByZero: return "DivisionByZero";
    case FloatErrorKind::InvalidOperation: return "InvalidOperation";
    case FloatErrorKind::Overflow: return "Overflow";
  }
  return "FloatErrorKind(?)";
}

inline void PrintTo(FloatErrorKind kind, std::ostream* out) { *out << FloatErrorKindName(kind); }

template <class Call>
std::optional<FloatError> CaughtFloatFault(Call&& call) {
  try {
    call();
  } catch (const FloatError& error) {
    return error;
  }
  return std::nullopt;
}

template <class Call>
::testing::AssertionResult RaisesFloatFault(const char* statement, Call&& call, FloatErrorKind kind,
                                            std::string_view message) {
  std::optional<FloatError> fault;
  try {
    fault = CaughtFloatFault(call);
  } catch (const std::exception& other) {
    return ::testing::AssertionFailure() << statement << " threw \"" << other.what() << "\", not a FloatError";
  }
  if (!fault) {
    return ::testing::AssertionFailure() << statement << " raised no fault; expected " << FloatErrorKindName(kind)
                                         << " \"" << message << "\"";
  }
  if (fault->Kind() != kind || message != fault->what()) {
    return ::testing::AssertionFailure() << statement << " raised " << FloatErrorKindName(fault->Kind()) << " \""
                                         << fault->what() << "\"; expected " << FloatErrorKindName(kind) << " \""
                                         << message << "\"";
  }
  return ::testing::AssertionSuccess();
}

#define EXPECT_FLOAT_FAULT(statement, kind, message) \
  EXPECT_TRUE(RaisesFloatFault(                      \
      #statement, [&] { static_cast<void>(statement); }, kind, message))
#define ASSERT_FLOAT_FAULT(statement, kind, message) \
  ASSERT_TRUE(RaisesFloatFault(                      \
      #statement, [&] { static_cast<void>(statement); }, kind, message))
