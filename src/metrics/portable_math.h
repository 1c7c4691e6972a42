#pragma once
// Natural logarithm and exponential of extended numbers written with the four basic operations
// only, so that log-spaced axes and the damping metric come out to the same bits wherever the
// program is built: the C library's logl/expl differ between platforms in the last bits, and a
// study's run list must not.

#include "extended.h"

// ln x for a positive finite x, within a few units in the last place; NaN for x <= 0 or NaN,
// +inf for +inf.
Extended PortableLn(Extended x);
// e^y, within a few units in the last place; 0 far below the range, +inf far above it.
Extended PortableExp(Extended y);
