// Each plot written by the SVG canvas is a well-formed document (read back with expat) whose
// figures are all finite and within the picture and a margin, for the demo's plots and for
// hostile inputs (texts with markup characters and broken UTF-8, values at the double range's
// ends).

#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "plot_cases.h"
#include "svg_canvas.h"

namespace {

struct TDocument {
  bool WellFormed = false;
  std::string Error;
  int Elements = 0, Texts = 0;
  std::string Root;
  std::string BadFigure;  // the first coordinate that is not finite or lies far outside
};

// Parses with expat, which refuses anything that is not well-formed XML, and checks every
// coordinate attribute against the box and a margin of its own size.
TDocument Parse(const std::string& document, int width, int height) {
  struct TState {
    TDocument Result;
    int Width, Height;
  } state{{}, width, height};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* s = static_cast<TState*>(data);
        if (s->Result.Elements++ == 0) s->Result.Root = name;
        if (std::string(name) == "text") ++s->Result.Texts;
        for (size_t i = 0; attributes[i] != nullptr; i += 2) {
          const std::string key = attributes[i];
          if (key != "x" && key != "y" && key != "x1" && key != "y1" && key != "x2" && key != "y2" && key != "width" &&
              key != "height") {
            continue;
          }
          const double v = std::strtod(attributes[i + 1], nullptr);
          const double limit = 3.0 * std::max({s->Width, s->Height, 1}) + 2;
          if ((!std::isfinite(v) || std::fabs(v) > limit) && s->Result.BadFigure.empty()) {
            s->Result.BadFigure = std::string(name) + " " + key + "=" + attributes[i + 1];
          }
        }
      },
      [](void*, const XML_Char*) {});
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  if (!ok) {
    state.Result.Error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                         std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  state.Result.WellFormed = ok;
  return state.Result;
}

void CheckDocuments(const std::vector<plot_cases::TPlotCase>& cases) {
  for (const plot_cases::TPlotCase& plot : cases) {
    for (const auto& [w, h] : {std::pair{900, 520}, std::pair{160, 90}}) {
      SCOPED_TRACE(plot.Name + " at " + std::to_string(w) + " x " + std::to_string(h));
      SvgCanvas canvas(w, h, clWhite);
      plot.Paint(canvas);
      const TDocument document = Parse(canvas.Document(), w, h);
      EXPECT_TRUE(document.WellFormed) << document.Error;
      EXPECT_EQ(document.Root, "svg");
      EXPECT_GE(document.Elements, 3);  // the root, its group and the background at least
      if (w > 500) {
        EXPECT_GT(document.Texts, 0);
      }
      EXPECT_EQ(document.BadFigure, "");
    }
  }
}

TEST(PlotSvg, EachDemoPlotIsAWellFormedDocument) { CheckDocuments(plot_cases::DemoPlots()); }

TEST(PlotSvg, HostileInputsStayWellFormed) { CheckDocuments(plot_cases::HostilePlots()); }

}  // namespace
