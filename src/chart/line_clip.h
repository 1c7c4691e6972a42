#pragma once
// The one line-clipping routine of every canvas: a canvas cuts a far-off segment down to the
// part near its box before the segment reaches a file or a paint engine, so that the huge
// positions extreme samples produce never turn into absurd figures.

// An axis-aligned rectangle, edges included.
struct TClipBox {
  long double Left, Top, Right, Bottom;
};

// Liang-Barsky: shortens a..b to its part inside `box`; false when nothing is left. Works in
// long double, so that the whole 32-bit range of pixel positions stays exact.
bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by, const TClipBox& box);
