#pragma once
// Bit-exact comparisons for the codec's tests, printing both sides in hexfloat on failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "extended.h"

inline std::string HexFloat(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", x);
  return buf;
}

inline std::string HexFloat(Extended x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", x);
  return buf;
}

inline uint64_t Bits(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline double FromBits(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Same sign, exponent and significand (NaNs compare equal to any NaN).
inline testing::AssertionResult SameDouble(double expected, double actual) {
  if ((std::isnan(expected) && std::isnan(actual)) || Bits(expected) == Bits(actual)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "expected " << HexFloat(expected) << ", got " << HexFloat(actual);
}

// The 80 bits of the extended format; the padding bytes are not compared.
inline testing::AssertionResult SameExtended(Extended expected, Extended actual) {
  if ((std::isnan(expected) && std::isnan(actual)) || std::memcmp(&expected, &actual, 10) == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "expected " << HexFloat(expected) << ", got " << HexFloat(actual);
}
