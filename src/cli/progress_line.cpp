/*
 * Redraws a status text over itself with a carriage return and an erase to the end of the line.
 * Runs and Probes compose the text and Show draws it, remembering what is on screen. Clear wipes
 * it, from the destructor too.
 */
#include "progress_line.h"

#include <unistd.h>

#include <cstdio>

std::string Clock(double seconds) {
  // Rounds to the nearest second: 59.6 becomes 60 and prints as "1:00".
  const auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

TProgressLine::TProgressLine(bool wanted) : FOn(wanted && isatty(STDERR_FILENO)) {}
TProgressLine::~TProgressLine() { Clear(); }

void TProgressLine::Runs(uint64_t done, uint64_t total) {
  if (!FOn) return;
  const double elapsed = Elapsed();
  std::string line = "runs " + std::to_string(done) + "/" + std::to_string(total) + ", " + Clock(elapsed) + " elapsed";
  // Assumes the mean pace so far: 10 of 40 runs in 20 s leave 2 * 30 = 60 s. With none done the
  // division has no pace to use.
  if (done > 0 && done < total) {
    line += ", " + Clock(elapsed / static_cast<double>(done) * static_cast<double>(total - done)) + " left";
  }
  Show(line);
}

void TProgressLine::Probes(uint64_t done) {
  if (FOn) Show("search: " + std::to_string(done) + " probes, " + Clock(Elapsed()) + " elapsed");
}

void TProgressLine::Clear() {
  if (!FOn || !FShown) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  FShown = false;
}

double TProgressLine::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
}

void TProgressLine::Show(const std::string& line) {
  // After a Clear the same text is drawn again.
  if (!FOn || (line == FLast && FShown)) return;
  FLast = line;
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  FShown = true;
}
