/*
 * Lays legend entries out in rows, and measures or draws them. Lay is the one pass behind both
 * Height and Draw: without a canvas it only counts rows, so the height reserved beforehand matches
 * what is drawn later, as long as width and text height are the same. Draw sets the font and brush
 * first, and the swatches put the brush back for the text that follows.
 */
#include "legend.h"

#include <algorithm>

#include "markers.h"
#include "palette.h"
#include "plot_text.h"

namespace {

constexpr int kSymbolWidth = 20;
constexpr int kSymbolGap = 5;  // between the symbol and its text
constexpr int kEntryGap = 16;  // between one entry's text and the next symbol
constexpr int kRowSpacing = 3;

// The taller of the text and a marker, plus the space below the row.
int RowHeight(int text_height) { return std::max(text_height, 2 * kMarkerRadius + 3) + kRowSpacing; }

void DrawSymbol(Canvas& canvas, const TLegendEntry& entry, int left, int middle) {
  const int centre = left + kSymbolWidth / 2;
  switch (entry.Symbol) {
    case TLegendSymbol::None: return;
    case TLegendSymbol::Line:
    case TLegendSymbol::LineAndMarker:
      canvas.SetPenColor(entry.Colour);
      // Two lines one pixel apart make a stroke two pixels thick.
      for (int d = 0; d <= 1; ++d) {
        canvas.MoveTo(left, middle + d);
        canvas.LineTo(left + kSymbolWidth, middle + d);
      }
      if (entry.Symbol == TLegendSymbol::LineAndMarker) DrawPointMarker(canvas, centre, middle, entry.Colour);
      return;
    case TLegendSymbol::Marker: DrawPointMarker(canvas, centre, middle, entry.Colour); return;
    case TLegendSymbol::Fault: DrawFaultMarker(canvas, centre, middle); return;
    case TLegendSymbol::Diverged: DrawDivergedMarker(canvas, centre, middle); return;
    case TLegendSymbol::Flag: DrawFlagMarker(canvas, centre, middle); return;
    case TLegendSymbol::Swatch:
    case TLegendSymbol::CrossedSwatch: {
      // 13 by 11 pixels around the centre; the right and bottom sides are exclusive.
      const TBox swatch{centre - 6, middle - 5, centre + 7, middle + 6};
      canvas.SetBrushColor(entry.Symbol == TLegendSymbol::Swatch ? entry.Colour : entry.Fill);
      canvas.FillRect(swatch.Left, swatch.Top, swatch.Right, swatch.Bottom);
      canvas.SetBrushColor(kPlotBackground);
      if (entry.Symbol == TLegendSymbol::CrossedSwatch) DrawCross(canvas, swatch, entry.Colour);
      return;
    }
  }
}

}  // namespace

// The test keeps FCount within the array, which Lay indexes without checking.
void TLegend::Add(const TLegendEntry& entry) {
  if (FCount < kMaxEntries) FEntries[static_cast<size_t>(FCount++)] = entry;
}

int TLegend::Lay(Canvas* canvas, const TBox& box, int text_height, std::vector<TPlotHit>* hits) const {
  if (FCount == 0) return 0;
  const int row_height = RowHeight(text_height);
  int rows = 1;
  int x = box.Left;
  for (int i = 0; i < FCount; ++i) {
    const TLegendEntry& entry = FEntries[static_cast<size_t>(i)];
    const int text_width = TextWidth(entry.Text, kLabelPoints) + TextWidth(entry.Suffix, kLabelPoints);
    const int width = kSymbolWidth + kSymbolGap + text_width;
    // The first entry of a row stays even when it is too wide, or it would leave an empty row
    // behind. In a box from 0 to 200, entries 90 wide start at 0 and 106; the third would start at
    // 212 and wraps.
    if (x > box.Left && x + width > box.Right) {
      ++rows;
      x = box.Left;
    }
    if (canvas != nullptr) {
      const int top = box.Top + (rows - 1) * row_height;
      // The space below the row is not counted, just as Height leaves it out after the last row.
      if (top + row_height - kRowSpacing > box.Bottom) break;
      DrawSymbol(*canvas, entry, x, top + text_height / 2);
      const TFittedText text(entry.Text, entry.Suffix, kLabelPoints, box.Right - (x + kSymbolWidth + kSymbolGap));
      if (!text.View().empty()) canvas->TextOut(x + kSymbolWidth + kSymbolGap, top, text.View());
      if (hits != nullptr && entry.Run != kNoRun) {
        const int right = std::min(x + kSymbolWidth + kSymbolGap + text.Width(), box.Right);
        hits->push_back({TBox{x, top, right, top + row_height - kRowSpacing}, entry.Run});
      }
    }
    // Advances by the uncut width, so after a shortened text the next entry starts a new row.
    x += width + kEntryGap;
  }
  return rows;
}

// Two rows of 20 give 2 * 20 - 3 = 37. The huge bottom has no effect, since Lay reads it only when
// drawing.
int TLegend::Height(int width, int text_height) const {
  return Lay(nullptr, TBox{0, 0, width, 1 << 29}, text_height, nullptr) * RowHeight(text_height) -
         (FCount > 0 ? kRowSpacing : 0);
}

void TLegend::Draw(Canvas& canvas, const TBox& box, int text_height, std::vector<TPlotHit>* hits) const {
  canvas.SetFontSize(kLabelPoints);
  canvas.SetFontColor(kPlotText);
  canvas.SetBrushColor(kPlotBackground);
  Lay(&canvas, box, text_height, hits);
}
