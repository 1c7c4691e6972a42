/*
 * Estimates text widths, cuts and wraps text to them, and formats numbers into fixed buffers.
 * SequenceLength settles what one character is for both counting and cutting, and
 * WidthOfCharacters turns a count into pixels, so measuring, wrapping and fitting agree. A number
 * other than zero passes from Tick or Value through AppendNumber and AppendTidy into Append, which
 * keeps only what still fits in the buffer.
 */
#include "plot_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Bytes of the valid UTF-8 sequence at text[i], or 1 for a byte that starts none.
size_t SequenceLength(std::string_view text, size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t length = 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
  }
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

int WidthOfCharacters(size_t characters, int points) {
  // ceil(characters * 0.6 em), one em being points * 4 / 3 pixels: ceil(characters * points * 4 / 5).
  const long long p = std::max(points, 1);
  // Adding 4 before dividing by 5 rounds up: 3 characters at 8 points give (96 + 4) / 5 = 20 for
  // 19.2 pixels. The caps keep the product within long long and the result within int.
  const long long w = (static_cast<long long>(std::min<size_t>(characters, 1u << 20)) * p * 4 + 4) / 5;
  return static_cast<int>(std::min<long long>(w, 1 << 30));
}

}  // namespace

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
  return count;
}

int TextWidth(std::string_view text, int points) { return WidthOfCharacters(CharacterCount(text), points); }

std::vector<std::string_view> WrapText(std::string_view text, int points, int width) {
  std::vector<std::string_view> lines;
  size_t line_start = std::string_view::npos, line_end = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find(' ', start), text.size());
    // The first word of a line is taken unmeasured; a later one is measured with everything from
    // the line's start, while line_end still marks the word before it.
    if (line_start == std::string_view::npos) {
      line_start = start;
    } else if (TextWidth(text.substr(line_start, end - line_start), points) > width) {
      lines.push_back(text.substr(line_start, line_end - line_start));
      line_start = start;
    }
    line_end = end;
    pos = end;
  }
  if (line_start != std::string_view::npos) lines.push_back(text.substr(line_start, line_end - line_start));
  return lines;
}

TFittedText::TFittedText(std::string_view first, std::string_view second, int points, int width) {
  const size_t characters = CharacterCount(first) + CharacterCount(second);
  const bool fits = WidthOfCharacters(characters, points) <= width;
  // The view refers to the caller's characters here, so they must outlive this object; a joined or
  // cut text is copied into FBuffer.
  if (fits && second.empty()) {
    FView = first;
    FWidth = WidthOfCharacters(characters, points);
    return;
  }
  // Whole characters of the joined text while they fit (beside an ellipsis unless all do) and
  // the buffer holds them.
  const std::string_view tail = fits ? std::string_view() : kEllipsis;
  size_t bytes = 0, kept = 0;
  bool full = false;
  for (std::string_view part : {first, second}) {
    for (size_t i = 0; i < part.size() && !full;) {
      const size_t length = SequenceLength(part, i);
      // kept + 2 counts the character at hand and the ellipsis: at 8 points and width 30 a third
      // character passes (4 make 26 pixels), a fourth does not (5 make 32). Once full is set the
      // second part is skipped too, so the result stays a prefix.
      full = (!fits && WidthOfCharacters(kept + 2, points) > width) || bytes + length + tail.size() > sizeof FBuffer;
      if (full) break;
      std::memcpy(FBuffer + bytes, part.data() + i, length);
      bytes += length;
      i += length;
      ++kept;
    }
  }
  if (kept == 0) return;                                 // not even one character and the ellipsis fit
  std::copy(tail.begin(), tail.end(), FBuffer + bytes);  // (memcpy may not take an empty view's null)
  FView = std::string_view(FBuffer, bytes + tail.size());
  FWidth = WidthOfCharacters(kept + (fits ? 0 : 1), points);
}

void TNumberText::Append(std::string_view text) {
  const size_t n = std::min(text.size(), sizeof FBuffer - FSize);
  std::memcpy(FBuffer + FSize, text.data(), n);
  FSize += n;
}

void TNumberText::AppendTidy(std::string_view text, bool strip_zeros) {
  const size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  // Only zeros behind a point may go, so "100" stays whole; the point also stops the loop before
  // the mantissa runs empty.
  if (strip_zeros && mantissa.find('.') != std::string_view::npos) {
    while (mantissa.back() == '0') mantissa.remove_suffix(1);
    if (mantissa.back() == '.') mantissa.remove_suffix(1);
  }
  Append(mantissa);
  if (e == std::string_view::npos) return;
  Append("e");
  size_t i = e + 1;
  if (i < text.size() && text[i] == '-') Append("-");
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i + 1 < text.size() && text[i] == '0') ++i;
  Append(text.substr(i));
}

void TNumberText::AppendNumber(long double value, std::chars_format format, int precision, bool strip_zeros) {
  char buffer[96];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, format, std::clamp(precision, 0, 40));
  if (r.ec == std::errc()) AppendTidy(std::string_view(buffer, static_cast<size_t>(r.ptr - buffer)), strip_zeros);
}

TNumberText TNumberText::Tick(long double value, int step_exponent, bool scientific) {
  TNumberText out;
  if (!std::isfinite(value)) return out;
  // Ticks are multiples of the step: anything below half of its unit is zero (and never "-0").
  if (std::fabs(value) < 0.5L * std::pow(10.0L, step_exponent)) {
    out.Append("0");
    return out;
  }
  const int decimals = std::max(0, -step_exponent);
  // Within these limits fixed notation needs at most a sign, 15 digits, a point and 30 decimals:
  // 47 characters, which FBuffer's 48 hold.
  if (scientific || decimals > 30 || std::fabs(value) >= 1e15L) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // The digits reach down to the step's last place and zeros stay, so labels match: with
    // step_exponent 5, 2.5e6 gets 6 - 5 = 1 decimal and 2e6 reads "2.0e6".
    out.AppendNumber(value, std::chars_format::scientific, exponent - step_exponent, false);
    return out;
  }
  out.AppendNumber(value, std::chars_format::fixed, decimals, false);
  return out;
}

TNumberText TNumberText::Value(long double value) {
  TNumberText out;
  if (!std::isfinite(value)) return out;
  if (value == 0) {
    out.Append("0");
    return out;
  }
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // Four significant digits, without the zeros that say nothing.
  if (exponent >= -3 && exponent < 6) {
    // Exponents 4 and 5 ask for a negative precision, which AppendNumber clamps to 0; 0.05 has
    // exponent -2, gets 5 decimals and is stripped from "0.05000" to "0.05".
    out.AppendNumber(value, std::chars_format::fixed, 3 - exponent, true);
  } else {
    out.AppendNumber(value, std::chars_format::scientific, 3, true);
  }
  return out;
}

std::string UnitTitle(std::string_view quantity, std::string_view unit) {
  std::string title(quantity);
  if (!unit.empty()) title.append(" [").append(unit).append("]");
  return title;
}

int DrawTextTo(Canvas& canvas, int x, int y, std::string_view text, int points, int right) {
  // The canvas's font size is not set here: points only drives the estimate, so the caller must
  // have set the same size.
  const TFittedText fitted(text, points, right - x);
  if (fitted.View().empty()) return 0;
  canvas.TextOut(x, y, fitted.View());
  return fitted.Width();
}
