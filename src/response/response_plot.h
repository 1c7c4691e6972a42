#pragma once
// A sweep's Bode plot: one line per output the file lists (the rudder measured beside them only
// for its distortion is left out), the points whose distortion, or the rudder's, is above
// kDistortionFlag ringed, the panel's wave periods as vertical guides.

#include <string>

#include "bode_plot.h"
#include "response_file.h"
#include "response_results.h"
#include "response_run.h"

TBodePlot ResponseBodePlot(const TResponseFile& file, const TResponseResults& results, const TResponseSetup& setup,
                           const std::string& name);
