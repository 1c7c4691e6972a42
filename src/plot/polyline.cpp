#include "polyline.h"

#include <algorithm>
#include <cmath>

#include "line_clip.h"

void TPolyline::MoveIfNeeded(int x, int y) {
  if (FPenKnown && FPenX == x && FPenY == y) return;
  FCanvas.MoveTo(x, y);
  FPenKnown = true;
  FPenX = x;
  FPenY = y;
}

void TPolyline::Segment(long double ax, long double ay, long double bx, long double by) {
  const TClipBox box{static_cast<long double>(FClip.Left), static_cast<long double>(FClip.Top), FClip.Right - 1.0L,
                     FClip.Bottom - 1.0L};
  if (!ClipSegment(ax, ay, bx, by, box)) return;
  const int x0 = PixelWithin(ax, FClip.Left, FClip.Right - 1), y0 = PixelWithin(ay, FClip.Top, FClip.Bottom - 1);
  const int x1 = PixelWithin(bx, FClip.Left, FClip.Right - 1), y1 = PixelWithin(by, FClip.Top, FClip.Bottom - 1);
  if (x0 == x1 && y0 == y1) return;
  MoveIfNeeded(x0, y0);
  FCanvas.LineTo(x1, y1);
  FPenX = x1;
  FPenY = y1;
}

void TPolyline::FlushColumn() {
  // The column's span, when its points cover more than one pixel row.
  if (FColumn < FClip.Left || FColumn >= FClip.Right) return;
  const int top = PixelWithin(FMinY, FClip.Top, FClip.Bottom - 1);
  const int bottom = PixelWithin(FMaxY, FClip.Top, FClip.Bottom - 1);
  if (top == bottom || FMaxY < FClip.Top || FMinY >= FClip.Bottom) return;
  const int x = static_cast<int>(FColumn);
  MoveIfNeeded(x, top);
  FCanvas.LineTo(x, bottom + 1);
  FPenX = x;
  FPenY = bottom + 1;
}

void TPolyline::Add(long double x, long double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    Break();
    return;
  }
  // Points beyond the box share a column on their side: nothing of them is drawn but the
  // segment that enters the box.
  const long long column =
      static_cast<long long>(std::floor(std::clamp<long double>(x, FClip.Left - 2.0L, FClip.Right + 1.0L)));
  if (FHave && column == FColumn) {
    FMinY = std::min(FMinY, y);
    FMaxY = std::max(FMaxY, y);
    FLastX = x;
    FLastY = y;
    return;
  }
  if (FHave) {
    FlushColumn();
    Segment(FLastX, FLastY, x, y);
  }
  FHave = true;
  FColumn = column;
  FMinY = FMaxY = FLastY = y;
  FLastX = x;
}

void TPolyline::Break() {
  if (!FHave) return;
  FlushColumn();
  // The canvas leaves out a line's end point: the piece's last pixel is drawn by itself.
  if (FClip.Contains(FLastX, FLastY)) {
    const int x = PixelWithin(FLastX, FClip.Left, FClip.Right - 1),
              y = PixelWithin(FLastY, FClip.Top, FClip.Bottom - 1);
    MoveIfNeeded(x, y);
    FCanvas.LineTo(x + 1, y);
    FPenX = x + 1;
  }
  FHave = false;
}
