// Each plot written by the SVG canvas is a well-formed document (read back with expat) whose
// figures are all finite and within the picture and a margin, for the demo's plots and for
// hostile inputs (texts with markup characters and broken UTF-8, values at the double range's
// ends).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "plot_cases.h"
#include "svg_canvas.h"
#include "svg_document.h"

namespace {

// The first coordinate that is not finite or lies outside the box and a margin of its own size,
// as "ELEMENT NAME=VALUE"; empty when there is none.
std::string BadFigure(const TSvgDocument& document, int width, int height) {
  const double limit = 3.0 * std::max({width, height, 1}) + 2;
  for (const TSvgElement& e : document.Elements) {
    for (const char* key : {"x", "y", "x1", "y1", "x2", "y2", "width", "height"}) {
      if (!e.Attributes.contains(key)) continue;
      const double v = e.Number(key);
      if (!std::isfinite(v) || std::fabs(v) > limit) return e.Name + " " + key + "=" + e.Attr(key);
    }
  }
  return "";
}

void CheckDocuments(const std::vector<plot_cases::TPlotCase>& cases) {
  for (const plot_cases::TPlotCase& plot : cases) {
    for (const auto& [w, h] : {std::pair{900, 520}, std::pair{160, 90}}) {
      SCOPED_TRACE(plot.Name + " at " + std::to_string(w) + " x " + std::to_string(h));
      SvgCanvas canvas(w, h, clWhite);
      plot.Paint(canvas);
      const TSvgDocument document = ParseSvg(canvas.Document());
      EXPECT_TRUE(document.WellFormed) << document.Error;
      EXPECT_EQ(document.Root().Name, "svg");
      EXPECT_GE(document.Elements.size(), 3u);  // the root, its group and the background at least
      if (w > 500) {
        EXPECT_GT(document.Named("text").size(), 0u);
      }
      EXPECT_EQ(BadFigure(document, w, h), "");
    }
  }
}

TEST(PlotSvg, EachDemoPlotIsAWellFormedDocument) { CheckDocuments(plot_cases::DemoPlots()); }

TEST(PlotSvg, HostileInputsStayWellFormed) { CheckDocuments(plot_cases::HostilePlots()); }

}  // namespace
