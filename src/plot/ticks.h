#pragma once
// Tick values at round numbers: multiples of 1, 2 or 5 x 10^k on a linear axis; on a log axis
// the decades, with 2 and 5 between them as the densest choice. Which density an axis gets is
// chosen with its labels (label_fit.h).

#include <array>

#include "plot_text.h"

inline constexpr int kMaxTicks = 64;

struct TTick {
  long double Value = 0;
  int Exponent = 0;         // of the step the value is a multiple of: its label's precision
  bool Scientific = false;  // labelled with an exponent
};

class TTickSet {
 public:
  int Count() const { return FCount; }
  const TTick& operator[](int i) const { return FTicks[static_cast<size_t>(i)]; }
  TNumberText Label(int i) const;
  void Add(const TTick& tick);  // ignored beyond kMaxTicks

 private:
  std::array<TTick, kMaxTicks> FTicks{};
  int FCount = 0;
};

// A step m x 10^e with m in {1, 2, 5}.
struct TNiceStep {
  int Mantissa = 1;
  int Exponent = 0;
  long double Value() const;
  TNiceStep Next() const;  // the next larger one
  // The smallest that is at least `raw` (> 0 and finite; 1 otherwise).
  static TNiceStep AtLeast(long double raw);
};

// The multiples of `step` from lo to hi, in increasing order; empty when there are more than
// kMaxTicks. Labels use an exponent for magnitudes from 1e6 or below 1e-4.
TTickSet LinearTicks(long double lo, long double hi, TNiceStep step);

// Ticks of a log axis from lo to hi (both > 0) at a density `level`: 0 gives 1, 2 and 5 in
// every decade, 1 every decade, and each further level every 2nd, 3rd, 5th, 10th, 20th ... decade.
// Empty when there are more than kMaxTicks or the level is beyond the last one.
TTickSet LogTicks(long double lo, long double hi, int level);
inline constexpr int kLastLogLevel = 16;
