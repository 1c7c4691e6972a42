#include "tune_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "command_support.h"
#include "output_checks.h"
#include "number_text.h"
#include "output_lock.h"
#include "pareto.h"
#include "quoted_text.h"
#include "result_provenance.h"
#include "script_errors.h"
#include "study_run.h"
#include "text_file.h"
#include "tune_csv.h"
#include "tune_file.h"
#include "tune_options.h"
#include "tune_plot.h"
#include "tune_report.h"
#include "tune_search.h"

namespace {

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "vanesim-cli: %s\n", message.c_str());
  return status;
}

bool HoldsSomething(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && info.st_size > 0;
}

// Every file the tune reads and writes, checked before anything runs; 0 when all is well, else
// the exit status, the reason said.
int CheckFiles(const TTuneOptions& options, const TStudyScript& script, uint64_t runs) {
  TFileChecks files;
  files.Input(options.File, "the tune file");
  AddRunFiles(files, script, runs, {options.Output, options.BestFile, options.PlotFile});
  if (!options.Output.empty()) {
    if (options.Resume) {
      files.InputOutput(options.Output, "-o");
    } else {
      files.Output(options.Output, "-o");
    }
    AddResultSideFiles(files, options.Output);
  }
  if (!options.BestFile.empty()) files.Output(options.BestFile, "--best");
  if (!options.PlotFile.empty()) files.Output(options.PlotFile, "--plot");
  const std::optional<TFileProblem> problem = files.Check();
  if (!problem) return 0;
  return Fail(problem->Kind == TFileProblemKind::Clash ? 2 : 1, problem->Message);
}

// Where each row's front cell stands in the CSV and what it holds, so that the cells of points
// that a later point dominated can be turned from 1 into 0 when the tune ends.
struct TFrontCells {
  std::vector<uint64_t> At;
  std::vector<char> Cell;
};

// Turns every front cell into what the final front says, in place; throws TFileError.
void PatchFront(const std::string& file, const TTuneFile& tune, const std::vector<TTunePoint>& points,
                const TFrontCells& cells) {
  std::vector<char> final(points.size(), '0');
  for (size_t i : TuneFront(tune, points)) final[i] = '1';
  int fd = -1;
  for (size_t i = 0; i < points.size() && i < cells.Cell.size(); ++i) {
    if (cells.Cell[i] == final[i]) continue;
    errno = 0;
    if (fd < 0) fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || pwrite(fd, &final[i], 1, static_cast<off_t>(cells.At[i])) != 1) {
      const int error = errno;
      if (fd >= 0) close(fd);
      throw TFileError(TIoError::FromErrno(TIoAction::Write, file, error));
    }
  }
  if (fd >= 0 && close(fd) != 0) throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
}

// What --resume keeps of an earlier output: its evaluations, and where their front cells are.
struct TResumed {
  std::vector<TTunePoint> Points;
  TFrontCells Cells;
  uint64_t Bytes = 0;  // the header and the complete rows; 0: write the file anew
};

// Reads the earlier output and cuts it after its last complete row; false with the reason when
// it is not this tune's.
bool ReadResumed(const std::string& file, const TTuneFile& tune, TResumed& resumed, std::string& error) {
  std::string text;
  if (const std::optional<TIoError> failed = ReadTextFile(file, text)) throw TFileError(*failed);
  TTuneCsvRead read;
  if (!ReadTuneCsv(text, tune, read, error)) {
    error = Printable(file) + ": " + error;
    return false;
  }
  resumed.Points = std::move(read.Points);
  resumed.Bytes = read.CompleteBytes;
  for (size_t i = 0; i < resumed.Points.size(); ++i) {
    const uint64_t end = i + 1 < read.RowStarts.size() ? read.RowStarts[i + 1] : read.CompleteBytes;
    resumed.Cells.At.push_back(end - 2);
  }
  resumed.Cells.Cell = std::move(read.Front);
  if (read.CompleteBytes < text.size()) {
    errno = 0;
    if (truncate(file.c_str(), static_cast<off_t>(read.CompleteBytes)) != 0) {
      throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
    }
  }
  return true;
}

// The progress line's text: the generation, the evaluations and the best so far.
class TTuneProgressText {
 public:
  explicit TTuneProgressText(const TTuneFile& tune) : FTune(tune) {}

  void Add(const TTunePoint& point) {
    if (!point.Feasible) return;
    if (FTune.Objectives.size() == 2) {
      ++FFeasible;
      return;
    }
    if (!FBest || RanksBefore(FTune, point, *FBest)) FBest = point;
  }
  std::string Line(const TTuneProgress& p, double elapsed) const {
    // A search whose points were asked for again (costing nothing) may go on beyond the
    // generations its share of the budget makes.
    std::string line = "generation " + std::to_string(p.Generation + 1);
    if (p.Generation < FTune.Shape.Generations) {
      line += '/';
      line += std::to_string(FTune.Shape.Generations);
    }
    line += ", evaluations " + std::to_string(p.Evaluations) + "/" + std::to_string(p.Budgeted);
    if (FTune.Objectives.size() == 2) {
      line += ", " + std::to_string(FFeasible) + " feasible";
    } else if (FBest) {
      line += ", best " + ReportNumber(*FBest->Objectives[0]);
    }
    return line + ", " + ClockText(elapsed) + " elapsed";
  }

 private:
  const TTuneFile& FTune;
  std::optional<TTunePoint> FBest;
  uint64_t FFeasible = 0;
};

// The picture's size: the study's plots'.
constexpr int kTunePlotWidth = 1000, kTunePlotHeight = 640;

std::string TuneName(const TTuneOptions& options) { return std::filesystem::path(options.File).filename().string(); }

int Tune(const TTuneOptions& options, const std::string& command) {
  std::string text;
  if (const std::optional<TIoError> error = ReadTextFile(options.File, text, kMaxStudyFileBytes)) {
    return Fail(1, FileErrorText(*error));
  }
  TTuneFile tune;
  TStudyError error;
  TStudy study;
  TStudyScript script;
  const bool parsed = ParseTuneFile(text, tune, error);
  if (parsed) {
    study.Script = tune.Script;
    study.RunCount = TuneRunCount(tune);
  }
  if (!parsed || !PrepareStudyScript(study, script, error)) {
    return Fail(2, Printable(options.File) + ":" + std::to_string(error.Line) + ": " + error.What);
  }
  PrintScriptWarnings(options.File, script);
  if (const int status = CheckFiles(options, script, study.RunCount)) return status;
  // One writer at a time: a second one says who holds the file and stops.
  std::optional<TOutputLock> lock;
  if (!options.Output.empty() && IsRegularOrNew(options.Output)) {
    std::string held;
    lock = TOutputLock::Take(options.Output, command, held);
    if (!lock) return Fail(1, held);
  }
  // What changes a tune's rows: the program and the tune file's bytes (the budget, the seeds and
  // the search's seed are in them; -j changes nothing).
  const TProvenance made = TProvenance::Of("tune", text);

  TResumed resumed;
  const bool resuming = options.Resume && HoldsSomething(options.Output);
  if (resuming) {
    if (const std::string differs = CheckProvenance(options.Output, made); !differs.empty()) return Fail(2, differs);
    std::string wrong;
    if (!ReadResumed(options.Output, tune, resumed, wrong)) return Fail(2, wrong);
  }
  // An output that cannot be written fails here, before any run.
  std::optional<TCommandOutput> out;
  uint64_t written = resumed.Bytes;
  if (!options.Output.empty()) {
    // The sidecar goes out before the first row, so that a stopped tune's file has it.
    if (!resuming && IsRegularOrNew(options.Output)) {
      if (const std::optional<TIoError> failed = WriteProvenance(options.Output, made)) throw TFileError(*failed);
    }
    out.emplace(options.Output, written > 0);
    if (written == 0) {
      const std::string header = TuneCsvHeader(tune);
      out->Write(header);
      written = header.size();
    }
  }

  CatchInterrupts();
  TProgressLine progress(!options.Quiet);
  TTuneProgressText progressText(tune);
  TFrontCells cells = std::move(resumed.Cells);
  std::vector<std::vector<double>> frontSoFar;  // the feasible points' minimised objectives so far
  const bool fronted = tune.Objectives.size() == 2;
  TTuneHooks hooks;
  hooks.Progress = [&](const TTuneProgress& p) { progress.Show(progressText.Line(p, progress.Elapsed())); };
  hooks.Evaluated = [&](const TTunePoint& point, bool fresh) {
    progressText.Add(point);
    bool front = false;
    if (fronted && point.Feasible) {
      std::vector<double> objectives = MinimisedObjectives(tune, point);
      front = std::none_of(frontSoFar.begin(), frontSoFar.end(),
                           [&](const std::vector<double>& other) { return Dominates(other, objectives); });
      frontSoFar.push_back(std::move(objectives));
    }
    if (!fresh || !out) return;
    const std::string row = TuneCsvRow(tune, point, front);
    out->Write(row);
    if (fronted) {
      cells.At.push_back(written + TuneCsvFrontOffset(row));
      cells.Cell.push_back(front ? '1' : '0');
    }
    written += row.size();
  };
  TPoolOptions pool;
  pool.Workers = WorkerCount(options.Workers);
  pool.Cancel = &InterruptFlag();

  TTuneOutcome outcome;
  try {
    outcome = RunTune(tune, script, pool, resumed.Points, hooks);
  } catch (const TTuneMismatch& mismatch) {
    progress.Clear();
    return Fail(2, Printable(options.Output) + ": " + mismatch.what());
  }
  if (out) {
    out->Close();
    // Only a regular file can be written in place: a pipe (-o /dev/stdout) keeps each row's
    // front as it was written, whether an earlier point dominated it.
    if (fronted && IsRegularOrNew(options.Output)) PatchFront(options.Output, tune, outcome.Points, cells);
  }

  const std::optional<size_t> best = BestPoint(tune, outcome.Points);
  std::optional<TTuneRecheck> recheck;
  if (best && !outcome.Interrupted) {
    TTuneRecheck checked;
    checked.Seeds = RecheckSeeds(tune);
    const uint64_t perPoint = tune.Seeds.Line != 0 ? tune.Seeds.Count() : 1;
    progress.Show("re-check on " + std::to_string(checked.Seeds.size()) + " seeds, " + ClockText(progress.Elapsed()) +
                  " elapsed");
    if (EvaluateOnSeeds(tune, script, pool, outcome.Points[*best].Values, checked.Seeds,
                        outcome.Points.size() * perPoint, checked.Point)) {
      recheck = std::move(checked);
    } else {
      outcome.Interrupted = true;
    }
  }
  progress.Clear();
  std::fputs(TuneReport(tune, outcome.Points, outcome.Interrupted, recheck ? &*recheck : nullptr).c_str(), stdout);
  if (!options.BestFile.empty()) {
    if (best) {
      const std::string bestScript = BestPointScript(tune, outcome.Points[*best], TuneName(options));
      if (const std::optional<TIoError> failed = WriteTextFile(options.BestFile, bestScript)) {
        return Fail(1, FileErrorText(*failed));
      }
    } else {
      Fail(0, "no feasible point: " + options.BestFile + " is not written");
    }
  }
  // An interrupted tune's picture shows the points that finished.
  if (!options.PlotFile.empty()) {
    WriteSvgPicture(options.PlotFile, kTunePlotWidth, kTunePlotHeight,
                    [&](Canvas& canvas) { PaintTunePlot(canvas, tune, outcome.Points, TuneName(options)); });
  }
  if (outcome.Interrupted) {
    return Fail(kInterrupted, "interrupted: " + std::to_string(outcome.Points.size()) + " of " +
                                  std::to_string(tune.Shape.Evaluations()) + " evaluations done");
  }
  return 0;
}

}  // namespace

int RunTuneCommand(const std::vector<std::string_view>& args) {
  const TTuneParse parsed = ParseTuneCommandLine(args);
  if (!parsed.Error.empty()) return Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  std::string command = "vanesim-cli tune";
  for (std::string_view arg : args) {
    command += ' ';
    command += arg;
  }
  try {
    return Tune(parsed.Options, command);
  } catch (const TFileError& e) {
    return Fail(1, e.what());
  }
}
