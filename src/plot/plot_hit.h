#pragma once
// Where a plot drew what stands for a run (a marker, a heat map cell, a tornado bar's half, an
// overlay's legend entry), so that a window can tell which run lies under the mouse. The plots
// know a run only by the number their caller gave the item (its `Run`); an item without one
// (kNoRun) leaves no hit. A paint returns its hits in drawing order, so a later hit lies on top.

#include <cstdint>
#include <optional>
#include <span>

#include "plot_box.h"

inline constexpr uint64_t kNoRun = UINT64_MAX;

struct TPlotHit {
  TBox Box;  // the pixels the item covers, in the canvas's coordinates
  uint64_t Run = kNoRun;
};

// How far outside every box a point may lie and still find the nearest one: a marker is only
// nine pixels across.
inline constexpr int kHitSlack = 4;

// The run drawn at pixel (x, y): of the boxes that hold it the one drawn last (on top); when no
// box holds it, the nearest box no farther than kHitSlack pixels (the later one on a tie);
// nullopt when there is none.
std::optional<uint64_t> RunAt(std::span<const TPlotHit> hits, int x, int y);
