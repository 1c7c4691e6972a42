#pragma once
// What every plot shares around its data: the layout of a picture from top to bottom (title,
// the line of axis titles, the plot area, tick labels, the x axis title, the legend), the grid,
// the frame, the ticks with their labels, and the picture an empty input gets.
//
// Vertical positions come first and depend only on text heights; the tick labels of the y axis
// then fix the left margin, and with it the width along which the x ticks are chosen.

#include <cstdint>
#include <span>
#include <string_view>

#include "canvas.h"
#include "label_fit.h"
#include "legend.h"
#include "plot_box.h"
#include "scale.h"
#include "ticks.h"

inline constexpr int kTickLength = 4;
inline constexpr int kPad = 6;  // around the picture and between its parts
// Ticks come no closer than these on a linear axis, so that a plot is not crowded by them.
inline constexpr int kMinXTickSpacing = 70;
inline constexpr int kMinYTickSpacing = 32;

struct TPageLayout {
  TBox Whole;
  int TitleHeight = 0;  // at kTitlePoints
  int LabelHeight = 0;  // at kLabelPoints
  int TitleTop = 0;
  int AxisTitleTop = 0;  // the line above the plot: the y axis title (and a colour bar's title)
  TBox Plot;             // the data's area, its frame on its border pixels
  int XLabelTop = 0;     // the tick labels under the plot
  int XTitleTop = 0;
  TBox Legend;

  // The room of the y tick labels beside the plot: from the axis titles' line down to the x labels.
  TLabelRoom YLabelRoom() const;
  // The room of the x tick labels: the whole width.
  TLabelRoom XLabelRoom() const;
  // Whether the plot area is large enough to draw in: a picture too small for it gets only
  // its background and title.
  bool Usable() const;
};

// The rows of a picture in `whole`, with the plot spanning left..right for now (the caller sets
// them once the y labels are known). The legend gets the height it needs across the width.
// Measures text heights on the canvas (which sets its font size).
TPageLayout LayoutPage(Canvas& canvas, const TBox& whole, std::string_view title, const TLegend& legend);

// Fills the picture with the background and draws the title centred on its line.
void DrawPageBackground(Canvas& canvas, const TPageLayout& page, std::string_view title);
// An axis title on its line, starting at `left` and cut at `right`.
void DrawAxisTitle(Canvas& canvas, int left, int top, int right, std::string_view text);
// The x axis title centred under the plot (moved in to fit the picture).
void DrawXTitle(Canvas& canvas, const TPageLayout& page, std::string_view text);

// Grid lines at the ticks, across the plot: drawn before the data.
void DrawXGrid(Canvas& canvas, const TAxisMap& map, const TTickSet& ticks, const TBox& plot);
void DrawYGrid(Canvas& canvas, const TAxisMap& map, const TTickSet& ticks, const TBox& plot);
// The frame on the plot's border pixels: drawn after the data.
void DrawFrame(Canvas& canvas, const TBox& plot);
// Tick marks outside the frame and their labels: under the plot, or right-aligned to the left
// of it, placed as TLabelRoom places them.
void DrawXTicks(Canvas& canvas, const TPageLayout& page, const TAxisMap& map, const TTickSet& ticks);
void DrawYTicks(Canvas& canvas, const TPageLayout& page, const TAxisMap& map, const TTickSet& ticks);
// Labels of items along the x axis centred at `centres`, every `stride`-th from the first, each
// with a tick mark; stride 0 draws none.
void DrawCategoryXLabels(Canvas& canvas, const TPageLayout& page, std::span<const long double> centres,
                         std::span<const std::string_view> texts, int stride);
// The same beside the y axis, cut to the left margin: right-aligned to the tick marks (numbers),
// or left-aligned at the margin's start (names).
enum class TAlign : uint8_t { Left, Right };
void DrawCategoryYLabels(Canvas& canvas, const TPageLayout& page, std::span<const long double> centres,
                         std::span<const std::string_view> texts, int stride, TAlign align = TAlign::Right);
// The widest label of the ticks.
int MaxLabelWidth(const TTickSet& ticks);

// A text centred in a box (cut to its width), e.g. "no data" in the plot area.
void DrawCentredText(Canvas& canvas, const TBox& box, int text_height, std::string_view text);
// The picture for an input with nothing to draw: the title, the frame and "no data", with the
// reason (when given) under it in lines that fit the frame.
void DrawNoData(Canvas& canvas, const TBox& whole, std::string_view title, std::string_view why = {});
// Lines of text centred one under the other in a box, each wrapped to its width, the whole
// block centred in its height (lines that do not fit are left out, from the last).
void DrawCentredLines(Canvas& canvas, const TBox& box, int text_height, std::span<const std::string_view> texts);

// The whole canvas as a box.
TBox CanvasBox(const Canvas& canvas);

// Panel `index` of `count` side by side in `area`: as many columns as give each panel at least
// kMinPanelWidth pixels (one at least, no more than there are panels), left to right, then down;
// more columns, narrower, when the rows would be lower than kMinPanelHeight (as many as keep
// the panels nearest kMinPanelWidth by kMinPanelHeight).
inline constexpr int kMinPanelWidth = 300;
inline constexpr int kMinPanelHeight = 150;
TBox PanelBox(const TBox& area, int index, int count);
