#pragma once
// The idle paint of a front end without a display: what PbPaint on a NullCanvas of the chart's
// size leaves behind (the same fault at the same mapping, the same wrapped history), at the
// cost of mapping only the samples that no earlier paint of this history has mapped. The proof
// that nothing else can differ is in headless_paint.cpp.

#include <cstddef>
#include <cstdint>

#include "null_canvas.h"
#include "samples.h"

class THeadlessPaint {
 public:
  THeadlessPaint(int width, int height) : FCanvas(width, height) {}

  // As PbPaint(NullCanvas(width, height), samples): a fault in a mapping (FloatError) leaves
  // here where the full paint's would, and leaves the history as it is; else the wrap rule.
  void Paint(TDScol& samples);

 private:
  NullCanvas FCanvas;
  // The samples 0 .. FMapped - 1 of the history of edition FEdition have been mapped in every
  // column at this height without a fault (no history has edition 0).
  uint64_t FEdition = 0;
  size_t FMapped = 0;
};
