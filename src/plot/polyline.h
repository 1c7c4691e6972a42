#pragma once
// A line through points given in pixels, drawn inside a box: segments are clipped to the box
// (with the canvases' one clipping routine) before they are rounded, a point that is not a number breaks the line, and
// points that fall into one pixel column are drawn as that column's span from their lowest to their highest, so a trace
// of many thousand samples costs about two lines per column.

#include "canvas.h"
#include "plot_box.h"

class TPolyline {
 public:
  // Draws in the canvas's current pen colour, inside `clip`.
  TPolyline(Canvas& canvas, const TBox& clip) : FCanvas(canvas), FClip(clip) {}
  ~TPolyline() { Break(); }
  TPolyline(const TPolyline&) = delete;
  TPolyline& operator=(const TPolyline&) = delete;

  // The next point; one that is not a finite number breaks the line there.
  void Add(long double x, long double y);
  // Ends the current piece, drawing its last pixel; the next point starts a new one.
  void Break();

 private:
  void FlushColumn();
  void Segment(long double ax, long double ay, long double bx, long double by);
  void MoveIfNeeded(int x, int y);

  Canvas& FCanvas;
  TBox FClip;
  bool FHave = false;  // a piece is open
  long long FColumn = 0;
  long double FMinY = 0, FMaxY = 0, FLastX = 0, FLastY = 0;
  bool FPenKnown = false;
  int FPenX = 0, FPenY = 0;
};
