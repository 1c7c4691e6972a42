#pragma once
// The process's peak resident memory, for the test that shows long recorded runs stay flat.

#include <cstdint>

// VmHWM from /proc/self/status in kB; 0 when it cannot be read.
uint64_t PeakResidentKilobytes();
