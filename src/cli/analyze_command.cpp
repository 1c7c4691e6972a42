#include "analyze_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "analysis_report.h"
#include "results_table.h"
#include "run_plan.h"
#include "script_errors.h"
#include "study_analysis.h"
#include "study_file.h"
#include "text_file.h"

namespace {

constexpr const char* kProgram = "vanesim-cli";

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// Whether two names are one existing file (so that an output would overwrite an input).
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// An output that would overwrite an input or the other output: "" when there is none.
std::string OutputClash(const TAnalyzeOptions& o) {
  for (const std::string* out : {&o.Output, &o.PlotFile}) {
    if (out->empty()) continue;
    for (const std::string* in : {&o.Study, &o.Results}) {
      if (*out == *in || SameFile(*out, *in)) return *out + " is an input of the analysis: write the output elsewhere";
    }
  }
  if (!o.Output.empty() && o.Output == o.PlotFile) return "-o and --plot name the same file " + o.Output;
  return "";
}

}  // namespace

int RunAnalysis(const TAnalyzeOptions& options) {
  std::string text;
  if (const std::optional<TIoError> error = ReadTextFile(options.Study, text)) return Fail(1, FileErrorText(*error));
  TStudy study;
  TStudyError studyError;
  if (!ParseStudy(text, study, studyError)) {
    return Fail(2, options.Study + ":" + std::to_string(studyError.Line) + ": " + studyError.What);
  }
  if (const std::string refusal = AnalysisRefusal(study); !refusal.empty()) {
    return Fail(2, options.Study + " is " + refusal + ": analyze takes combine sobol, morris and oat studies");
  }
  if (const std::string clash = OutputClash(options); !clash.empty()) return Fail(2, clash);
  std::string results;
  if (const std::optional<TIoError> error = ReadTextFile(options.Results, results)) {
    return Fail(1, FileErrorText(*error));
  }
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
    if (const std::optional<TIoError> failed = WriteTextFile(options.Output, AnalysisCsv(analysis))) {
      return Fail(1, FileErrorText(*failed));
    }
  }
  return 0;
}

int RunAnalyzeCommand(const std::vector<std::string_view>& args) {
  const TAnalyzeParse parsed = ParseAnalyzeCommandLine(args);
  if (!parsed.Error.empty()) return Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  return RunAnalysis(parsed.Options);
}
