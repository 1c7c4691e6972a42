/*
 * Helpers for commands that carry out many runs: error messages, the worker count, SIGINT and SVG
 * files. After CatchInterrupts a SIGINT only raises a flag, which callers have to poll through
 * InterruptFlag. File failures leave as TFileError.
 */
#include "cli_run.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "palette.h"
#include "script_errors.h"
#include "svg_canvas.h"

namespace {

std::atomic<bool> gCancel{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  // exchange returns the old value: false at the first signal, which just sets the flag, true at
  // the second. _exit may be called in a signal handler, where exit may not; it flushes no stdio
  // buffers.
  if (gCancel.exchange(true)) _exit(kInterrupted);
}

}  // namespace

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "vanesim-cli: %s\n", message.c_str());
  return status;
}

int WorkerCount(int requested) {
  if (requested > 0) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

const std::atomic<bool>& InterruptFlag() { return gCancel; }

void CheckFolderWritable(const std::string& file) {
  if (file.empty()) return;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  errno = 0;
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
    throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
  }
}

void WriteSvg(const std::string& file, const std::function<void(Canvas&)>& paint) {
  SvgCanvas canvas(kPlotWidth, kPlotHeight, kPlotBackground);
  paint(canvas);
  if (const std::optional<TIoError> error = canvas.WriteFile(file)) throw TFileError(*error);
}
