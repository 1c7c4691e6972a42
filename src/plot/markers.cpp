/*
 * Draws the small symbols that show how a run ended, plus the flag ring and the cell cross. Each
 * routine sets the pen or brush it draws with, so none relies on what was drawn before, and
 * DrawRunMarker picks among three of them by state. The pen keeps the marker's colour afterwards,
 * so a caller sets its own again before drawing more lines.
 */
#include "markers.h"

#include "palette.h"

void DrawPointMarker(Canvas& canvas, int x, int y, TColor colour) {
  canvas.SetBrushColor(colour);
  canvas.FillRect(x - 2, y - 2, x + 3, y + 3);
  canvas.SetBrushColor(kPlotBackground);
}

void DrawFaultMarker(Canvas& canvas, int x, int y) {
  constexpr int r = kMarkerRadius;
  canvas.SetPenColor(kFaultColour);
  // Two pixels thick, so that it stands out from the line through it.
  for (int d = 0; d <= 1; ++d) {
    canvas.MoveTo(x - r + d, y - r);
    canvas.LineTo(x + r + 1 + d, y + r + 1);
    canvas.MoveTo(x + r - d, y - r);
    canvas.LineTo(x - r - 1 - d, y + r + 1);
  }
}

void DrawDivergedMarker(Canvas& canvas, int x, int y) {
  constexpr int r = kMarkerRadius;
  canvas.SetPenColor(kDivergedColour);
  // An open triangle, point up, outlined twice so that it is as heavy as the cross.
  for (int d = 0; d <= 1; ++d) {
    canvas.MoveTo(x, y - r + d);
    canvas.LineTo(x + r - d, y + r - d);
    canvas.LineTo(x - r + d, y + r - d);
    canvas.LineTo(x, y - r + d);
  }
}

// With r = 7 the two squares lie 7 and 6 pixels from the centre, outside the 4 of kMarkerRadius.
void DrawFlagMarker(Canvas& canvas, int x, int y) {
  constexpr int r = kMarkerRadius + 3;
  canvas.SetPenColor(kFaultColour);
  for (int d = 0; d <= 1; ++d) {
    canvas.MoveTo(x - r + d, y - r + d);
    canvas.LineTo(x + r - d, y - r + d);
    canvas.LineTo(x + r - d, y + r - d);
    canvas.LineTo(x - r + d, y + r - d);
    canvas.LineTo(x - r + d, y - r + d);
  }
}

// `colour` counts for Ok alone; the other two states have fixed colours.
void DrawRunMarker(Canvas& canvas, int x, int y, TRunState state, TColor colour) {
  switch (state) {
    case TRunState::Ok: DrawPointMarker(canvas, x, y, colour); return;
    case TRunState::Fault: DrawFaultMarker(canvas, x, y); return;
    case TRunState::Diverged: DrawDivergedMarker(canvas, x, y); return;
  }
}

void DrawCross(Canvas& canvas, const TBox& cell, TColor colour) {
  if (cell.Width() < 2 || cell.Height() < 2) return;
  canvas.SetPenColor(colour);
  canvas.MoveTo(cell.Left, cell.Top);
  canvas.LineTo(cell.Right, cell.Bottom);
  // Starts at Right - 1, the last column inside the box.
  canvas.MoveTo(cell.Right - 1, cell.Top);
  canvas.LineTo(cell.Left - 1, cell.Bottom);
}
