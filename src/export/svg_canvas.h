#pragma once
// A canvas that writes the chart as a standalone SVG document (plain text, no dependency).
//
// It follows the screen's rules so that the file shows what the window shows:
//   - FillRect fills with the brush, which starts as the background colour given at
//     construction;
//   - LineTo draws a crisp one-pixel line through pixel centres that stops one pixel short of
//     its end point, as the screen's line does; a segment is clipped to the box (ClipSegment,
//     in extended arithmetic) before it is written, so a far-off point never puts an absurd number in the
//     file, and a segment wholly outside the box is left out;
//   - TextOut writes the text on an opaque rectangle in the brush colour, in a Tahoma-
//     compatible family; the rectangle's width is an estimate (0.55 em per character), since
//     the file does not know the viewer's font.
// TextHeight is a fixed figure per font size: ceil(points * 96 / 72 * 1.2) pixels, the cell of
// a Tahoma line at 96 dots per inch (13 for 8 points, 16 for 10, 23 for 14). A front end that
// knows the font its screen draws with may give the heights instead (SetTextHeightSource), so
// that the file places the text as the screen does.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "canvas.h"
#include "colors.h"
#include "io_error.h"

class SvgCanvas final : public Canvas {
 public:
  // A box of width x height pixels (a negative size draws nothing); the pen starts black, the
  // font in the window's black at 8 points.
  SvgCanvas(int width, int height, TColor background = clBtnFace);

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  void FillRect(int left, int top, int right, int bottom) override;
  void SetBrushColor(TColor color) override { FBrush = color; }
  void SetPenColor(TColor color) override { FPen = color; }
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetFontColor(TColor color) override { FFontColor = color; }
  void SetFontSize(int points) override { FFontSize = points; }
  void TextOut(int x, int y, std::string_view text) override;
  int TextHeight(std::string_view text) override;

  // The cell height in pixels of a line of text at `points`; sizes are taken within 1..1000.
  static int TextHeightForPoints(int points);

  // Gives the cell height of a line of text at a font size (1..1000 points); it then stands for
  // TextHeightForPoints in TextHeight and in the height of the text backgrounds. An empty
  // function goes back to the fixed figures.
  using TextHeightSource = std::function<int(int points)>;
  void SetTextHeightSource(TextHeightSource source) { FTextHeights = std::move(source); }

  // The whole document: XML declaration, the svg element and everything drawn so far.
  std::string Document() const;
  // Writes Document() to `path`.
  [[nodiscard]] std::optional<TIoError> WriteFile(const std::string& path) const;

  // Writes the document into `path` as it is drawn rather than holding it: the start at once,
  // the elements in pieces of some kilobytes, the end at FinishFile(), so that a picture of
  // very many elements holds no more than a piece. Document() and WriteFile() are then not to
  // be used. Fails when the file cannot be created.
  [[nodiscard]] std::optional<TIoError> StartFile(const std::string& path);
  // Writes what is left and the end and closes the file; the first failure of any write (a full
  // disk), with the system's reason.
  [[nodiscard]] std::optional<TIoError> FinishFile();

  ~SvgCanvas() override;
  SvgCanvas(const SvgCanvas&) = delete;
  SvgCanvas& operator=(const SvgCanvas&) = delete;

 private:
  int FWidth, FHeight;
  TColor FBrush;  // starts as the background given at construction
  TColor FPen = clBlack;
  TColor FFontColor = clBlack;
  int FFontSize = 8;
  int FPenX = 0, FPenY = 0;
  std::string Head() const;
  // After an element: when the document goes to a file, a full piece is written.
  void Written();
  void WritePiece();

  TextHeightSource FTextHeights;  // empty: the fixed figures
  std::string FBody;              // the elements, in drawing order (not yet written, when streaming)
  std::FILE* FFile = nullptr;     // the file the document streams into, from StartFile
  std::string FFilePath;
  int FFileError = 0;  // the first errno of a write into it
};
