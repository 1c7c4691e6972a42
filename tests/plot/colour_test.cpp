// The heat map's colour map (viridis: its two ends, lightness rising all the way) and the
// overlay's palette (twelve colours apart from each other and readable on white).

#include <gtest/gtest.h>

#include <cmath>

#include "chart_test_util.h"
#include "colour_map.h"
#include "palette.h"

namespace {

struct TLab {
  double L, A, B;
};

// CIE L*a*b* of an sRGB colour (D65 white).
TLab Lab(TColor c) {
  const auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.R), g = linear(c.G), b = linear(c.B);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(TColor p, TColor q) {
  const TLab a = Lab(p), b = Lab(q);
  return std::hypot(a.L - b.L, a.A - b.A, a.B - b.B);
}

TEST(ColourMap, ViridisRunsFromDarkVioletToYellow) {
  EXPECT_EQ(ColorName(Viridis(0)), "#440154");
  EXPECT_EQ(ColorName(Viridis(1)), "#fde725");
  const TColor middle = Viridis(0.5);  // the key colour at 0.5 is #21918c
  EXPECT_NEAR(middle.R, 0x21, 2);
  EXPECT_NEAR(middle.G, 0x91, 2);
  EXPECT_NEAR(middle.B, 0x8c, 2);
  // Outside 0..1 the nearer end; not a number the low end.
  EXPECT_EQ(Viridis(-3), Viridis(0));
  EXPECT_EQ(Viridis(7), Viridis(1));
  EXPECT_EQ(Viridis(NAN), Viridis(0));
}

TEST(ColourMap, ViridisLightnessRisesAllTheWay) {
  // Sampled finer than its steps: never darker, and lighter at each new colour.
  double previous = -1;
  TColor previous_colour{};
  int colours = 0;
  for (int i = 0; i <= 2048; ++i) {
    const TColor colour = Viridis(i / 2048.0);
    const double lightness = Lab(colour).L;
    if (i > 0 && colour == previous_colour) continue;
    EXPECT_GT(lightness, previous) << "at " << i / 2048.0 << ": " << ColorName(colour);
    previous = lightness;
    previous_colour = colour;
    ++colours;
  }
  EXPECT_GE(colours, 100);  // smooth enough for a colour bar
  EXPECT_LT(Lab(Viridis(0)).L, 20);
  EXPECT_GT(Lab(Viridis(1)).L, 85);
  // Steadily: no stretch of a tenth of the map gains much more lightness than another.
  for (int i = 0; i < 10; ++i) {
    const double gain = Lab(Viridis((i + 1) / 10.0)).L - Lab(Viridis(i / 10.0)).L;
    EXPECT_GT(gain, 4) << i;
    EXPECT_LT(gain, 12) << i;
  }
}

TEST(Palette, TwelveRunColoursStandApartAndReadOnWhite) {
  for (size_t i = 0; i < kRunColourCount; ++i) {
    EXPECT_LT(Lab(kRunColours[i]).L, 80) << ColorName(kRunColours[i]);
    for (size_t j = i + 1; j < kRunColourCount; ++j) {
      EXPECT_GT(DeltaE(kRunColours[i], kRunColours[j]), 20)
          << ColorName(kRunColours[i]) << " and " << ColorName(kRunColours[j]);
    }
  }
}

}  // namespace
