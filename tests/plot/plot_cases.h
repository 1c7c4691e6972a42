/*
 * Supplies two lists of named paint functions, so that one test loop can draw every kind of plot
 * without knowing its type. Each function builds its plot when it is called, and one case can
 * therefore be painted on many canvases without carrying state from one to the next. The hostile
 * cases aim at arithmetic and indexing: ranges that overflow, values without a logarithm, lists of
 * unequal length and indices past the end.
 */
#pragma once
// Plots to draw in tests that hold for every plot: the demo's pictures, and hostile inputs at
// the edges of what doubles hold, with texts far too long for any picture.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "canvas.h"
#include "plot_demo_data.h"

namespace plot_cases {

struct TPlotCase {
  std::string Name;
  std::function<void(Canvas&)> Paint;
};

inline std::vector<TPlotCase> DemoPlots() {
  using namespace plot_demo;
  return {
      {"line", [](Canvas& c) { PaintLinePlot(c, VaneTimeConstantLine()); }},
      {"line with band", [](Canvas& c) { PaintLinePlot(c, SeaStateBand()); }},
      {"line on log x", [](Canvas& c) { PaintLinePlot(c, LogAxisLine()); }},
      {"line on categories", [](Canvas& c) { PaintLinePlot(c, VaneTypeLine()); }},
      {"heat map", [](Canvas& c) { PaintHeatMap(c, TurnChangeHeatMap()); }},
      {"heat map 50 x 50", [](Canvas& c) { PaintHeatMap(c, TurnChangeHeatMap(50, 50)); }},
      {"tornado", [](Canvas& c) { PaintTornado(c, SixParameterTornado()); }},
      {"overlay", [](Canvas& c) { PaintOverlay(c, SixRunOverlay(false)); }},
      {"overlay of differences", [](Canvas& c) { PaintOverlay(c, SixRunOverlay(true, 14)); }},
      {"side by side", [](Canvas& c) { PaintLinePlots(c, "three axes", ThreeAxisPanels()); }},
      {"scatter with a trend", [](Canvas& c) { PaintScatterPlot(c, HypercubeScatter()); }},
      {"scatter of sea states", [](Canvas& c) { PaintScatterPlot(c, VaneSeedSpread()); }},
      {"scatter of a front", [](Canvas& c) { PaintScatterPlot(c, TwoObjectiveFront()); }},
      {"scatter of two lines", [](Canvas& c) { PaintScatterPlot(c, TwoVaneLines()); }},
      {"scatter side by side",
       [](Canvas& c) {
         const std::vector<TScatterPlot> plots{HypercubeScatter(), HypercubeScatter(30)};
         PaintScatterPlots(c, "two axes", plots);
       }},
  };
}

inline constexpr double kInf = std::numeric_limits<double>::infinity();
// The span from -kHuge to kHuge overflows to infinity, so a scale computed as max - min breaks
// down. At the other end, 1 / kTiny overflows too and kTiny / 2 rounds to zero.
inline constexpr double kHuge = std::numeric_limits<double>::max();
inline constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// Inputs at the edges of what doubles hold, with texts far too long for any picture.
inline std::vector<TPlotCase> HostilePlots() {
  // Even a picture 2000 pixels wide would leave only 5 pixels for each of these wide letters, so
  // the text has to be shortened or dropped to stay inside.
  const std::string long_text(400, 'W');
  // Mixes characters that XML must escape with broken UTF-8: \xFF never occurs in it, and \xC2
  // before a space is a lead byte without its continuation. Valid multi-byte characters follow, so
  // reading has to recover after the bad bytes.
  const std::string markup = "<&\"'>\xFF\xC2 \xE2\x88\x92 \xC2\xB0";
  std::vector<TPlotCase> cases;
  // The texts are captured by copy because the function runs after HostilePlots has returned and
  // its locals are gone.
  cases.push_back({"line over the whole double range", [=](Canvas& c) {
                     TLinePlot plot;
                     plot.Title = long_text;
                     plot.XTitle = long_text;
                     plot.YTitle = long_text;
                     plot.LineName = long_text;
                     for (double x : {-kHuge, -1.0, kTiny, 0.0, 1.0, kHuge}) plot.Points.push_back({x, markup, -x});
                     plot.Points.push_back({kInf, "inf", 1.0});
                     plot.Points.push_back({1.0, "nan", std::nan("")});
                     // These indices follow the order of the list above: point 2 is the one at
                     // kTiny, and point 3, at x = 0, gets a band over the whole double range.
                     plot.Points[2].State = TRunState::Fault;
                     plot.Points[3].Low = -kHuge;
                     plot.Points[3].High = kHuge;
                     PaintLinePlot(c, plot);
                   }});
  cases.push_back({"log line from denormal to huge", [=](Canvas& c) {
                     TLinePlot plot;
                     plot.XScale = TAxisScale::Log;
                     // The axis covers about 632 decades, from 1e-324 to 1e308, and the ratio of
                     // its ends overflows. The logarithms themselves stay small, from about -744
                     // to 710.
                     for (double x : {kTiny, 1e-300, 1.0, 1e300, kHuge}) plot.Points.push_back({x, "", std::log(x)});
                     PaintLinePlot(c, plot);
                   }});
  cases.push_back({"line with one value", [](Canvas& c) {
                     TLinePlot plot;
                     // A single point makes minimum and maximum equal on both axes, so dividing by
                     // the range would divide by zero.
                     plot.Points.push_back({5, "5", 1e-300});
                     PaintLinePlot(c, plot);
                   }});
  cases.push_back({"thousand categories", [=](Canvas& c) {
                     TLinePlot plot;
                     plot.XScale = TAxisScale::Category;
                     // Every x is 0, so only the order of the points can tell the categories
                     // apart. Labels grow from one digit to seven (999 * 7919 = 7911081), and a
                     // picture 2000 pixels wide has at most 2 pixels per category.
                     for (int i = 0; i < 1000; ++i) plot.Points.push_back({0, std::to_string(i * 7919), std::sin(i)});
                     PaintLinePlot(c, plot);
                   }});
  cases.push_back({"heat map of extremes", [=](Canvas& c) {
                     THeatMap map;
                     map.Title = long_text;
                     map.ValueTitle = long_text;
                     map.X.Title = map.Y.Title = markup;
                     map.X.Scale = TAxisScale::Log;
                     map.X.Values = {kTiny, 1.0, kHuge};
                     map.X.Labels = {long_text, markup, "x"};
                     map.Y.Scale = TAxisScale::Linear;
                     map.Y.Values = {-kHuge, kHuge};
                     map.Y.Labels = {long_text, ""};
                     // The third cell is infinite although its state is Ok, so the state alone
                     // does not tell whether a value can be drawn. Three x values by two y values
                     // would need six cells.
                     map.Cells = {{-kHuge, TRunState::Ok},
                                  {kHuge, TRunState::Ok},
                                  {kInf, TRunState::Ok},
                                  {1, TRunState::Fault}};  // short: the rest have no value
                     PaintHeatMap(c, map);
                   }});
  cases.push_back({"heat map of 200 x 3", [](Canvas& c) {
                     THeatMap map = plot_demo::TurnChangeHeatMap(200, 3);
                     PaintHeatMap(c, map);
                   }});
  cases.push_back({"tornado of extremes", [=](Canvas& c) {
                     TTornadoPlot plot;
                     plot.Title = long_text;
                     plot.Percent = kHuge;
                     plot.Base = 0;
                     plot.Bars = {{long_text, long_text, markup, -kHuge, kHuge, TRunState::Diverged, TRunState::Fault},
                                  {"x", "", "", kInf, -kInf},
                                  {"y", "1", "2", 0, kTiny}};
                     PaintTornado(c, plot);
                   }});
  cases.push_back({"tornado of 40 bars", [](Canvas& c) {
                     TTornadoPlot plot;
                     plot.Base = 1;
                     // Bar 0 has no length at all and the spread grows with i, up to 0.61 to 1.78
                     // for bar 39.
                     for (int i = 0; i < 40; ++i)
                       plot.Bars.push_back({"EdField" + std::to_string(i), "1", "2", 1 - i * 0.01, 1 + i * 0.02});
                     PaintTornado(c, plot);
                   }});
  cases.push_back({"overlay of extremes", [=](Canvas& c) {
                     TOverlayPlot plot;
                     // The baseline is the run with samples at 0, kTiny and 3. At time 0 the first
                     // run's difference is -kHuge - kHuge, which overflows, and so does the
                     // baseline's slope between 0 and kTiny.
                     plot.Baseline = 1;
                     plot.Difference = true;
                     plot.Runs.resize(3);
                     plot.Runs[0] = {long_text, {0, 1, 2, 3}, {-kHuge, kHuge, kInf, 0}};
                     plot.Runs[1] = {markup, {0, kTiny, 3}, {kHuge, -kHuge, 1}};
                     // Times run downwards here, and an index valid for the times can lie past the
                     // end of the values.
                     plot.Runs[2] = {"backwards", {3, 2, 1, 0}, {1, 2}};  // more times than values
                     PaintOverlay(c, plot);
                   }});
  cases.push_back(
      {"scatter of extremes", [=](Canvas& c) {
         TScatterPlot plot;
         plot.Title = long_text;
         plot.X.Title = plot.Y.Title = long_text;
         plot.Groups = {long_text, markup};
         plot.Trend = true;
         plot.TrendName = long_text;
         // Each x adds two points, a plain one at an even index and a fault without a y at the odd
         // index after it, 14 in all. The squares a trend needs overflow for kHuge.
         for (double x : {-kHuge, -1.0, kTiny, 0.0, 1.0, kHuge, kInf}) {
           plot.Points.push_back({x, -x, 1, static_cast<uint16_t>(x > 0)});
           plot.Points.push_back({x, std::nan(""), 2, 0, TRunState::Fault});
         }
         plot.Labels = {{0, long_text}, {5, markup}, {99, "beyond"}};
         // Of these indices only 0 has finite coordinates: 5, 3 and 1 are points whose y is NaN,
         // and 99 is past the 14 points, so no two neighbours can be joined.
         plot.Paths.push_back({{0, 5, 3, 99, 1}, 1, long_text});
         plot.Bands.push_back({{-kHuge, 0, kHuge}, {-kHuge, kNoValue, 0}, {kHuge, 1, kInf}, {0}, 0, "b", "m"});
         PaintScatterPlot(c, plot);
       }});
  cases.push_back({"scatter on a log y from denormal to huge", [=](Canvas& c) {
                     TScatterPlot plot;
                     plot.X.Scale = TAxisScale::Category;
                     plot.X.Categories = {long_text, "", markup};
                     plot.Y.Scale = TAxisScale::Log;
                     for (double y : {kTiny, 1e-300, 1.0, 1e300, kHuge, -1.0}) plot.Points.push_back({1, y});
                     plot.Points.push_back({7, 1});  // no slot
                     plot.Labels = {{0, long_text}, {3, long_text}};
                     // Four positions meet three categories, so at least one has no slot. The -1
                     // has no place on a log axis, and the fourth list is shorter than the other
                     // three.
                     plot.Bands.push_back({{0, 1, 2, 3}, {kTiny, -1, 1, 1}, {kHuge, 1, kInf, 2}, {1, 1}, 1, "", ""});
                     PaintScatterPlot(c, plot);
                   }});
  return cases;
}

}  // namespace plot_cases
