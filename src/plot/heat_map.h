#pragma once
// A metric over two parameters: one cell per pair of values, coloured by the metric on the
// viridis map with a colour bar beside it; cells of runs that had a fault or diverged, and cells
// without a value, are crossed out (and left out of the colour range). The axes are labelled
// with the values as typed.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "plot_hit.h"
#include "plot_types.h"

struct THeatAxis {
  std::string Title;  // the parameter, with its unit
  // Category gives every value an equal cell in the order given. Linear and Log place the
  // cells by Values (increasing from the left, or from the bottom), their edges half way
  // between neighbours (geometric midpoints on Log); an axis whose values cannot be placed so
  // (a count that differs from the labels', a value that is not finite, not positive on Log,
  // or repeated) falls back to Category.
  TAxisScale Scale = TAxisScale::Category;
  std::vector<std::string> Labels;  // the values as typed: one cell each
  std::vector<double> Values;
};

struct THeatCell {
  double Value = kNoValue;
  TRunState State = TRunState::Ok;
  uint64_t Run = kNoRun;  // the caller's number for the run behind the cell, handed back in its hit
};

struct THeatMap {
  std::string Title;       // the picture's title
  std::string ValueTitle;  // the metric with its unit, over the colour bar
  THeatAxis X, Y;
  // Row by row: the cell of X value i and Y value j is Cells[j * X.Labels.size() + i]; a cell
  // beyond the end is one without a value.
  std::vector<THeatCell> Cells;
  // Instead of Cells, when set: the cell of that index (the same each time it is asked), for a
  // map of very many cells made from data the caller keeps anyway.
  std::function<THeatCell(size_t index)> Cell;
  // Whether the paint hands back the cells' hits (a picture for a file needs none).
  bool Hits = true;
};

// Returns the box of each cell drawn that names its run.
std::vector<TPlotHit> PaintHeatMap(Canvas& canvas, const THeatMap& map);
