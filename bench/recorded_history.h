#pragma once
// A history that is a run, for the benchmarks that paint the window's chart.

#include "chart_history.h"
#include "form1.h"
#include "samples.h"

// One sample more than the box is wide: a paint draws them all, then wraps.
inline constexpr size_t kWrappingHistory = kChartBoxWidth + 1;

// A history as the program records it: steps of 0.1 s with waves on, no paint in between.
inline const TDScol& RecordedHistory() {
  static const TDScol history = [] {
    TForm1 form;
    form.CbWave.SetChecked(true);
    while (form.Samples().Count() < kWrappingHistory) form.Button1Click();
    return form.Samples();
  }();
  return history;
}
