#pragma once
// The random numbers of a Latin hypercube: the program's own generator (split_mix.h), so that a
// seed gives the same runs on every platform.

#include "split_mix.h"

using TStudyRandom = TSplitMix64;
