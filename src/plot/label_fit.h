#pragma once
// Where an axis's labels go and whether they fit: a label is centred on its position (on the
// tick along a horizontal axis, at the tick's height beside a vertical one), pushed back inside
// the room the axis has, and no two labels may come closer than a gap. Choosing the ticks and
// drawing them use the same placement, so what was checked is what is drawn.

#include <span>
#include <string>
#include <string_view>

#include "scale.h"
#include "ticks.h"

struct TLabelRoom {
  bool Horizontal = true;  // labels side by side along x; else stacked along y
  int Points = kLabelPoints;
  int TextHeight = 13;   // a label's height in pixels (the canvas's)
  int Min = 0, Max = 0;  // the pixels along the axis that labels may cover, Min..Max-1
  int Gap = 6;           // the least free space between two labels

  // The label's extent along the axis: its width (horizontal) or its height.
  int Size(std::string_view text) const;
  // The first pixel along the axis of a label of `size` centred at `centre`, kept in the room.
  int Start(long double centre, int size) const;
};

// True when labels of the given texts centred at `centres` (in increasing or decreasing order)
// stay inside the room and apart by its gap. Labels left empty are skipped.
bool LabelsFit(std::span<const long double> centres, std::span<const std::string_view> texts, const TLabelRoom& room);

// The densest round ticks of `map` whose labels fit the room, no closer than `min_spacing`
// pixels on a linear scale, or a fifth of the axis when that is less (but not below half of
// min_spacing); a log scale's 1-2-5 ticks may come to 0.4 of it, and where fewer than three
// of those lie on the axis, round linear ticks at their logarithmic places take their place.
// Ticks whose position is outside the room are left out. Fewer than two may come back on a
// short axis.
TTickSet ChooseTicks(const TAxisMap& map, const TLabelRoom& room, int min_spacing);

// The smallest k such that the labels of items 0, k, 2k, ... (centred at `centres`, in
// increasing or decreasing order) fit; 0 when not even the first label alone fits.
int LabelStride(std::span<const long double> centres, std::span<const std::string_view> texts, const TLabelRoom& room);
