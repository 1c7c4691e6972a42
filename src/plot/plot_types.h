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

// Whether panels drawn side by side share one range of their values: one quantity seen against
// several parameters reads alike across the panels; a panel per quantity, each in its own unit
// (one per metric), needs a range of its own, or the smaller quantities flatten to a line.
enum class TPanelRange : uint8_t { Shared, Own };

// What an input holds where it has no value.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
