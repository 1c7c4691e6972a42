#include "response_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "command_support.h"
#include "quoted_text.h"
#include "response_file.h"
#include "response_options.h"
#include "response_plot.h"
#include "response_results.h"
#include "response_run.h"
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

int RunResponse(const TResponseOptions& options) {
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
    const TResponseSetup setup = ResponseSetup(file, script);
    if (!CheckResponseSetup(file, setup, error)) return bad_file();
    CheckFolderWritable(options.PlotFile);

    std::optional<TCommandOutput> csv;  // opened before any run: an unwritable output fails first
    if (!options.Output.empty()) {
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
  return RunResponse(parsed.Options);
}
