#pragma once
// What the parts of the study window share to speak: "1 run" and "6 runs", a duration as a
// person reads it, and the note a plot shows while it has nothing to draw.

#include <QString>
#include <cstdint>
#include <string_view>

class Canvas;
class TProvenance;

// "1 run", "6 runs": the window's texts are English, with no translator to pick plural forms.
QString Counted(uint64_t n, const char* one, const char* many);

// "under 0.1 s", "4.2 s", "3 min 05 s", "2 h 07 min"; "?" for a time that is no number.
QString Duration(double seconds);

// What made a study's rows in a line: "Made by vanesim 1.0.0 from a study file of SHA-256
// 5e884898da…1542d8"; and every entry of the provenance, a line each, for its tooltip.
QString ProvenanceLine(const TProvenance& provenance);
QString ProvenanceTooltip(const TProvenance& provenance);

// The plot's background with `text` in its middle, broken into lines at blanks so that it fits
// the canvas's width (a word too long for a line is cut there with an ellipsis).
void PaintNote(Canvas& canvas, std::string_view text);
