#include "svg_canvas.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "line_clip.h"
#include "text_file.h"

namespace {

constexpr std::string_view kFontFamily = "Tahoma, 'Wine Tahoma', 'DejaVu Sans', Verdana, sans-serif";
// Average advance of a Tahoma character in em, for the text's background rectangle.
constexpr long double kCharAdvanceEm = 0.55L;

// A coordinate: an integer where it is one, else three decimals without trailing zeros.
// Callers pass values already clipped to a few times the box, so the figures stay short.
void AppendNumber(std::string& out, long double value) {
  char buffer[64];
  const long double rounded = std::nearbyint(value * 1000) / 1000;
  if (rounded == std::trunc(rounded)) {
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(rounded));
    out.append(buffer, r.ptr);
    return;
  }
  auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(rounded), std::chars_format::fixed, 3);
  char* end = r.ptr;
  while (end[-1] == '0') --end;
  out.append(buffer, end);
}

void AppendAttribute(std::string& out, std::string_view name, long double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

void AppendColor(std::string& out, std::string_view name, TColor color) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += ' ';
  out += name;
  out += "=\"#";
  for (uint8_t c : {color.R, color.G, color.B}) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  out += '"';
}

// Length of the valid UTF-8 sequence at text[i] that XML allows as a character, or 0.
size_t XmlCharLength(std::string_view text, size_t i, uint32_t& code) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  size_t length;
  if (b0 < 0x80) {
    code = b0;
    length = 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    code = b0 & 0x1Fu;
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    code = b0 & 0x0Fu;
    length = 3;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    code = b0 & 0x07u;
    length = 4;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates, beyond U+10FFFF, and what XML 1.0 excludes.
  static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[length] || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  if (code == 0xFFFE || code == 0xFFFF) return 0;
  if (code < 0x20 && code != 0x09 && code != 0x0A && code != 0x0D) return 0;
  return length;
}

// Escapes text for an element's content; bytes that are not valid XML characters become
// U+FFFD so that the document stays well formed. Returns the number of characters.
size_t AppendEscaped(std::string& out, std::string_view text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t code = 0;
    const size_t length = XmlCharLength(text, i, code);
    ++characters;
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    switch (code) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case 0x09: out += "&#9;"; break;
      case 0x0A: out += "&#10;"; break;
      case 0x0D: out += "&#13;"; break;
      default: out.append(text.substr(i, length));
    }
    i += length;
  }
  return characters;
}

}  // namespace

SvgCanvas::SvgCanvas(int width, int height, TColor background) : FWidth(width), FHeight(height), FBrush(background) {}

// A font size the file can hold: absurd sizes would only put absurd figures in it.
static int SanePoints(int points) { return std::clamp(points, 1, 1000); }

int SvgCanvas::TextHeightForPoints(int points) {
  // ceil(points * 96 / 72 * 1.2) = ceil(points * 8 / 5), in integers.
  return (SanePoints(points) * 8 + 4) / 5;
}

int SvgCanvas::TextHeight(std::string_view) {
  if (!FTextHeights) return TextHeightForPoints(FFontSize);
  return std::max(FTextHeights(SanePoints(FFontSize)), 0);
}

// What the file may hold: the box and a margin of its own size around it, so that the
// chart's off-box grid lines keep their places while a runaway trace point is cut short.
static TClipBox DrawableBounds(int width, int height) {
  const long double margin = std::max({width, height, 1}) + 1.0L;
  return {-margin, -margin, std::max(width, 0) + margin, std::max(height, 0) + margin};
}

void SvgCanvas::FillRect(int left, int top, int right, int bottom) {
  if (FWidth <= 0 || FHeight <= 0) return;
  // Only the box's part of the fill can be seen.
  const long double l = std::max(left, 0), t = std::max(top, 0);
  const long double r = std::min(right, FWidth), b = std::min(bottom, FHeight);
  if (r <= l || b <= t) return;
  FBody += "<rect";
  AppendAttribute(FBody, "x", l);
  AppendAttribute(FBody, "y", t);
  AppendAttribute(FBody, "width", r - l);
  AppendAttribute(FBody, "height", b - t);
  AppendColor(FBody, "fill", FBrush);
  FBody += "/>\n";
  Written();
}

void SvgCanvas::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
}

void SvgCanvas::LineTo(int x, int y) {
  const int64_t x0 = FPenX, y0 = FPenY;
  FPenX = x;
  FPenY = y;
  if (FWidth <= 0 || FHeight <= 0) return;
  const int64_t dx = x - x0, dy = y - y0;
  const int64_t steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  if (steps == 0) return;  // a line to its own start draws nothing
  if (steps == 1) {
    // Only the start pixel is drawn.
    if (x0 < 0 || y0 < 0 || x0 >= FWidth || y0 >= FHeight) return;
    FBody += "<rect";
    AppendAttribute(FBody, "x", x0);
    AppendAttribute(FBody, "y", y0);
    FBody += " width=\"1\" height=\"1\"";
    AppendColor(FBody, "fill", FPen);
    FBody += "/>\n";
    Written();
    return;
  }
  // From the centre of the first pixel to the centre of the last one, one step short of the
  // end point; the square caps add the half pixel at each end.
  long double ax = x0 + 0.5L, ay = y0 + 0.5L;
  long double bx = x - static_cast<long double>(dx) / steps + 0.5L;
  long double by = y - static_cast<long double>(dy) / steps + 0.5L;
  if (!ClipSegment(ax, ay, bx, by, DrawableBounds(FWidth, FHeight))) return;
  FBody += "<line";
  AppendAttribute(FBody, "x1", ax);
  AppendAttribute(FBody, "y1", ay);
  AppendAttribute(FBody, "x2", bx);
  AppendAttribute(FBody, "y2", by);
  AppendColor(FBody, "stroke", FPen);
  FBody += "/>\n";
  Written();
}

void SvgCanvas::TextOut(int x, int y, std::string_view text) {
  if (FWidth <= 0 || FHeight <= 0 || text.empty()) return;
  const TClipBox bounds = DrawableBounds(FWidth, FHeight);
  if (x < bounds.Left || x > bounds.Right || y < bounds.Top || y > bounds.Bottom) return;
  const long double em = SanePoints(FFontSize) * 4.0L / 3.0L;  // points at 96 dots per inch
  std::string content;
  const size_t characters = AppendEscaped(content, text);
  // Keep the background inside the drawable area: a long text cannot run to absurd figures.
  const long double width =
      std::min(std::ceil(static_cast<long double>(characters) * kCharAdvanceEm * em), bounds.Right - x);
  FBody += "<rect";
  AppendAttribute(FBody, "x", x);
  AppendAttribute(FBody, "y", y);
  AppendAttribute(FBody, "width", width);
  AppendAttribute(FBody, "height", std::min<long double>(TextHeight(text), bounds.Bottom - y));
  AppendColor(FBody, "fill", FBrush);
  FBody += "/>\n<text";
  AppendAttribute(FBody, "x", x);
  AppendAttribute(FBody, "y", y + em);  // the baseline: Tahoma's ascent is one em
  AppendAttribute(FBody, "font-size", em);
  AppendColor(FBody, "fill", FFontColor);
  FBody += " xml:space=\"preserve\">";
  FBody += content;
  FBody += "</text>\n";
  Written();
}

std::string SvgCanvas::Head() const {
  const int w = std::max(FWidth, 0), h = std::max(FHeight, 0);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  out += " version=\"1.1\"";
  AppendAttribute(out, "width", w);
  AppendAttribute(out, "height", h);
  out += " viewBox=\"0 0 ";
  AppendNumber(out, w);
  out += ' ';
  AppendNumber(out, h);
  out +=
      "\">\n<g shape-rendering=\"crispEdges\" stroke=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" font-family=\"";
  out += kFontFamily;
  out += "\">\n";
  return out;
}

namespace {

constexpr std::string_view kTail = "</g>\n</svg>\n";
constexpr size_t kPiece = 1 << 16;  // what a streamed document holds before it is written

}  // namespace

std::string SvgCanvas::Document() const { return Head() + FBody + std::string(kTail); }

SvgCanvas::~SvgCanvas() {
  if (FFile) std::fclose(FFile);
}

std::optional<TIoError> SvgCanvas::StartFile(const std::string& path) {
  errno = 0;
  FFile = std::fopen(path.c_str(), "wb");
  if (!FFile) return TIoError::FromErrno(TIoAction::Write, path, errno);
  FFilePath = path;
  FFileError = 0;
  FBody.insert(0, Head());  // what was drawn before comes after the start
  WritePiece();
  return std::nullopt;
}

void SvgCanvas::Written() {
  if (FFile && FBody.size() >= kPiece) WritePiece();
}

void SvgCanvas::WritePiece() {
  if (!FFile) return;
  errno = 0;
  if (!FBody.empty() && std::fwrite(FBody.data(), 1, FBody.size(), FFile) != FBody.size() && FFileError == 0) {
    FFileError = errno ? errno : EIO;
  }
  FBody.clear();
}

std::optional<TIoError> SvgCanvas::FinishFile() {
  if (!FFile) return std::nullopt;
  FBody += kTail;
  WritePiece();
  errno = 0;
  if (std::fflush(FFile) != 0 && FFileError == 0) FFileError = errno ? errno : EIO;
  errno = 0;
  if (std::fclose(FFile) != 0 && FFileError == 0) FFileError = errno ? errno : EIO;
  FFile = nullptr;
  if (FFileError != 0) return TIoError::FromErrno(TIoAction::Write, FFilePath, FFileError);
  return std::nullopt;
}

std::optional<TIoError> SvgCanvas::WriteFile(const std::string& path) const { return WriteTextFile(path, Document()); }
