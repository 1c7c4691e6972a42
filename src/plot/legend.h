#pragma once
// A plot's legend: entries of a symbol and a text laid left to right in rows across a box,
// starting a new row when the next entry would not fit; a text too long for a whole row is cut
// with an ellipsis. The texts are views: what they show must outlive the legend.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "colors.h"
#include "plot_box.h"
#include "plot_hit.h"

enum class TLegendSymbol : uint8_t {
  None,           // a text alone
  Line,           // a short line in the colour
  LineAndMarker,  // the line with a square marker
  Marker,         // a square marker alone
  Fault,          // the fault marker
  Diverged,       // the diverged marker
  Swatch,         // a filled square in the colour
  CrossedSwatch,  // a square filled in Fill and crossed in the colour
  Flag,           // the ring of a flagged point
};

struct TLegendEntry {
  TLegendSymbol Symbol = TLegendSymbol::Line;
  TColor Colour = clBlack;
  TColor Fill = clWhite;
  std::string_view Text;
  std::string_view Suffix;  // drawn right after the text (" (baseline)")
  uint64_t Run = kNoRun;    // the run the entry names, for a hit on the entry
};

class TLegend {
 public:
  static constexpr int kMaxEntries = 16;

  void Add(const TLegendEntry& entry);  // ignored beyond kMaxEntries
  bool Empty() const { return FCount == 0; }
  int Count() const { return FCount; }

  // The height the rows take across `width` with lines of `text_height`; 0 when empty.
  int Height(int width, int text_height) const;
  // Draws the rows from the top left of `box`; the brush must be the background. The boxes of
  // the entries drawn that name a run (symbol and text) go to `hits` when it is given.
  void Draw(Canvas& canvas, const TBox& box, int text_height, std::vector<TPlotHit>* hits = nullptr) const;

 private:
  // Lays the entries out, drawing them when `canvas` is given (else only counting the rows).
  // Returns the number of rows.
  int Lay(Canvas* canvas, const TBox& box, int text_height, std::vector<TPlotHit>* hits) const;

  std::array<TLegendEntry, kMaxEntries> FEntries{};
  int FCount = 0;
};
