// Why Paint leaves what PbPaint(NullCanvas(W, H), samples) leaves, and nothing else differs.
//
// What a paint can leave behind is the fault that ends it (its kind gives the message the
// user sees) and the history afterwards. A NullCanvas keeps nothing: its drawing operations do
// nothing, its queries give its fixed size and text height, and none of them throws. So the
// full paint's effect is decided by the mappings it runs and by the wrap rule:
//
// 1. Background, grids, banner and labels (steps 1 to 8 of DrawChart) map only the constant
//    angles -90..90 and courses 0..180 at the height H, an int: |H/90 * v| and |H/180 * c| are
//    about |H| at most, below 2^31, so no product overflows and Trunc64 never leaves its
//    range; the rest is integer arithmetic on the width. These steps cannot fault, and what
//    they draw is dropped: leaving them out changes nothing.
// 2. The traces (step 9) are DrawTracePair for the pairs k = 0 .. N - 2 of samples (k, k + 1),
//    each mapping, column by column, the value of k and then that of k + 1. A mapping is a
//    pure function of the value, its scale and H: the same arguments give the same position or
//    the same fault, and the position only reaches the canvas, which drops it. So all the
//    traces can leave behind is the first mapping in this order that faults, if any.
// 3. The invariant: the samples 0 .. FMapped - 1 of the history of edition FEdition have been
//    mapped at this H in every column without a fault. A sample never changes once it has
//    been filled, and a history changes otherwise only by Add at its end, by Clear and by
//    assignment, the last two giving it a new edition (samples.h); while the edition is the
//    same, those samples are still there and hold the values mapped. Every mapping of a pair
//    k <= FMapped - 2 takes only such samples and cannot fault, so starting the traces at the
//    pair first = max(FMapped, 1) - 1 runs every other mapping in the full paint's order: the
//    first fault is the same mapping, of the same kind.
// 4. The invariant holds on: before the pair k (k >= first) is tried, each sample below k has
//    been mapped whole: below FMapped by 3, first .. k - 1 as the first sample of a pair that
//    this paint finished without a fault. A paint that finishes the last pair has mapped every
//    sample (the last as the second of that pair). Another edition (another history, or one
//    cleared since) starts from FMapped = 0, which is the full paint's step 9 itself.
// 5. The wrap (step 10) is the same WrapHistory at the same width, after the traces exactly
//    when they did not fault.
//
// So a paint costs the mappings of the samples added since the previous one, not the history.
#include "headless_paint.h"

#include "strip_chart.h"

void THeadlessPaint::Paint(TDScol& samples) {
  if (FEdition != samples.Edition()) {
    FEdition = samples.Edition();
    FMapped = 0;
  }
  const size_t N = samples.Count();
  const int H = FCanvas.Height();
  if (N >= 2) {
    for (size_t k = (FMapped > 0 ? FMapped : 1) - 1; k + 1 < N; ++k) {
      if (k > FMapped) FMapped = k;
      DrawTracePair(FCanvas, samples.Items(k), samples.Items(k + 1), static_cast<int64_t>(k) + 1, H);
    }
    FMapped = N;
  }
  WrapHistory(samples, FCanvas.Width());
}
