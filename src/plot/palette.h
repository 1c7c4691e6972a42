#pragma once
// The plots' fixed colours: a qualitative palette of twelve colours that stay apart from each
// other and readable on white, one per run of an overlay, and the colours of the frame, the
// grid and the markers of runs that did not end well.

#include <cstddef>
#include <cstdint>

#include "colors.h"

inline constexpr size_t kRunColourCount = 12;
inline constexpr TColor kRunColours[kRunColourCount] = {
    {0x1f, 0x77, 0xb4},  // blue
    {0xff, 0x7f, 0x0e},  // orange
    {0x2c, 0xa0, 0x2c},  // green
    {0xd6, 0x27, 0x28},  // red
    {0x94, 0x67, 0xbd},  // purple
    {0x8c, 0x56, 0x4b},  // brown
    {0xe3, 0x77, 0xc2},  // pink
    {0x7f, 0x7f, 0x7f},  // grey
    {0xbc, 0xbd, 0x22},  // olive
    {0x17, 0xbe, 0xcf},  // cyan
    {0x00, 0x00, 0x00},  // black
    {0xe6, 0xab, 0x02},  // gold
};

inline constexpr TColor kPlotBackground = clWhite;
inline constexpr TColor kPlotText = clBlack;
inline constexpr TColor kFrameColour{0x40, 0x40, 0x40};
inline constexpr TColor kGridColour{0xe6, 0xe6, 0xe6};
inline constexpr TColor kLineColour = kRunColours[0];
inline constexpr TColor kBandColour{0xc6, 0xdb, 0xef};  // the line's blue, lightened
inline constexpr TColor kFaultColour{0xd6, 0x27, 0x28};
inline constexpr TColor kDivergedColour{0xe6, 0x55, 0x0d};
inline constexpr TColor kBaseLineColour = clBlack;
inline constexpr TColor kTrendColour{0x33, 0x33, 0x33};

// A colour three quarters of the way to white: the shade of a band in a line's colour.
constexpr TColor Lightened(TColor c) {
  const auto up = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * 3 / 4); };
  return {up(c.R), up(c.G), up(c.B)};
}
// The colour of group g of a plot's points, and of its band.
constexpr TColor GroupColour(size_t g) { return kRunColours[g % kRunColourCount]; }
constexpr TColor GroupBandColour(size_t g) { return g == 0 ? kBandColour : Lightened(GroupColour(g)); }
// The legend's swatch of a band that several groups have, each in its own shade: grey, lightened.
inline constexpr TColor kSharedBandColour = Lightened(kRunColours[7]);
// Heat map cells that have no colour of their own, under their cross.
inline constexpr TColor kFaultCellFill{0xf4, 0xcc, 0xcc};
inline constexpr TColor kDivergedCellFill{0xbd, 0xbd, 0xbd};
inline constexpr TColor kEmptyCellFill = clWhite;
inline constexpr TColor kCrossColour{0x40, 0x40, 0x40};
// The tornado's two halves: the metric at -P % and at +P %.
inline constexpr TColor kLowSideColour{0x43, 0x93, 0xc3};
inline constexpr TColor kHighSideColour{0xd6, 0x60, 0x4d};
// A Bode plot's vertical guides (the wave periods), and its 0 dB line: lighter than the frame, so
// that a line of data lying on it still shows.
inline constexpr TColor kGuideColour{0x2a, 0x9d, 0x8f};
inline constexpr TColor kReferenceLineColour{0x9a, 0x9a, 0x9a};
