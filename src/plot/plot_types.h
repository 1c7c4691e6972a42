#pragma once
// The small vocabulary every plot's input shares: how a run ended and how an axis is spaced.

#include <cstdint>
#include <limits>

// How the run behind a value ended; a value of a run that did not end well is still drawn,
// with a marker of its own.
enum class TRunState : uint8_t { Ok, Fault, Diverged };

// How an axis places its values: evenly in value, evenly in the value's logarithm (positive
// values only), or one equal slot per value in the order given (the typed texts as labels).
enum class TAxisScale : uint8_t { Linear, Log, Category };

// What an input holds where it has no value.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
