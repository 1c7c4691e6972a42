// The legend: each entry's symbol drawn by its kind, just left of its text, in its colours: the
// markers a plot puts at its points (a square, the fault's cross, the divergence's triangle), a
// short line, a line with a square, a swatch and a crossed swatch, or nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "legend.h"
#include "markers.h"
#include "palette.h"
#include "plot_test_util.h"

namespace {

constexpr TColor kColour{10, 20, 30};
constexpr TColor kFill{200, 210, 220};

// What one entry drew before its text.
struct TSymbol {
  std::vector<TDrawCall> Lines, Fills;
  int TextLeft = 0, TextTop = 0;
};

// The entries of one row, each with the lines and fills drawn since the previous text.
std::vector<TSymbol> Symbols(const RecordingCanvas& canvas) {
  std::vector<TSymbol> symbols;
  TSymbol current;
  for (const TDrawCall& call : canvas.Calls()) {
    if (call.Kind == TDrawKind::LineTo) current.Lines.push_back(call);
    if (call.Kind == TDrawKind::FillRect) current.Fills.push_back(call);
    if (call.Kind == TDrawKind::TextOut) {
      current.TextLeft = call.X1;
      current.TextTop = call.Y1;
      symbols.push_back(current);
      current = TSymbol{};
    }
  }
  return symbols;
}

bool AllIn(const std::vector<TDrawCall>& lines, TColor colour) {
  for (const TDrawCall& line : lines) {
    if (!(line.Pen == colour)) return false;
  }
  return true;
}

int Diagonals(const std::vector<TDrawCall>& lines, int direction) {  // +1 down to the right, -1 down to the left
  int count = 0;
  for (const TDrawCall& l : lines) {
    const int dx = l.X2 - l.X1, dy = l.Y2 - l.Y1;
    count += dy > 0 && std::abs(dx) == dy && (dx > 0) == (direction > 0);
  }
  return count;
}

int Horizontals(const std::vector<TDrawCall>& lines, int length) {
  int count = 0;
  for (const TDrawCall& l : lines) count += l.Y1 == l.Y2 && std::abs(l.X2 - l.X1) == length;
  return count;
}

TEST(Legend, EachEntrysSymbolIsDrawnByItsKindLeftOfItsText) {
  const TLegendSymbol kinds[] = {TLegendSymbol::None,     TLegendSymbol::Line,          TLegendSymbol::LineAndMarker,
                                 TLegendSymbol::Marker,   TLegendSymbol::Fault,         TLegendSymbol::Diverged,
                                 TLegendSymbol::Swatch,   TLegendSymbol::CrossedSwatch};
  const std::vector<std::string> texts = {"none", "line", "line and marker", "marker",
                                          "fault", "diverged", "swatch", "crossed"};
  TLegend legend;
  for (size_t i = 0; i < texts.size(); ++i) legend.Add({kinds[i], kColour, kFill, texts[i], {}});
  RecordingCanvas canvas(2000, 60, 13);
  legend.Draw(canvas, TBox{10, 10, 1990, 50}, 13);
  const std::vector<TSymbol> symbols = Symbols(canvas);
  ASSERT_EQ(symbols.size(), texts.size());
  for (size_t i = 0; i < symbols.size(); ++i) {
    const TSymbol& s = symbols[i];
    SCOPED_TRACE(texts[i]);
    // Every symbol lies in the 20 pixels left of its text, around the text's middle.
    for (const auto& calls : {s.Lines, s.Fills}) {
      for (const TDrawCall& c : calls) {
        for (int x : {c.X1, c.X2}) {
          EXPECT_GE(x, s.TextLeft - 27);
          EXPECT_LE(x, s.TextLeft - 4);
        }
        for (int y : {c.Y1, c.Y2}) EXPECT_NEAR(y, s.TextTop + 6, 7);
      }
    }
  }
  const auto square = [](const TDrawCall& f) { return f.X2 - f.X1 == 5 && f.Y2 - f.Y1 == 5; };
  // None: nothing but the text.
  EXPECT_TRUE(symbols[0].Lines.empty() && symbols[0].Fills.empty());
  // Line: a short line, two pixels thick, no square.
  EXPECT_EQ(Horizontals(symbols[1].Lines, 20), 2);
  EXPECT_TRUE(AllIn(symbols[1].Lines, kColour));
  EXPECT_TRUE(symbols[1].Fills.empty());
  // Line and marker: the line with the points' square on it.
  EXPECT_EQ(Horizontals(symbols[2].Lines, 20), 2);
  ASSERT_EQ(symbols[2].Fills.size(), 1u);
  EXPECT_TRUE(square(symbols[2].Fills[0]));
  EXPECT_EQ(symbols[2].Fills[0].Brush, kColour);
  EXPECT_EQ(symbols[2].Fills[0].Y1 + 2, symbols[2].Lines[0].Y1);
  // Marker: the square alone.
  EXPECT_TRUE(symbols[3].Lines.empty());
  ASSERT_EQ(symbols[3].Fills.size(), 1u);
  EXPECT_TRUE(square(symbols[3].Fills[0]));
  EXPECT_EQ(symbols[3].Fills[0].Brush, kColour);
  // Fault: the red cross of a faulted run, two pixels thick: two diagonals each way, whatever
  // the entry's colour.
  EXPECT_EQ(symbols[4].Lines.size(), 4u);
  EXPECT_TRUE(AllIn(symbols[4].Lines, kFaultColour));
  EXPECT_EQ(Diagonals(symbols[4].Lines, 1), 2);
  EXPECT_EQ(Diagonals(symbols[4].Lines, -1), 2);
  EXPECT_TRUE(symbols[4].Fills.empty());
  // Diverged: the open triangle, point up, outlined twice: two flat bottoms, no fill.
  EXPECT_EQ(symbols[5].Lines.size(), 6u);
  EXPECT_TRUE(AllIn(symbols[5].Lines, kDivergedColour));
  EXPECT_EQ(Horizontals(symbols[5].Lines, 2 * kMarkerRadius) + Horizontals(symbols[5].Lines, 2 * kMarkerRadius - 2),
            2);
  int apex = 1 << 30, base = -(1 << 30);
  for (const TDrawCall& l : symbols[5].Lines) {
    apex = std::min({apex, l.Y1, l.Y2});
    base = std::max({base, l.Y1, l.Y2});
  }
  EXPECT_EQ(base - apex, 2 * kMarkerRadius);
  EXPECT_TRUE(symbols[5].Fills.empty());
  // Swatch: a filled square in the colour, no lines.
  ASSERT_EQ(symbols[6].Fills.size(), 1u);
  EXPECT_EQ(symbols[6].Fills[0].Brush, kColour);
  EXPECT_GT(symbols[6].Fills[0].X2 - symbols[6].Fills[0].X1, 8);
  EXPECT_TRUE(symbols[6].Lines.empty());
  // Crossed swatch: filled in its fill, crossed corner to corner in its colour.
  ASSERT_EQ(symbols[7].Fills.size(), 1u);
  const TDrawCall& swatch = symbols[7].Fills[0];
  EXPECT_EQ(swatch.Brush, kFill);
  ASSERT_EQ(symbols[7].Lines.size(), 2u);
  EXPECT_TRUE(AllIn(symbols[7].Lines, kColour));
  EXPECT_EQ(symbols[7].Lines[0].X1, swatch.X1);
  EXPECT_EQ(symbols[7].Lines[0].Y1, swatch.Y1);
  EXPECT_EQ(symbols[7].Lines[0].X2, swatch.X2);
  EXPECT_EQ(symbols[7].Lines[0].Y2, swatch.Y2);
}

}  // namespace
