/*
 * Carries a many-run command from its checks to its results. Before the runs, AddRunFiles and
 * AddResultSideFiles register the files the command will write and CheckFolderWritable tests a
 * picture's folder. During them, TProgressLine redraws its line on standard error, TCommandOutput
 * flushes each piece, and SIGINT sets a flag to be polled. WriteSvgPicture draws afterwards. File
 * failures leave as TFileError.
 */
#include "command_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>

#include "output_lock.h"
#include "palette.h"
#include "result_provenance.h"
#include "run_file_name.h"
#include "script_errors.h"
#include "study_resume.h"
#include "svg_canvas.h"

namespace {

std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  if (gInterrupted.exchange(true)) _exit(kInterrupted);
}

}  // namespace

std::atomic<bool>& InterruptFlag() { return gInterrupted; }

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

std::string ClockText(double seconds) {
  // Rounded before the form is chosen, so 3599.6 becomes 3600 and prints as 1:00:00, not 60:00.
  const auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

// When standard error goes to a file or a pipe the line stays off, which keeps the control codes
// of Draw out of it.
TProgressLine::TProgressLine(bool wanted) : FOn(wanted && isatty(STDERR_FILENO)) {}

void TProgressLine::Count(std::string_view what, uint64_t done, uint64_t total) {
  if (!FOn) return;
  const double elapsed = Elapsed();
  std::string line = std::string(what) + " " + std::to_string(done) + "/" + std::to_string(total) + ", " +
                     ClockText(elapsed) + " elapsed";
  // The time left assumes the mean pace so far: 3 of 10 done in 5 s gives 5 / 3 * 7, about 12 s.
  // The test avoids a division by zero at the start and an unsigned wrap of total - done.
  if (done > 0 && done < total) {
    line += ", " + ClockText(elapsed / static_cast<double>(done) * static_cast<double>(total - done)) + " left";
  }
  Draw(line);
}

void TProgressLine::Probes(uint64_t done) {
  if (FOn) Draw("search: " + std::to_string(done) + " probes, " + ClockText(Elapsed()) + " elapsed");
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

void TProgressLine::Draw(const std::string& line) {
  // After Clear the same line has to be drawn again, hence the test of FShown.
  if (line == FLast && FShown) return;
  FLast = line;
  // The carriage return goes back to the line's start and the escape code erases what a longer
  // earlier line left behind.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  FShown = true;
}

TCommandOutput::TCommandOutput(const std::string& file, bool append) : FName(file.empty() ? "standard output" : file) {
  if (file.empty()) {
    FStream = stdout;
    return;
  }
  errno = 0;
  FStream = std::fopen(file.c_str(), append ? "a" : "w");
  if (!FStream) throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
  FOwned = true;
}

TCommandOutput::~TCommandOutput() {
  // A failure to close is lost here, so a caller that must know of it calls Close first.
  if (FOwned && FStream) std::fclose(FStream);
}

void TCommandOutput::Write(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), FStream) != text.size() || std::fflush(FStream) != 0) {
    throw TFileError(TIoError::FromErrno(TIoAction::Write, FName, errno));
  }
}

void TCommandOutput::Close() {
  if (!FOwned) return;
  std::FILE* stream = FStream;
  // Cleared before fclose, so the destructor does not close the stream again, even when the throw
  // below unwinds. Write must not follow Close on a file, as no stream is left.
  FStream = nullptr;
  errno = 0;
  if (std::fclose(stream) != 0) throw TFileError(TIoError::FromErrno(TIoAction::Write, FName, errno));
}

void PrintScriptWarnings(const std::string& file, const TStudyScript& script) {
  for (const TStudyError& warning : script.Warnings) {
    std::fprintf(stderr, "vanesim-cli: %s:%d: warning: %s\n", file.c_str(), warning.Line, warning.What.c_str());
  }
}

int WorkerCount(int requested) {
  if (requested > 0) return requested;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; one worker then does the runs.
  return cores > 0 ? static_cast<int>(cores) : 1;
}

void CheckFolderWritable(const std::string& file) {
  if (file.empty()) return;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  errno = 0;
  // A bare name such as plot.svg has an empty parent path, which stands for the current folder.
  if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
    throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
  }
}

void WriteSvgPicture(const std::string& file, int width, int height, const std::function<void(Canvas&)>& paint) {
  // Written as it is drawn: a picture of very many elements holds no more than a piece of it.
  SvgCanvas canvas(width, height, kPlotBackground);
  if (const std::optional<TIoError> error = canvas.StartFile(file)) throw TFileError(*error);
  paint(canvas);
  if (const std::optional<TIoError> error = canvas.FinishFile()) throw TFileError(*error);
}

void AddRunFiles(TFileChecks& files, const TStudyScript& script, uint64_t runs, const std::vector<std::string>& named) {
  std::set<std::string> added;
  auto runFile = [&](const TRunFileLine& file, uint64_t run) {
    const std::string name = RunFileName(file.Name, run);
    // Names are compared in normalized form, so out/./a.csv and out/a.csv count once. The disk is
    // not consulted.
    if (added.insert(std::filesystem::path(name).lexically_normal().string()).second) {
      files.Output(name, "the file {} that line " + std::to_string(file.Line) + " writes in run " + std::to_string(run));
    }
  };
  for (const TRunFileLine& file : script.Files) {
    if (runs > 0) runFile(file, 0);
    for (const std::string& other : named) {
      // Works backwards from a named output to the run that would write it, which avoids listing
      // the files of all runs. A run number of runs or above is never reached and cannot collide.
      const std::optional<uint64_t> run = other.empty() ? std::nullopt : RunOfFileName(file.Name, other);
      if (run && *run < runs) runFile(file, *run);
    }
  }
}

void AddResultSideFiles(TFileChecks& files, const std::string& output, bool rowsSetAside) {
  if (!IsRegularOrNew(output)) return;
  files.Output(ProvenancePath(output), "the provenance of -o");
  files.Output(TOutputLock::LockPath(output), "the lock file {} of -o");
  if (rowsSetAside) files.Output(TStudyResume::SideFile(output), "the side file {} of -o (the rows a resume sets aside)");
}
