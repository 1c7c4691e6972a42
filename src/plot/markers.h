#pragma once
// The symbols a plot puts at a point: a filled square for a run that ended well, a red cross
// for one with a fault, an open triangle for one that diverged; and the cross over a heat map
// cell that has no colour of its own. Shapes differ as well as colours, so that they read in
// grey. Each set their pen or brush; the brush is left as the background on return.

#include "canvas.h"
#include "colors.h"
#include "plot_box.h"
#include "plot_types.h"

inline constexpr int kMarkerRadius = 4;  // a marker covers its centre +-4 pixels

void DrawPointMarker(Canvas& canvas, int x, int y, TColor colour);
void DrawFaultMarker(Canvas& canvas, int x, int y);
void DrawDivergedMarker(Canvas& canvas, int x, int y);
// The marker of a run that ended in `state` (a square in `colour` for one that ended well).
void DrawRunMarker(Canvas& canvas, int x, int y, TRunState state, TColor colour);
// A ring (an open square of radius kMarkerRadius + 3, two pixels thick) around a point marker:
// a value flagged as doubtful.
void DrawFlagMarker(Canvas& canvas, int x, int y);
// Both diagonals of `cell` in `colour`.
void DrawCross(Canvas& canvas, const TBox& cell, TColor colour);
