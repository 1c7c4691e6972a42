#pragma once
// A Bode plot: gain in dB above phase in degrees, over one logarithmic frequency axis that both
// panels share, a line with a marker at every point for each series, flagged points ringed,
// vertical guides at chosen frequencies (labelled at the top), and a legend. The plot knows
// frequencies, gains and phases only: what they respond to is the caller's business.

#include <string>
#include <vector>

#include "canvas.h"
#include "plot_text.h"

struct TBodePoint {
  double Frequency = 0;  // above 0; a point at another frequency is left out
  double GainDb = 0;     // a value that is not finite breaks the gain's line there
  double PhaseDeg = 0;   // a value that is not finite breaks the phase's line there
  bool Flagged = false;  // ringed in both panels
};

struct TBodeLine {
  std::string Name;                // the legend's entry
  std::vector<TBodePoint> Points;  // in increasing frequency
};

struct TBodeGuide {
  double Frequency = 0;  // drawn when it lies on the frequency axis
  std::string Label;     // at the top of the gain panel ("A 17.1 s")
};

struct TBodePlot {
  std::string Title;
  std::string GainTitle = UnitTitle("gain", "dB");
  std::string PhaseTitle = UnitTitle("phase", "\u00B0");
  std::string XTitle = UnitTitle("frequency", "Hz");
  // Drawn in order, line i in kRunColours[i]; lines beyond kRunColourCount are left out.
  std::vector<TBodeLine> Lines;
  std::vector<TBodeGuide> Guides;
  std::string GuideName;  // the guides' legend entry; none when empty
  std::string FlagName;   // the flagged points' legend entry, when a point is flagged
  std::string NoDataWhy;  // under "no data" when no line has a point: why none has
};

void PaintBodePlot(Canvas& canvas, const TBodePlot& plot);
