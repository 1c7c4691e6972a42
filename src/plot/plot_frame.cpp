/*
 * Lays out a plot's page and draws what surrounds the data: background, titles, grid, frame, ticks
 * and labels, or a page that says there is no data. LayoutPage stacks the lines of text from the
 * top and the bottom and leaves the plot what is between; a painter may then move the plot's left
 * and right edges once it knows its y labels. The drawing routines read positions from that
 * layout, so they must get it after those changes. Text is measured and drawn at the same point
 * sizes, which keeps labels within the room reserved for them.
 */
#include "plot_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "palette.h"
#include "plot_text.h"

namespace {

constexpr int kLineGap = 4;  // between two lines of text

// Measures a capital and a letter with a descender, so the height covers both; at least 1. Leaves
// the canvas at this font size.
int TextHeightAt(Canvas& canvas, int points) {
  canvas.SetFontSize(points);
  return std::max(canvas.TextHeight("Ag"), 1);
}

// Called before text is drawn, because measuring changes the font size and filling changes the
// brush.
void SetTextStyle(Canvas& canvas, int points) {
  canvas.SetFontSize(points);
  canvas.SetFontColor(kPlotText);
  canvas.SetBrushColor(kPlotBackground);
}

}  // namespace

// A negative size becomes 0, giving an empty box.
TBox CanvasBox(const Canvas& canvas) { return {0, 0, std::max(canvas.Width(), 0), std::max(canvas.Height(), 0)}; }

// `index` counts from 0, along a row first and then down, and must be below `count`. Starts with
// as many columns as have the minimum width, at least one and at most one per panel.
TBox PanelBox(const TBox& area, int index, int count) {
  const int panels = std::max(count, 1);
  int columns = std::clamp(area.Width() / kMinPanelWidth, 1, panels);
  // Rows too low to draw in (four panels one above the other in a window's plot) give way to
  // narrower columns: as many as leave the panels nearest the size they like, in the worse of
  // their width and height.
  const auto rows_of = [panels](int c) { return (panels + c - 1) / c; };
  if (area.Height() / rows_of(columns) < kMinPanelHeight) {
    // The smaller of width and height, each as a share of its minimum, so the tighter side
    // decides. The loop takes more columns only for a strictly better fit; a tie keeps the fewer,
    // wider ones.
    const auto fit = [&](int c) {
      return std::min(static_cast<double>(area.Width()) / c / kMinPanelWidth,
                      static_cast<double>(area.Height()) / rows_of(c) / kMinPanelHeight);
    };
    for (int c = columns + 1; c <= panels; ++c) {
      if (fit(c) > fit(columns)) columns = c;
    }
  }
  // Rounded up: 5 panels in 2 columns need 3 rows.
  const int rows = rows_of(columns);
  const int row = index / columns, column = index % columns;
  // Multiplies before dividing, so neighbours share an edge and the rounding leaves no gap: 100
  // pixels in 3 columns split at 33 and 66, and the last column ends at 100.
  return {area.Left + area.Width() * column / columns, area.Top + area.Height() * row / rows,
          area.Left + area.Width() * (column + 1) / columns, area.Top + area.Height() * (row + 1) / rows};
}

// Y labels may reach above and below the plot itself, from under the axis title's line down to the
// top of the x labels.
TLabelRoom TPageLayout::YLabelRoom() const {
  TLabelRoom room;
  room.Horizontal = false;
  room.TextHeight = LabelHeight;
  room.Min = AxisTitleTop + LabelHeight;
  room.Max = XLabelTop;
  room.Gap = 2;
  return room;
}

// Spans the whole page rather than the plot, so a label at the plot's edge can stick out beyond
// it. The gap between labels is two spaces wide.
TLabelRoom TPageLayout::XLabelRoom() const {
  TLabelRoom room;
  room.TextHeight = LabelHeight;
  room.Min = Whole.Left + 2;
  room.Max = Whole.Right - 2;
  room.Gap = TextWidth("  ", kLabelPoints);
  return room;
}

// With labels 12 pixels high the plot must be at least 24 high and 48 wide. Ask again after
// changing the plot's edges.
bool TPageLayout::Usable() const {
  return Plot.Height() >= 2 * LabelHeight && Plot.Width() >= 4 * LabelHeight && Legend.Top >= Plot.Bottom;
}

// With a 16-pixel title, 12-pixel labels and the page's top at 0, the title is at 4, the axis
// title at 24 and the plot starts at 44; without a title the axis title moves up to 4.
TPageLayout LayoutPage(Canvas& canvas, const TBox& whole, std::string_view title, const TLegend& legend) {
  TPageLayout page;
  page.Whole = whole;
  page.TitleHeight = TextHeightAt(canvas, kTitlePoints);
  page.LabelHeight = TextHeightAt(canvas, kLabelPoints);
  const int h = page.LabelHeight;

  page.TitleTop = whole.Top + kLineGap;
  page.AxisTitleTop = page.TitleTop + (title.empty() ? 0 : page.TitleHeight + kLineGap);
  // Room above the plot for half of the top y label below the axis titles' line.
  page.Plot.Top = page.AxisTitleTop + h + h / 2 + 2;

  const int legend_height = legend.Height(whole.Width() - 2 * kPad, h);
  page.Legend =
      TBox{whole.Left + kPad, whole.Bottom - kLineGap - legend_height, whole.Right - kPad, whole.Bottom - kLineGap};
  // Built upwards from the legend. An empty legend takes no height and no gap: on a page ending at
  // 300 with 12-pixel labels, the x title is then at 284 and the tick labels at 268.
  page.XTitleTop = page.Legend.Top - (legend_height > 0 ? 2 * kLineGap : 0) - h;
  page.XLabelTop = page.XTitleTop - kLineGap - h;
  // On a page too low for all this the plot gets height 0 instead of a negative one, and Usable
  // turns it down.
  page.Plot.Bottom = std::max(page.XLabelTop - kTickLength - 2, page.Plot.Top);
  // Provisional sides: the width of the y labels is not known until their ticks are chosen, and
  // those depend on the plot's height set here.
  page.Plot.Left = whole.Left + kPad;
  page.Plot.Right = std::max(whole.Right - kPad, page.Plot.Left);
  return page;
}

void DrawPageBackground(Canvas& canvas, const TPageLayout& page, std::string_view title) {
  canvas.SetBrushColor(kPlotBackground);
  canvas.FillRect(page.Whole.Left, page.Whole.Top, page.Whole.Right, page.Whole.Bottom);
  // The background is filled even on a page too small for a plot; the title is left out if its
  // line would cross the bottom edge.
  if (title.empty() || page.TitleTop + page.TitleHeight > page.Whole.Bottom) return;
  SetTextStyle(canvas, kTitlePoints);
  const TFittedText text(title, kTitlePoints, page.Whole.Width() - 2 * kPad);
  if (text.View().empty()) return;
  const int left = page.Whole.Left + (page.Whole.Width() - text.Width()) / 2;
  canvas.TextOut(left, page.TitleTop, text.View());
}

void DrawAxisTitle(Canvas& canvas, int left, int top, int right, std::string_view text) {
  if (text.empty()) return;
  SetTextStyle(canvas, kLabelPoints);
  DrawTextTo(canvas, left, top, text, kLabelPoints, right);
}

void DrawXTitle(Canvas& canvas, const TPageLayout& page, std::string_view text) {
  if (text.empty()) return;
  SetTextStyle(canvas, kLabelPoints);
  const TFittedText fitted(text, kLabelPoints, page.Whole.Width() - 2 * kPad);
  if (fitted.View().empty()) return;
  const int centre = page.Plot.Left + page.Plot.Width() / 2;
  // Centred under the plot, not the page, then pushed back inside the page's padding. Fitting the
  // text to the padded width first keeps the clamp's lower limit from passing its upper one.
  const int left =
      std::clamp(centre - fitted.Width() / 2, page.Whole.Left + kPad, page.Whole.Right - kPad - fitted.Width());
  canvas.TextOut(left, page.XTitleTop, fitted.View());
}

void DrawXGrid(Canvas& canvas, const TAxisMap& map, const TTickSet& ticks, const TBox& plot) {
  canvas.SetPenColor(kGridColour);
  for (int i = 0; i < ticks.Count(); ++i) {
    // Rounding could put a tick at the end of the axis just outside; the clamp keeps its line on
    // the plot's last column.
    const int x = PixelWithin(map.Pixel(ticks[i].Value), plot.Left, plot.Right - 1);
    canvas.MoveTo(x, plot.Top);
    canvas.LineTo(x, plot.Bottom);
  }
}

void DrawYGrid(Canvas& canvas, const TAxisMap& map, const TTickSet& ticks, const TBox& plot) {
  canvas.SetPenColor(kGridColour);
  for (int i = 0; i < ticks.Count(); ++i) {
    const int y = PixelWithin(map.Pixel(ticks[i].Value), plot.Top, plot.Bottom - 1);
    canvas.MoveTo(plot.Left, y);
    canvas.LineTo(plot.Right, y);
  }
}

void DrawFrame(Canvas& canvas, const TBox& plot) {
  if (plot.Empty()) return;
  canvas.SetPenColor(kFrameColour);
  canvas.MoveTo(plot.Left, plot.Top);
  canvas.LineTo(plot.Right - 1, plot.Top);
  // Right and Bottom lie just outside the box, so the frame runs on the last pixels inside.
  canvas.LineTo(plot.Right - 1, plot.Bottom - 1);
  canvas.LineTo(plot.Left, plot.Bottom - 1);
  canvas.LineTo(plot.Left, plot.Top);
}

// Ticks start right below the plot and fill the kTickLength that LayoutPage kept free above the
// labels. Labels are placed in the same XLabelRoom that a painter hands to ChooseTicks; with
// another room the spacing found there would no longer hold.
void DrawXTicks(Canvas& canvas, const TPageLayout& page, const TAxisMap& map, const TTickSet& ticks) {
  const TBox& plot = page.Plot;
  const TLabelRoom room = page.XLabelRoom();
  canvas.SetPenColor(kFrameColour);
  for (int i = 0; i < ticks.Count(); ++i) {
    const int x = PixelWithin(map.Pixel(ticks[i].Value), plot.Left, plot.Right - 1);
    canvas.MoveTo(x, plot.Bottom);
    canvas.LineTo(x, plot.Bottom + kTickLength);
  }
  SetTextStyle(canvas, kLabelPoints);
  for (int i = 0; i < ticks.Count(); ++i) {
    const TNumberText label = ticks.Label(i);
    const int width = room.Size(label.View());
    canvas.TextOut(room.Start(map.Pixel(ticks[i].Value), width), page.XLabelTop, label.View());
  }
}

void DrawYTicks(Canvas& canvas, const TPageLayout& page, const TAxisMap& map, const TTickSet& ticks) {
  const TBox& plot = page.Plot;
  const TLabelRoom room = page.YLabelRoom();
  canvas.SetPenColor(kFrameColour);
  for (int i = 0; i < ticks.Count(); ++i) {
    const int y = PixelWithin(map.Pixel(ticks[i].Value), plot.Top, plot.Bottom - 1);
    canvas.MoveTo(plot.Left - kTickLength, y);
    canvas.LineTo(plot.Left, y);
  }
  SetTextStyle(canvas, kLabelPoints);
  // Labels are right-aligned, ending 2 pixels before the tick marks.
  const int right = plot.Left - kTickLength - 2;
  for (int i = 0; i < ticks.Count(); ++i) {
    const TNumberText label = ticks.Label(i);
    const int left = right - TextWidth(label.View(), kLabelPoints);
    if (left < page.Whole.Left) continue;  // the left margin is made for the labels; this is a guard
    canvas.TextOut(left, room.Start(map.Pixel(ticks[i].Value), room.TextHeight), label.View());
  }
}

// Marks and labels each stride-th category from the first: 8 categories at stride 3 give 0, 3 and
// 6. A stride of 0 or less draws nothing, as the loops would not advance. A category with an empty
// text still gets its tick.
void DrawCategoryXLabels(Canvas& canvas, const TPageLayout& page, std::span<const long double> centres,
                         std::span<const std::string_view> texts, int stride) {
  if (stride <= 0) return;
  const TBox& plot = page.Plot;
  const TLabelRoom room = page.XLabelRoom();
  const size_t n = std::min(centres.size(), texts.size());
  canvas.SetPenColor(kFrameColour);
  for (size_t i = 0; i < n; i += static_cast<size_t>(stride)) {
    const int x = PixelWithin(centres[i], plot.Left, plot.Right - 1);
    canvas.MoveTo(x, plot.Bottom);
    canvas.LineTo(x, plot.Bottom + kTickLength);
  }
  SetTextStyle(canvas, kLabelPoints);
  for (size_t i = 0; i < n; i += static_cast<size_t>(stride)) {
    if (texts[i].empty()) continue;
    canvas.TextOut(room.Start(centres[i], room.Size(texts[i])), page.XLabelTop, texts[i]);
  }
}

void DrawCategoryYLabels(Canvas& canvas, const TPageLayout& page, std::span<const long double> centres,
                         std::span<const std::string_view> texts, int stride, TAlign align) {
  if (stride <= 0) return;
  const TBox& plot = page.Plot;
  const TLabelRoom room = page.YLabelRoom();
  const size_t n = std::min(centres.size(), texts.size());
  canvas.SetPenColor(kFrameColour);
  for (size_t i = 0; i < n; i += static_cast<size_t>(stride)) {
    const int y = PixelWithin(centres[i], plot.Top, plot.Bottom - 1);
    canvas.MoveTo(plot.Left - kTickLength, y);
    canvas.LineTo(plot.Left, y);
  }
  SetTextStyle(canvas, kLabelPoints);
  const int right = plot.Left - kTickLength - 2;
  const int left = page.Whole.Left + kPad;
  for (size_t i = 0; i < n; i += static_cast<size_t>(stride)) {
    // Fitted to the margin between the page's padding and the ticks, so a long text is not drawn
    // into the plot; a text of which nothing fits leaves just its tick.
    const TFittedText text(texts[i], kLabelPoints, right - left);
    if (text.View().empty()) continue;
    const int x = align == TAlign::Right ? right - text.Width() : left;
    canvas.TextOut(x, room.Start(centres[i], room.TextHeight), text.View());
  }
}

// 0 when there are no ticks. Measures at the size DrawYTicks draws with, as the left margin is
// made from this.
int MaxLabelWidth(const TTickSet& ticks) {
  int widest = 0;
  for (int i = 0; i < ticks.Count(); ++i) widest = std::max(widest, TextWidth(ticks.Label(i).View(), kLabelPoints));
  return widest;
}

void DrawCentredText(Canvas& canvas, const TBox& box, int text_height, std::string_view text) {
  SetTextStyle(canvas, kLabelPoints);
  // Keeps 2 pixels free on either side; a box lower than the text stays blank.
  const TFittedText fitted(text, kLabelPoints, box.Width() - 4);
  if (fitted.View().empty() || box.Height() < text_height) return;
  canvas.TextOut(box.Left + (box.Width() - fitted.Width()) / 2, box.Top + (box.Height() - text_height) / 2,
                 fitted.View());
}

void DrawCentredLines(Canvas& canvas, const TBox& box, int text_height, std::span<const std::string_view> texts) {
  std::vector<std::string_view> lines;
  for (std::string_view text : texts) {
    for (std::string_view line : WrapText(text, kLabelPoints, box.Width() - 4)) lines.push_back(line);
  }
  const int spacing = text_height + 2;
  const int room = std::max(box.Height() / spacing, 0);
  // Lines that do not fit the height are dropped from the end, so the first texts survive.
  if (lines.size() > static_cast<size_t>(room)) lines.resize(static_cast<size_t>(room));
  SetTextStyle(canvas, kLabelPoints);
  // The last line needs no gap below it, hence the + 2: two 12-pixel lines in a box 60 high start
  // at 17 and leave 17 below.
  int top = box.Top + (box.Height() - static_cast<int>(lines.size()) * spacing + 2) / 2;
  for (std::string_view line : lines) {
    // Fitted once more, for a line that wrapping left too wide.
    const TFittedText fitted(line, kLabelPoints, box.Width() - 4);
    if (!fitted.View().empty()) canvas.TextOut(box.Left + (box.Width() - fitted.Width()) / 2, top, fitted.View());
    top += spacing;
  }
}

// Needs no Usable test: on a page too small, the frame skips an empty plot and the text routines
// skip what does not fit.
void DrawNoData(Canvas& canvas, const TBox& whole, std::string_view title, std::string_view why) {
  const TPageLayout page = LayoutPage(canvas, whole, title, TLegend());
  DrawPageBackground(canvas, page, title);
  DrawFrame(canvas, page.Plot);
  if (why.empty()) {
    DrawCentredText(canvas, page.Plot, page.LabelHeight, "no data");
    return;
  }
  const std::string_view lines[] = {"no data", why};
  DrawCentredLines(canvas, page.Plot, page.LabelHeight, lines);
}
