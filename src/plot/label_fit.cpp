#include "label_fit.h"

#include <algorithm>
#include <array>
#include <cmath>

int TLabelRoom::Size(std::string_view text) const { return Horizontal ? TextWidth(text, Points) : TextHeight; }

int TLabelRoom::Start(long double centre, int size) const {
  const long double wanted = std::round(centre - size / 2.0L);
  const long double last = static_cast<long double>(Max) - size;
  if (!(wanted >= Min)) return Min;  // also for a centre that is not a number
  return static_cast<int>(std::max<long double>(std::min(wanted, last), Min));
}

namespace {

// Whether the labels of items 0, k, 2k, ... fit, checked pairwise as they come.
bool EveryKthFits(std::span<const long double> centres, std::span<const std::string_view> texts, const TLabelRoom& room,
                  size_t stride) {
  const size_t n = std::min(centres.size(), texts.size());
  if (n == 0) return true;
  const bool increasing = centres.front() <= centres[n - 1];
  const size_t count = (n - 1) / stride + 1;
  bool have = false;
  long long end = 0;  // one past the previous label, in the axis's increasing direction
  for (size_t k = 0; k < count; ++k) {
    const size_t i = (increasing ? k : count - 1 - k) * stride;
    if (texts[i].empty()) continue;
    const int size = room.Size(texts[i]);
    if (size > room.Max - room.Min) return false;
    const int start = room.Start(centres[i], size);
    if (have && start < end + room.Gap) return false;
    end = static_cast<long long>(start) + size;
    have = true;
  }
  return true;
}

}  // namespace

bool LabelsFit(std::span<const long double> centres, std::span<const std::string_view> texts, const TLabelRoom& room) {
  return EveryKthFits(centres, texts, room, 1);
}

namespace {

// The ticks of `candidates` that lie on the axis, in `kept`; true when their labels fit and no
// two are closer than `min_spacing`.
bool TicksFit(const TTickSet& candidates, const TAxisMap& map, const TLabelRoom& room, long double min_spacing,
              TTickSet& kept) {
  std::array<long double, kMaxTicks> centres;
  std::array<TNumberText, kMaxTicks> labels;
  std::array<std::string_view, kMaxTicks> texts;
  const long double low = std::min(map.From, map.To) - 0.5L, high = std::max(map.From, map.To) + 0.5L;
  kept = TTickSet();
  size_t n = 0;
  for (int i = 0; i < candidates.Count(); ++i) {
    const long double p = map.Pixel(candidates[i].Value);
    if (!(p >= low && p <= high)) continue;
    // (A hundredth of a pixel allowed for the rounding of positions exactly min_spacing apart.)
    if (n > 0 && std::fabs(p - centres[n - 1]) < min_spacing - 0.01L) return false;
    centres[n] = p;
    labels[n] = candidates.Label(i);
    texts[n] = labels[n].View();
    kept.Add(candidates[i]);
    ++n;
  }
  return LabelsFit(std::span(centres.data(), n), std::span(texts.data(), n), room);
}

TTickSet ChooseLinearTicks(const TAxisMap& map, const TLabelRoom& room, long double min_spacing) {
  const long double lo = map.Scale.Lo(), hi = map.Scale.Hi();
  const long double span = hi - lo;
  const long double length = std::abs(map.To - map.From);
  TTickSet kept;
  if (!(span > 0) || !std::isfinite(span) || length < 1) return kept;
  TNiceStep step = TNiceStep::AtLeast(std::max(span / (kMaxTicks - 1), span * min_spacing / length));
  if (map.Scale.Log()) step = TNiceStep::AtLeast(span / (kMaxTicks - 1));  // spacing is checked in pixels
  for (int guard = 0; guard < 400 && step.Value() <= 2 * span; ++guard, step = step.Next()) {
    const TTickSet candidates = LinearTicks(lo, hi, step);
    if (candidates.Count() == 0) continue;  // too many at this step
    if (TicksFit(candidates, map, room, min_spacing, kept)) return kept;
  }
  return TTickSet();
}

}  // namespace

TTickSet ChooseTicks(const TAxisMap& map, const TLabelRoom& room, int min_spacing_wanted) {
  // A short axis may come closer, so that it still gets a few ticks where their labels fit.
  const long double min_spacing = std::min<long double>(
      min_spacing_wanted, std::max(std::abs(map.To - map.From) / 5.0L, min_spacing_wanted / 2.0L));
  if (!map.Scale.Log()) return ChooseLinearTicks(map, room, min_spacing);
  const long double lo = map.Scale.Lo(), hi = map.Scale.Hi();
  // Within a decade or so the 1-2-5 ticks are too few to read the axis by (1 and 2 alone from 1
  // to 4): round linear ones at their logarithmic places instead (1, 2, 3, 4).
  // (A range of many decades has too many 1-2-5 ticks to list: its decades decide.)
  if (LogTicks(lo, hi, 0).Count() < 3 && LogTicks(lo, hi, 1).Count() < 2) {
    return ChooseLinearTicks(map, room, min_spacing * 0.4L);
  }
  TTickSet kept;
  for (int level = 0; level <= kLastLogLevel; ++level) {
    const TTickSet candidates = LogTicks(lo, hi, level);
    if (candidates.Count() == 0) continue;  // too many, or none left at this stride
    if (TicksFit(candidates, map, room, min_spacing * (level == 0 ? 0.4L : 0.7L), kept)) return kept;
  }
  return TTickSet();
}

int LabelStride(std::span<const long double> centres, std::span<const std::string_view> texts, const TLabelRoom& room) {
  const size_t n = std::min(centres.size(), texts.size());
  for (size_t stride = 1; stride <= n; ++stride) {
    if (EveryKthFits(centres, texts, room, stride)) return static_cast<int>(stride);
  }
  return 0;
}
