/*
 * Scans the process's status text line by line, stopping at the peak's row; without that row the
 * result stays 0.
 */
#include "peak_memory.h"

#include <cstdio>
#include <cstring>

uint64_t PeakResidentKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      std::sscanf(line + 6, "%llu", &kb);
      break;
    }
  }
  std::fclose(status);
  return kb;
}
