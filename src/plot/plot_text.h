#pragma once
// Text sizes for laying out a plot, and the texts a plot formats itself. The canvas measures
// only a line's height; a text's width is estimated here, in one place, from its number of
// characters and the font size, so that the layout (and with it the picture) is the same on
// every canvas whatever face the viewer has. The estimate is generous (0.6 em per character,
// where the SVG canvas's background uses 0.55) so that real faces fit in the space it gives.

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

inline constexpr int kTitlePoints = 10;  // the picture's title
inline constexpr int kLabelPoints = 8;   // tick labels, axis titles, legends

// Characters in UTF-8 text; a byte that does not belong to a valid sequence counts as one, as
// the canvases show it as one replacement character.
size_t CharacterCount(std::string_view text);

// The estimated width in pixels of `text` at `points` (0.6 em per character, 96 dots per inch).
int TextWidth(std::string_view text, int points);

// Text cut to a width: the whole text when it fits, else its longest prefix of whole characters
// followed by an ellipsis that fits, or nothing. Held in a buffer of its own (no allocation).
class TFittedText {
 public:
  TFittedText(std::string_view text, int points, int width) : TFittedText(text, {}, points, width) {}
  // The two texts joined ("run 3" and " (baseline)").
  TFittedText(std::string_view first, std::string_view second, int points, int width);
  std::string_view View() const { return FView; }
  int Width() const { return FWidth; }  // the estimate for View()

 private:
  char FBuffer[512];
  std::string_view FView;
  int FWidth = 0;
};

// `text` broken into lines no wider than `width` at `points`, at blanks (which are dropped); a
// word wider than a line stands alone on its line (and is cut when drawn). Views into `text`.
std::vector<std::string_view> WrapText(std::string_view text, int points, int width);

// An axis title: the quantity and its unit in brackets ("rms_error [deg]", "time [s]"), the
// quantity alone when it has no unit. Every plot writes a unit this way.
std::string UnitTitle(std::string_view quantity, std::string_view unit);

// A number as a tick label or a value label, formatted without the locale into a buffer.
class TNumberText {
 public:
  std::string_view View() const { return {FBuffer, FSize}; }

  // A tick value that is a multiple of a step m x 10^step_exponent: fixed notation with as many
  // decimals as the step needs, or (scientific) a mantissa with as many digits as the step
  // needs and a short exponent ("2.5e6", "1e-7"). A value within rounding of zero is "0".
  static TNumberText Tick(long double value, int step_exponent, bool scientific);
  // A measured value in four significant digits, in fixed notation for magnitudes from 1e-3 to
  // below 1e6 ("0.01234", "12.35", "123457"), else scientific ("1.235e-5"); "" when not finite.
  static TNumberText Value(long double value);

 private:
  void Append(std::string_view text);
  // Appends a to_chars text with a tidy exponent ("1.5e+06" -> "1.5e6"), optionally without the
  // mantissa's trailing zeros.
  void AppendTidy(std::string_view text, bool strip_zeros);
  void AppendNumber(long double value, std::chars_format format, int precision, bool strip_zeros);

  char FBuffer[48];
  size_t FSize = 0;
};

// Draws `text` with its cell's top left at (x, y), cut to the width left up to `right`; returns
// the width drawn (0 when nothing fits).
int DrawTextTo(Canvas& canvas, int x, int y, std::string_view text, int points, int right);
