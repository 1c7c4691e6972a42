#include "strip_chart.h"

#include <charconv>
#include <string_view>

#include "sample_columns.h"
#include "vanesim_version.h"

const char* const kChartBanner = "vanesim " VANESIM_VERSION " - wind vane self-steering simulator";

namespace {

constexpr std::string_view kDescription =
    "Program for time simulation of wind vane servo pendulum self steering systems";

// H div 2 - q (or H - q) with the low 32 bits kept, as a pixel position does.
int32_t Low32(int64_t base, int64_t q) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(base) - static_cast<uint64_t>(q)));
}

// A position counted in 64 bits, drawn with its low 32 bits.
int32_t Pixel(int64_t position) { return Low32(position, 0); }

// Decimal label without allocation ("-40").
void TextOutNumber(Canvas& canvas, int x, int y, int value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  canvas.TextOut(x, y, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

}  // namespace

int32_t YOfAngle(Extended angle, int height) {
  const Ext s = Ext(height) / 90;
  const int64_t q = Trunc64(s * angle);
  return Low32(height / 2, q);
}

int32_t YOfCourse(Extended course, int height) {
  const Ext s = Ext(height) / 180;
  const int64_t q = Trunc64(s * course);
  return Low32(height, q);
}

int32_t YOnScale(TChartScale scale, Extended value, int height) {
  return scale == TChartScale::Course ? YOfCourse(value, height) : YOfAngle(value, height);
}

void PbPaint(Canvas& canvas, TDScol& samples) {
  DrawChart(canvas, samples);
  // 10. Wrap: a history wider than the box starts again from the left at the next paint.
  WrapHistory(samples, canvas.Width());
}

void DrawChart(Canvas& canvas, const TDScol& samples) {
  const int W = canvas.Width();
  const int H = canvas.Height();

  // 1. Background.
  canvas.FillRect(0, 0, W, H);

  // 2.-3. Angle grid, -90..90 every 10 degrees, labelled at mid-width.
  canvas.SetPenColor(clWhite);
  canvas.SetFontColor(clWhite);
  canvas.SetFontSize(10);
  for (int i = -9; i <= 9; ++i) {
    const int v = 10 * i;
    canvas.MoveTo(0, YOfAngle(v, H));
    canvas.LineTo(W, YOfAngle(v, H));
    TextOutNumber(canvas, W / 2, YOfAngle(v, H), v);
  }

  // 4.-5. Banner and the descriptive line below it.
  canvas.SetFontColor(clCream);
  canvas.SetFontSize(14);
  canvas.TextOut(10, 30, kChartBanner);
  canvas.SetFontSize(8);
  const int h = canvas.TextHeight("C");
  canvas.TextOut(10, 2 * h + 30, kDescription);

  // 6.-7. Time grid: a line every 50 pixels (5 s at one sample per 0.1 s).
  canvas.SetPenColor(clWhite);
  canvas.SetFontColor(clWhite);
  canvas.SetFontSize(10);
  const int n = W / 50;
  for (int k = 0; k <= n; ++k) {
    canvas.MoveTo(50 * k + 1, 0);
    canvas.LineTo(50 * k + 1, H);
    TextOutNumber(canvas, 50 * k + 2, 2, 5 * k);
  }

  // 8. Course labels, 0..180 every 10 degrees, without lines.
  canvas.SetFontColor(clNavy);
  for (int j = 0; j <= 18; ++j) {
    TextOutNumber(canvas, W / 2 - 30, YOfCourse(10 * j, H), 10 * j);
  }

  // 9. Traces, one pixel per sample, in the order of the sample columns; later ones lie on top.
  // Sample k lies at x = k + 1.
  const size_t N = samples.Count();
  for (size_t k = 0; k + 1 < N; ++k) {
    DrawTracePair(canvas, samples.Items(k), samples.Items(k + 1), static_cast<int64_t>(k) + 1, H);
  }
}

void DrawTracePair(Canvas& canvas, const TDS& a, const TDS& b, int64_t x, int height) {
  const int x0 = Pixel(x);
  const int x1 = Pixel(x + 1);
  for (const TSampleColumn& column : kSampleColumns) {
    canvas.SetPenColor(column.Color);
    canvas.MoveTo(x0, YOnScale(column.Scale, a.*column.Member, height));
    canvas.LineTo(x1, YOnScale(column.Scale, b.*column.Member, height));
  }
}

void WrapHistory(TDScol& samples, int width) {
  // Where the traces end: x starts at 1 and moves one pixel per pair of neighbouring samples.
  const uint64_t end = samples.Count() >= 2 ? samples.Count() : 1;
  if (width < 1 || end > static_cast<uint64_t>(width)) samples.Clear();
}
