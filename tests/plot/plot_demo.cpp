// Writes one SVG of each plot from synthetic data, so that the pictures can be looked at (for
// instance after `rsvg-convert -o x.png x.svg`). Not installed. Usage: plot_demo [FOLDER].

#include <cstdio>
#include <filesystem>
#include <string>

#include "plot_demo_data.h"
#include "svg_canvas.h"

namespace {

// Paints one picture and saves it under the folder. The paint callable draws on a fresh white
// canvas, and nothing reaches the disk until WriteFile. A failure goes to stderr and comes back as
// false, so main can carry on with the next picture; a success prints the path to stdout.
template <class Paint>
bool Write(const std::filesystem::path& folder, const char* name, int width, int height, Paint paint) {
  SvgCanvas canvas(width, height, clWhite);
  paint(canvas);
  const std::string path = (folder / name).string();
  if (const std::optional<TIoError> error = canvas.WriteFile(path)) {
    std::fprintf(stderr, "plot_demo: %s\n", error->Message().c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : VANESIM_PLOT_DEMO_FOLDER;
  std::error_code error;
  // The error_code overload does not throw, and a folder that already exists is no error.
  std::filesystem::create_directories(folder, error);
  using namespace plot_demo;
  bool ok = true;
  // &= does not short-circuit as && would: if line.svg fails, ok turns false but the later
  // pictures are still attempted.
  ok &= Write(folder, "line.svg", 900, 520, [](Canvas& c) { PaintLinePlot(c, VaneTimeConstantLine()); });
  ok &= Write(folder, "line_seeds.svg", 900, 520, [](Canvas& c) { PaintLinePlot(c, SeaStateBand()); });
  ok &= Write(folder, "line_log.svg", 900, 520, [](Canvas& c) { PaintLinePlot(c, LogAxisLine()); });
  ok &= Write(folder, "line_category.svg", 500, 360, [](Canvas& c) { PaintLinePlot(c, VaneTypeLine()); });
  ok &= Write(folder, "heat_map.svg", 900, 560, [](Canvas& c) { PaintHeatMap(c, TurnChangeHeatMap()); });
  // 2500 cells instead of the default 8 x 6 = 48, over the same parameter ranges.
  ok &= Write(folder, "heat_map_50x50.svg", 900, 700, [](Canvas& c) { PaintHeatMap(c, TurnChangeHeatMap(50, 50)); });
  ok &= Write(folder, "tornado.svg", 900, 420, [](Canvas& c) { PaintTornado(c, SixParameterTornado()); });
  ok &= Write(folder, "overlay.svg", 1000, 520, [](Canvas& c) { PaintOverlay(c, SixRunOverlay(false)); });
  // The traces hold the same values as in overlay.svg; only the titles and the Difference flag
  // change.
  ok &= Write(folder, "overlay_difference.svg", 1000, 520, [](Canvas& c) { PaintOverlay(c, SixRunOverlay(true)); });
  // The second argument overrides the default of six runs.
  ok &= Write(folder, "overlay_14_runs.svg", 1000, 560, [](Canvas& c) { PaintOverlay(c, SixRunOverlay(false, 14)); });
  ok &= Write(folder, "side_by_side.svg", 1236, 420, [](Canvas& c) {
    const std::vector<TLinePlot> plots = ThreeAxisPanels();
    PaintLinePlots(c, "examples/three_axes.study: rms_error", plots);
  });
  ok &= Write(folder, "bode.svg", 1000, 720, [](Canvas& c) { PaintBodePlot(c, LagAndResonanceBode()); });
  ok &= Write(folder, "scatter_lhs.svg", 900, 520, [](Canvas& c) { PaintScatterPlot(c, HypercubeScatter()); });
  ok &= Write(folder, "scatter_seeds.svg", 600, 420, [](Canvas& c) { PaintScatterPlot(c, VaneSeedSpread()); });
  // Runs 0 to 9 form the front; run 14 shares run 4's x of 0.9 but lies 0.3 higher.
  ok &= Write(folder, "scatter_front.svg", 800, 520, [](Canvas& c) { PaintScatterPlot(c, TwoObjectiveFront()); });
  ok &= Write(folder, "scatter_two_lines.svg", 800, 480, [](Canvas& c) { PaintScatterPlot(c, TwoVaneLines()); });
  // Only the title is set, with no cells, values or labels.
  ok &= Write(folder, "no_data.svg", 600, 360, [](Canvas& c) {
    THeatMap empty;
    empty.Title = "examples/empty.study: rms_error";
    PaintHeatMap(c, empty);
  });
  return ok ? 0 : 1;
}
