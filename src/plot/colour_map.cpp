#include "colour_map.h"

#include <algorithm>
#include <cmath>

namespace {

// Viridis at 0, 0.1, ..., 1 (the matplotlib map's values, public domain under CC0); between
// them the map is interpolated linearly, which stays within a few units of the full table.
constexpr TColor kViridisKeys[] = {
    {0x44, 0x01, 0x54}, {0x48, 0x24, 0x75}, {0x41, 0x44, 0x87}, {0x35, 0x5f, 0x8d},
    {0x2a, 0x78, 0x8e}, {0x21, 0x91, 0x8c}, {0x22, 0xa8, 0x84}, {0x44, 0xbf, 0x70},
    {0x7a, 0xd1, 0x51}, {0xbd, 0xdf, 0x26}, {0xfd, 0xe7, 0x25},
};
constexpr int kIntervals = sizeof kViridisKeys / sizeof kViridisKeys[0] - 1;
// The map is one of this many steps, each lighter than the one below: between closer steps the
// rounding to 8 bits per channel can make one a shade darker than its neighbour.
constexpr int kSteps = 128;

uint8_t Mix(uint8_t a, uint8_t b, double f) { return static_cast<uint8_t>(std::lround(a + (b - a) * f)); }

}  // namespace

TColor Viridis(double t) {
  if (!(t > 0)) return kViridisKeys[0];
  if (t >= 1) return kViridisKeys[kIntervals];
  const double step = std::round(t * (kSteps - 1)) / (kSteps - 1);
  const double position = std::min(step * kIntervals, kIntervals - 1e-9);
  const int i = static_cast<int>(position);
  const double f = position - i;
  const TColor a = kViridisKeys[i], b = kViridisKeys[i + 1];
  return {Mix(a.R, b.R, f), Mix(a.G, b.G, f), Mix(a.B, b.B, f)};
}
