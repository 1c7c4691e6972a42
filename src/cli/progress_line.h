#pragma once
// One line on standard error, redrawn in place while a study or a tune runs: only on a terminal
// and when wanted (not --quiet).

#include <chrono>
#include <cstdint>
#include <string>

// "1:05" or "1:02:05".
std::string Clock(double seconds);

class TProgressLine {
 public:
  explicit TProgressLine(bool wanted);
  ~TProgressLine();
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // A study's runs: done, total, elapsed and the time left.
  void Runs(uint64_t done, uint64_t total);
  // A search's probes.
  void Probes(uint64_t done);
  // Any line (unchanged lines are not drawn again).
  void Show(const std::string& line);
  // Seconds since the line was made.
  double Elapsed() const;
  // Before other text goes to the same terminal.
  void Clear();

 private:
  bool FOn;
  bool FShown = false;
  std::string FLast;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};
