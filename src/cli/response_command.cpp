#include "response_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "command_support.h"
#include "output_checks.h"
#include "output_lock.h"
#include "quoted_text.h"
#include "response_file.h"
#include "response_options.h"
#include "response_plot.h"
#include "response_results.h"
#include "response_run.h"
#include "result_provenance.h"
#include "script_errors.h"
#include "study_run.h"
#include "text_file.h"

namespace {

constexpr const char* kProgram = "vanesim-cli";
// The Bode plot's size: two panels of a useful height over one frequency axis.
constexpr int kBodeWidth = 1000, kBodeHeight = 720;

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// Every file the command reads and writes, checked before anything runs; 0 when all is well,
// else the exit status, the reason said.
int CheckFiles(const TResponseOptions& options) {
  TFileChecks files;
  files.Input(options.File, "the response file");
  files.Output("", "the table");  // standard output
  if (!options.Output.empty()) {
    files.Output(options.Output, "-o");
    AddResultSideFiles(files, options.Output);
  }
  if (!options.PlotFile.empty()) files.Output(options.PlotFile, "--plot");
  const std::optional<TFileProblem> problem = files.Check();
  if (!problem) return 0;
  return Fail(problem->Kind == TFileProblemKind::Clash ? 2 : 1, problem->Message);
}

int RunResponse(const TResponseOptions& options, const std::string& command) {
  try {
    std::string text;
    if (const std::optional<TIoError> error = ReadTextFile(options.File, text, kMaxStudyFileBytes)) {
      return Fail(1, FileErrorText(*error));
    }
    TResponseFile file;
    TStudyError error;
    TStudyScript script;
    const auto bad_file = [&] {
      return Fail(2, Printable(options.File) + ":" + std::to_string(error.Line) + ": " + error.What);
    };
    if (!ParseResponseFile(text, file, error) || !PrepareStudyScript(file.Setup, script, error)) return bad_file();
    PrintScriptWarnings(options.File, script);
    const TResponseSetup setup = ResponseSetup(file, script);
    if (!CheckResponseSetup(file, setup, error)) return bad_file();
    if (const int status = CheckFiles(options)) return status;

    // One writer at a time: a second one says who holds the file and stops. The rows depend on
    // the response file alone (not on -j): its bytes are the provenance, written before the
    // first row.
    std::optional<TOutputLock> lock;
    std::optional<TCommandOutput> csv;  // opened before any run: an unwritable output fails first
    if (!options.Output.empty()) {
      if (IsRegularOrNew(options.Output)) {
        std::string held;
        lock = TOutputLock::Take(options.Output, command, held);
        if (!lock) return Fail(1, held);
        const TProvenance made = TProvenance::Of("response", text);
        if (const std::optional<TIoError> failed = WriteProvenance(options.Output, made)) throw TFileError(*failed);
      }
      csv.emplace(options.Output, false);
      csv->Write(ResponseCsvHeader());
    }
    CatchInterrupts();
    TProgressLine progress(!options.Quiet);
    const bool sharesTerminal = isatty(STDOUT_FILENO) && isatty(STDERR_FILENO);
    TPoolOptions pool;
    pool.Workers = WorkerCount(options.Workers);
    pool.Cancel = &InterruptFlag();
    pool.Progress = [&](uint64_t done, uint64_t total) { progress.Count("frequencies", done, total); };
    TResponseResults results(file);
    TCommandOutput table("", false);  // standard output, every piece flushed and checked
    table.Write(ResponseTableHeader());
    const uint64_t total = file.Frequencies.size();
    progress.Count("frequencies", 0, total);
    const uint64_t done = RunResponseSweep(file, script, setup, pool, [&](TFrequencyResult& result) {
      std::string lines, rows;
      for (const TResponsePoint& point : results.Add(result)) {
        lines += ResponseTableRow(point);
        rows += ResponseCsvRow(point);
      }
      if (sharesTerminal) progress.Clear();
      table.Write(lines);
      if (csv) csv->Write(rows);
    });
    progress.Clear();
    if (csv) csv->Close();
    const std::string name = std::filesystem::path(options.File).filename().string();
    if (!options.PlotFile.empty()) {
      // An interrupted sweep's plot shows the frequencies that finished.
      const TBodePlot plot = ResponseBodePlot(file, results, setup, name);
      WriteSvgPicture(options.PlotFile, kBodeWidth, kBodeHeight, [&](Canvas& canvas) { PaintBodePlot(canvas, plot); });
    }
    if (done < total) {
      return Fail(kInterrupted,
                  "interrupted: " + std::to_string(done) + " of " + std::to_string(total) + " frequencies written");
    }
    table.Write("\n");
    table.Write(ResponseFigures(file, results, setup));
    return 0;
  } catch (const TFileError& e) {
    return Fail(1, e.what());
  }
}

}  // namespace

int RunResponseCommand(const std::vector<std::string_view>& args) {
  const TResponseParse parsed = ParseResponseCommandLine(args);
  if (!parsed.Error.empty()) return Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  std::string command = "vanesim-cli response";
  for (std::string_view arg : args) {
    command += ' ';
    command += arg;
  }
  return RunResponse(parsed.Options, command);
}
