#pragma once
// What the commands that run many runs share (`study`, and the analyses beside it): the SIGINT
// that lets the runs under way finish, the progress line on standard error, the output written
// piece by piece and flushed at once, the worker count, and the pictures written when the runs
// are done.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "canvas.h"
#include "output_checks.h"
#include "study_run.h"

inline constexpr int kInterrupted = 130;

// Set by the first SIGINT after CatchInterrupts; a second one ends the program at once with
// status 130 (every written piece has been flushed, so an output is complete up to its last
// full line).
std::atomic<bool>& InterruptFlag();
void CatchInterrupts();

// "1:05" or "1:02:05".
std::string ClockText(double seconds);

// One line on standard error, redrawn in place; only on a terminal and without --quiet.
class TProgressLine {
 public:
  explicit TProgressLine(bool wanted);
  ~TProgressLine() { Clear(); }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // "runs 3/10, 0:05 elapsed, 0:12 left", with `what` in the place of "runs".
  void Count(std::string_view what, uint64_t done, uint64_t total);
  void Runs(uint64_t done, uint64_t total) { Count("runs", done, total); }
  void Probes(uint64_t done);
  // Any line of the command's own ("generation 3/15, ..."), unchanged lines not drawn again.
  void Show(const std::string& line) {
    if (FOn) Draw(line);
  }
  // Seconds since the line was made.
  double Elapsed() const;
  // Before other text goes to the same terminal.
  void Clear();

 private:
  void Draw(const std::string& line);

  bool FOn;
  bool FShown = false;
  std::string FLast;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

// Where a command's CSV or report goes: standard output or FILE, every piece flushed at once.
class TCommandOutput {
 public:
  // Empty `file`: standard output. Throws TFileError when FILE cannot be opened. `append`
  // keeps what FILE holds.
  TCommandOutput(const std::string& file, bool append);
  ~TCommandOutput();
  TCommandOutput(const TCommandOutput&) = delete;
  TCommandOutput& operator=(const TCommandOutput&) = delete;

  bool IsStandardOutput() const { return !FOwned; }
  // Throws TFileError when the piece cannot be written.
  void Write(std::string_view text);
  void Close();

 private:
  std::string FName;
  std::FILE* FStream = nullptr;
  bool FOwned = false;
};

// A study script's warnings on standard error, once each: "vanesim-cli: FILE:LINE: warning: ...".
void PrintScriptWarnings(const std::string& file, const TStudyScript& script);

// The workers a command runs: the number asked for, or one per hardware thread for 0.
int WorkerCount(int requested);

// A picture is written when its runs are done: a folder it cannot go into fails before they run.
// Throws TFileError; an empty name is no picture.
void CheckFolderWritable(const std::string& file);

// Paints a picture of width x height into an SVG file; throws TFileError when it cannot be
// written.
void WriteSvgPicture(const std::string& file, int width, int height, const std::function<void(Canvas&)>& paint);

// The runs' own files among a command's outputs, checked with them before any run: run 0's file of
// each `record` and `paint` line, and any run's (below `runs`) that one of the `named` outputs is
// (each once: a run may write one file by two lines).
void AddRunFiles(TFileChecks& files, const TStudyScript& script, uint64_t runs, const std::vector<std::string>& named);

// The files beside a result `-o FILE` among a command's outputs: FILE.provenance, FILE.lock and,
// for a study (`rowsSetAside`), FILE.kept (the rows a resume set aside), so that no picture lands
// on them (one over FILE.lock would go with the lock, one over FILE.kept would replace the rows
// set aside). Nothing for an output that has none (standard output, a device).
void AddResultSideFiles(TFileChecks& files, const std::string& output, bool rowsSetAside = false);
