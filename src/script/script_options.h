#pragma once
// How a script runner paints: the chart's size, and whether the idle paint after an event draws
// (as the window does), does nothing (a minimized window) or only applies the wrap rule (a run
// nobody watches). Draw paints headless: the faults and the wrap of a paint on a canvas that
// draws nothing, at the cost of the samples added since the previous paint; DrawFull paints the
// whole chart on such a canvas every time, which gives the same, and is what Draw is tested
// against.

#include <atomic>

// The paint box's size in the window as designed.
inline constexpr int kDefaultChartWidth = 1236;
inline constexpr int kDefaultChartHeight = 395;

enum class TIdlePaint { Draw, DrawFull, None, WrapOnly };

struct TScriptOptions {
  TIdlePaint IdlePaint = TIdlePaint::Draw;
  // The chart's size: of the idle paint (its width also for WrapOnly) and of `paint FILE`.
  int ChartWidth = kDefaultChartWidth;
  int ChartHeight = kDefaultChartHeight;
  // When set (from any thread), `step` and `tick` stop before their next step and the run
  // throws TScriptStopped: a study's run stopped by its window's Cancel. May be null.
  const std::atomic<bool>* Stop = nullptr;
};
