#pragma once
// The strip chart: grids, labels and a trace per sample column drawn from the history at every
// paint; the history is emptied once it holds more samples than the box is pixels wide.

#include <cstdint>

#include "canvas.h"
#include "extended.h"
#include "sample_columns.h"
#include "samples.h"

// Angle in degrees to y on the angle scale of a box `height` high: (H div 2) - trunc(H/90 * a).
// A product beyond the 64-bit range raises the invalid-operation fault; a position beyond 32
// bits keeps its low 32 bits.
int32_t YOfAngle(Extended angle, int height);
// Course in degrees to y on the course scale: H - trunc(H/180 * c).
int32_t YOfCourse(Extended course, int height);
// A value to y on the given scale: YOfAngle or YOfCourse.
int32_t YOnScale(TChartScale scale, Extended value, int height);

// The banner drawn at the top left of the chart.
extern const char* const kChartBanner;

// The wrap rule: the traces end at x = the number of samples (x = 1 for fewer than two), one
// pixel per sample; a history that reaches beyond a box `width` pixels wide is emptied, so the
// next paint starts again from the left. Every paint ends with it, and so does a run that is
// not painted but must keep its history as a painted one would.
void WrapHistory(TDScol& samples, int width);

// The whole chart drawn onto `canvas` from `samples`, which it leaves as they are (an export).
// A fault in a mapping (FloatError) ends the drawing where it happens.
void DrawChart(Canvas& canvas, const TDScol& samples);

// The traces' share between two neighbouring samples: a segment per sample column from
// (x, a's value) to (x + 1, b's value), in the order of the columns (each mapping a then b),
// on a box `height` high. x counts in 64 bits and is drawn with its low 32 bits.
void DrawTracePair(Canvas& canvas, const TDS& a, const TDS& b, int64_t x, int height);

// One paint: DrawChart, then the wrap rule applied to `samples` (not after a fault).
void PbPaint(Canvas& canvas, TDScol& samples);
