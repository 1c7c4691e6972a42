#pragma once
// The colours the chart and the panel use, as red, green, blue.

#include <cstdint>

struct TColor {
  uint8_t R = 0, G = 0, B = 0;
  friend constexpr bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clBlack{0, 0, 0};  // the window text colour
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clCream{255, 251, 240};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clGreen{0, 128, 0};
inline constexpr TColor clFuchsia{255, 0, 255};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clBtnFace{240, 240, 240};  // the window and chart background
inline constexpr TColor clGrey224{224, 224, 224};  // the result fields' background
