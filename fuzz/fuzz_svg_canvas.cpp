// libFuzzer target: any sequence of drawing calls, with any coordinates, sizes and texts, gives
// a well-formed SVG document whose figures stay within a few box sizes; a paint of an arbitrary
// history ends normally or with a FloatError, never a crash or a hang.

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "float_error.h"
#include "strip_chart.h"
#include "svg_canvas.h"

namespace {

class TReader {
 public:
  TReader(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  bool Empty() const { return FPos >= FSize; }
  uint8_t Byte() { return Empty() ? 0 : FData[FPos++]; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
  Extended Ext80() {
    unsigned char bytes[sizeof(Extended)] = {};
    for (int i = 0; i < 10; ++i) bytes[i] = Byte();
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
  }
  std::string_view Text() {
    const size_t n = std::min<size_t>(Byte(), FSize - std::min(FPos, FSize));
    std::string_view text(reinterpret_cast<const char*>(FData) + FPos, n);
    FPos += n;
    return text;
  }

 private:
  const uint8_t* FData;
  size_t FSize, FPos = 0;
};

struct TCheck {
  double Limit;
};

void CheckAttributes(void* data, const XML_Char*, const XML_Char** attributes) {
  const double limit = static_cast<TCheck*>(data)->Limit;
  for (size_t i = 0; attributes[i] != nullptr; i += 2) {
    const std::string_view name = attributes[i];
    // Font sizes are bounded on their own (1000 points, 1333.3 px); a text may reach that far
    // beyond the box.
    const bool font_size = name == "font-size";
    if (font_size || name == "x" || name == "y" || name == "x1" || name == "y1" || name == "x2" || name == "y2" ||
        name == "width" || name == "height") {
      const double v = std::strtod(attributes[i + 1], nullptr);
      if (!(std::fabs(v) <= (font_size ? 1334 : limit))) {
        std::fprintf(stderr, "%s=\"%s\" beyond %g\n", attributes[i], attributes[i + 1], limit);
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReader in(data, size);
  const int width = static_cast<int>(in.Int() % 3000);
  const int height = static_cast<int>(in.Int() % 3000);
  SvgCanvas canvas(width, height);
  for (int op = 0; op < 2000 && !in.Empty(); ++op) {
    switch (in.Byte() % 8) {
      case 0: {
        const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
        canvas.FillRect(l, t, r, b);
        break;
      }
      case 1: canvas.SetPenColor(TColor{in.Byte(), in.Byte(), in.Byte()}); break;
      case 2: {
        const int x = in.Int(), y = in.Int();
        canvas.MoveTo(x, y);
        break;
      }
      case 3: {
        const int x = in.Int(), y = in.Int();
        canvas.LineTo(x, y);
        break;
      }
      case 4: canvas.SetFontColor(TColor{in.Byte(), in.Byte(), in.Byte()}); break;
      case 5: canvas.SetFontSize(in.Int()); break;
      case 6: {
        const int x = in.Int(), y = in.Int();
        canvas.TextOut(x, y, in.Text());
        break;
      }
      case 7: {
        TDScol samples;
        const int count = in.Byte() % 8;
        for (int k = 0; k < count; ++k) {
          TDS& s = samples.Add();
          s.VaneRot = in.Ext80();
          s.ServoRot = in.Ext80();
          s.RudderRot = in.Ext80();
          s.Course = in.Ext80();
          s.Heel = in.Ext80();
        }
        try {
          PbPaint(canvas, samples);
        } catch (const FloatError&) {
          // A sample beyond the 64-bit range ends the paint, as on screen.
        }
        break;
      }
    }
  }
  const std::string document = canvas.Document();
  TCheck check{4.0 * std::max({width, height, 1}) + 16 + 2 * 1334};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &check);
  XML_SetStartElementHandler(parser, CheckAttributes);
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!ok) std::abort();
  return 0;
}
