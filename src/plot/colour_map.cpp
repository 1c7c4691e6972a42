#include "colour_map.h"

#include <array>
#include <cstddef>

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

// The steps, computed once when the program is built: in exact integer arithmetic, step s lies
// at s * kIntervals / (kSteps - 1) keys, rounded half up per channel.
constexpr std::array<TColor, kSteps> MakeSteps() {
  std::array<TColor, kSteps> steps{};
  constexpr int denominator = kSteps - 1;
  for (int s = 0; s < kSteps; ++s) {
    const int position = s * kIntervals;  // in keys, times `denominator`
    const int i = position / denominator < kIntervals ? position / denominator : kIntervals - 1;
    const int f = position - i * denominator;  // 0..denominator
    const TColor a = kViridisKeys[i], b = kViridisKeys[i + 1];
    const auto mix = [&](int p, int q) {
      return static_cast<uint8_t>((2 * (p * denominator + (q - p) * f) + denominator) / (2 * denominator));
    };
    steps[static_cast<size_t>(s)] = {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)};
  }
  return steps;
}
constexpr std::array<TColor, kSteps> kStepColours = MakeSteps();
static_assert(kStepColours.front() == kViridisKeys[0] && kStepColours.back() == kViridisKeys[kIntervals]);

}  // namespace

TColor Viridis(double t) {
  if (!(t > 0)) return kStepColours.front();
  if (t >= 1) return kStepColours.back();
  return kStepColours[static_cast<size_t>(t * (kSteps - 1) + 0.5)];
}
