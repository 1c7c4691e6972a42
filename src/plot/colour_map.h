#pragma once
// The heat map's colours: viridis, a perceptually uniform map from dark violet through blue and
// green to yellow whose lightness rises steadily, so the order of values reads in grey too and
// to readers with the common colour-vision deficiencies.

#include "colors.h"

// The colour at `t` from 0 (lowest) to 1 (highest), in 128 steps of rising lightness; values
// outside are taken at the nearer end, a value that is not a number at 0.
TColor Viridis(double t);
