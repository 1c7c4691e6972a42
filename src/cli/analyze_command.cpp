#include "analyze_command.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis_plot.h"
#include "analysis_report.h"
#include "number_text.h"
#include "output_checks.h"
#include "output_lock.h"
#include "result_provenance.h"
#include "command_support.h"
#include "results_table.h"
#include "run_plan.h"
#include "script_errors.h"
#include "study_analysis.h"
#include "study_file.h"
#include "text_file.h"

namespace {

constexpr const char* kProgram = "vanesim-cli";
// A study of a million runs writes about half a gigabyte of CSV: a results file is read whole,
// up to four times that.
constexpr size_t kMaxResultsBytes = size_t{2} << 30;
// The picture's size, as a study's plots: room for four panels side by side and a legend row.
constexpr int kPlotWidth = 1000, kPlotHeight = 640;

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// Every file the analysis reads and writes, checked before it reads the results; 0 when all is
// well, else the exit status, the reason said.
int CheckFiles(const TAnalyzeOptions& o) {
  TFileChecks files;
  files.Input(o.Study, "the study file");
  files.Input(o.Results, "the results");
  if (!o.Output.empty()) {
    files.Output(o.Output, "-o");
    AddResultSideFiles(files, o.Output);
  }
  if (!o.PlotFile.empty()) files.Output(o.PlotFile, "--plot");
  const std::optional<TFileProblem> problem = files.Check();
  if (!problem) return 0;
  return Fail(problem->Kind == TFileProblemKind::Clash ? 2 : 1, problem->Message);
}

// What the study writes into its CSV's sidecar: a CSV with a sidecar must be this study's,
// whole (a shard's part is not).
TProvenance StudyCsvProvenance(const std::string& studyText) {
  TProvenance made = TProvenance::Of("study", studyText);
  made.Set("shard", "0/1");
  return made;
}

// What made the estimates: the study, its results and every option that changes them.
TProvenance AnalysisProvenance(const std::string& studyText, const std::string& results, const TAnalyzeOptions& o) {
  TProvenance made = TProvenance::Of("analyze", studyText);
  made.Set("results_sha256", Sha256Hex(results));
  std::string metrics;
  for (const std::string& m : o.Metrics) metrics += (metrics.empty() ? "" : ",") + m;
  made.Set("metrics", metrics.empty() ? "every one with numbers" : metrics);
  made.Set("bootstrap", std::to_string(o.Bootstrap.Resamples));
  made.Set("confidence", ShortestText(o.Bootstrap.Confidence));
  made.Set("seed", std::to_string(o.Bootstrap.Seed));
  return made;
}

}  // namespace

int RunAnalysis(const TAnalyzeOptions& options) {
  std::string text;
  if (const std::optional<TIoError> error = ReadTextFile(options.Study, text, kMaxStudyFileBytes)) {
    return Fail(1, FileErrorText(*error));
  }
  TStudy study;
  TStudyError studyError;
  if (!ParseStudy(text, study, studyError)) {
    return Fail(2, options.Study + ":" + std::to_string(studyError.Line) + ": " + studyError.What);
  }
  if (const std::string refusal = AnalysisRefusal(study); !refusal.empty()) {
    return Fail(2, options.Study + " is " + refusal + ": analyze takes combine sobol, morris and oat studies");
  }
  if (const int status = CheckFiles(options)) return status;
  // A results file with a sidecar must be this whole study's.
  if (std::filesystem::exists(ProvenancePath(options.Results))) {
    if (const std::string differs = CheckProvenance(options.Results, StudyCsvProvenance(text)); !differs.empty()) {
      return Fail(2, differs);
    }
  }
  std::optional<TOutputLock> lock;
  if (!options.Output.empty() && IsRegularOrNew(options.Output)) {
    std::string held;
    lock = TOutputLock::Take(options.Output, "vanesim-cli analyze " + options.Study + " " + options.Results, held);
    if (!lock) return Fail(1, held);
  }
  std::string results;
  if (const std::optional<TIoError> error = ReadTextFile(options.Results, results, kMaxResultsBytes)) {
    return Fail(1, FileErrorText(*error));
  }
  const TProvenance made = AnalysisProvenance(text, results, options);
  const TRunPlan plan(study);
  TResultsTable table;
  std::string error;
  if (!ReadResultsTable(results, plan, table, error)) return Fail(2, options.Results + ": " + error);
  results.clear();
  results.shrink_to_fit();

  TAnalysisOptions analysisOptions;
  analysisOptions.Metrics = options.Metrics;
  analysisOptions.Bootstrap = options.Bootstrap;
  TStudyAnalysis analysis;
  if (!AnalyseStudy(study, plan, table, analysisOptions, analysis, error)) {
    return Fail(2, options.Results + ": " + error);
  }
  const std::string report = AnalysisReport(analysis);
  errno = 0;
  if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size() || std::fflush(stdout) != 0) {
    return Fail(1, FileErrorText(TIoError::FromErrno(TIoAction::Write, "standard output", errno)));
  }
  for (const std::string& warning : AnalysisWarnings(analysis)) {
    std::fprintf(stderr, "%s: warning: %s\n", kProgram, warning.c_str());
  }
  if (!options.Output.empty()) {
    std::optional<TIoError> failed;
    if (IsRegularOrNew(options.Output)) failed = WriteProvenance(options.Output, made);
    if (!failed) failed = WriteTextFile(options.Output, AnalysisCsv(analysis));
    if (failed) return Fail(1, FileErrorText(*failed));
  }
  if (!options.PlotFile.empty()) {
    if (analysis.Metrics.size() > kMaxAnalysisPanels) {
      std::string shown;
      for (size_t k : PlottedMetrics(analysis)) shown += (shown.empty() ? "" : ", ") + analysis.Metrics[k].Metric;
      std::fprintf(stderr, "%s: note: the plot shows %zu of the %zu metrics: %s (--metric chooses them)\n", kProgram,
                   kMaxAnalysisPanels, analysis.Metrics.size(), shown.c_str());
    }
    try {
      const std::string name = std::filesystem::path(options.Study).filename().string();
      WriteSvgPicture(options.PlotFile, kPlotWidth, kPlotHeight,
                      [&](Canvas& canvas) { PaintAnalysisPlot(canvas, analysis, name); });
    } catch (const TFileError& e) {
      return Fail(1, e.what());
    }
  }
  return 0;
}

int RunAnalyzeCommand(const std::vector<std::string_view>& args) {
  const TAnalyzeParse parsed = ParseAnalyzeCommandLine(args);
  if (!parsed.Error.empty()) return Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  // Results a study is still writing are not whole yet (study --analyze reads its own, done).
  if (const std::optional<std::string> writer = TOutputLock::WrittenBy(parsed.Options.Results)) return Fail(1, *writer);
  return RunAnalysis(parsed.Options);
}
