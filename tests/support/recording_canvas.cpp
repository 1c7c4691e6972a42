/*
 * Drawing calls append a TDrawCall through Record, which stamps it with the current pen, font and
 * brush; the caller then fills in its own arguments. Setters change the state before recording, so
 * their entry already holds the new value. CallsOf and CountOf scan the list without changing it.
 */
#include "recording_canvas.h"

TDrawCall& RecordingCanvas::Record(TDrawKind kind) {
  // The returned reference points into FCalls and lasts only until the next Record or Clear, so
  // callers fill it at once.
  TDrawCall& call = FCalls.emplace_back();
  call.Kind = kind;
  call.Pen = FPen;
  call.FontColor = FFontColor;
  call.FontSize = FFontSize;
  call.Brush = FBrush;
  return call;
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  TDrawCall& call = Record(TDrawKind::FillRect);
  call.X1 = left;
  call.Y1 = top;
  call.X2 = right;
  call.Y2 = bottom;
}

void RecordingCanvas::SetBrushColor(TColor color) {
  FBrush = color;
  Record(TDrawKind::SetBrushColor);
}

void RecordingCanvas::SetPenColor(TColor color) {
  FPen = color;
  Record(TDrawKind::SetPenColor);
}

void RecordingCanvas::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
  TDrawCall& call = Record(TDrawKind::MoveTo);
  call.X2 = x;
  call.Y2 = y;
}

void RecordingCanvas::LineTo(int x, int y) {
  TDrawCall& call = Record(TDrawKind::LineTo);
  // The start must be read before the position moves: MoveTo(1, 2), LineTo(5, 2), LineTo(5, 9)
  // records 1,2 to 5,2 and then 5,2 to 5,9.
  call.X1 = FPenX;
  call.Y1 = FPenY;
  call.X2 = x;
  call.Y2 = y;
  FPenX = x;
  FPenY = y;
}

void RecordingCanvas::SetFontColor(TColor color) {
  FFontColor = color;
  Record(TDrawKind::SetFontColor);
}

void RecordingCanvas::SetFontSize(int points) {
  FFontSize = points;
  Record(TDrawKind::SetFontSize);
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
  TDrawCall& call = Record(TDrawKind::TextOut);
  call.X1 = x;
  call.Y1 = y;
  call.Text = text;
}

int RecordingCanvas::TextHeight(std::string_view text) {
  Record(TDrawKind::TextHeight).Text = text;
  return FTextHeight;
}

std::vector<TDrawCall> RecordingCanvas::CallsOf(TDrawKind kind) const {
  std::vector<TDrawCall> result;
  for (const TDrawCall& call : FCalls) {
    if (call.Kind == kind) result.push_back(call);
  }
  return result;
}

size_t RecordingCanvas::CountOf(TDrawKind kind) const {
  size_t count = 0;
  for (const TDrawCall& call : FCalls) count += call.Kind == kind ? 1 : 0;
  return count;
}
