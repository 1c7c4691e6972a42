#include "study_command.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "analyze_command.h"
#include "command_support.h"
#include "output_checks.h"
#include "output_lock.h"
#include "peak_memory.h"
#include "plan_listing.h"
#include "quoted_text.h"
#include "result_provenance.h"
#include "run_file_name.h"
#include "run_list.h"
#include "run_plan.h"
#include "script_errors.h"
#include "stability_search.h"
#include "study_analysis.h"
#include "study_csv.h"
#include "study_merge.h"
#include "study_file.h"
#include "study_options.h"
#include "study_plot.h"
#include "study_plot_data.h"
#include "study_pool.h"
#include "study_resume.h"
#include "study_run.h"
#include "text_file.h"

namespace {

constexpr const char* kProgram = "vanesim-cli";
// A search whose answers change more than once along its probes: its report lists the changes.
constexpr int kNotMonotone = 3;

int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// The pictures' size: wide enough for three panels side by side and a legend in one row.
constexpr int kPlotWidth = 1000, kPlotHeight = 640;

// What --plot and --traces ask of the study; "" when it has it.
std::string CheckPictures(const TStudy& study, const TRunPlan& plan, const TStudyOptions& options) {
  if (!options.PlotFile.empty() && ChooseStudyPlot(study) == TStudyPlotKind::None) {
    return study.Search ? "a search study has no plot" : "a study that varies nothing has no plot";
  }
  if (options.TracesFile.empty()) return "";
  if (study.Search) return "a search study has no traces";
  std::vector<uint64_t> named = options.TracedRuns;
  if (options.Baseline) named.push_back(*options.Baseline);
  for (uint64_t run : named) {
    if (run >= plan.Count()) {
      return "run " + std::to_string(run) + " is not in this study, which has " + std::to_string(plan.Count()) +
             " runs";
    }
  }
  return "";
}

// The runs whose samples --traces draws, increasing: those of --runs, else the first ones, with
// the baseline among them.
std::vector<uint64_t> TracedRuns(const TRunPlan& plan, const TStudyOptions& options) {
  if (options.TracesFile.empty()) return {};
  std::vector<uint64_t> runs = options.TracedRuns;
  if (runs.empty()) {
    const uint64_t room = kMaxTracedRuns - (options.Baseline && *options.Baseline >= kMaxTracedRuns ? 1 : 0);
    for (uint64_t k = 0; k < plan.Count() && k < room; ++k) runs.push_back(k);
  }
  if (options.Baseline && !std::binary_search(runs.begin(), runs.end(), *options.Baseline)) {
    runs.insert(std::upper_bound(runs.begin(), runs.end(), *options.Baseline), *options.Baseline);
  }
  return runs;
}

// Paints a picture into an SVG file of the plots' size; throws TFileError when it cannot be written.
void WriteSvg(const std::string& file, const std::function<void(Canvas&)>& paint) {
  WriteSvgPicture(file, kPlotWidth, kPlotHeight, paint);
}

// The study as its pictures' titles name it: the file's name without its folders.
std::string StudyName(const TStudyOptions& options) { return std::filesystem::path(options.File).filename().string(); }

// What --plot keeps of the runs: the metric's value and the state of each, nothing else (the
// axis values come from the plan when the picture is drawn).
void MakePlotData(std::optional<TStudyPlotData>& plot, const TStudy& study, const TRunPlan& plan,
                  const TStudyOptions& options) {
  if (!options.PlotFile.empty()) plot.emplace(study, plan, *FindMetric(options.Metric));
}

void WritePlot(const std::optional<TStudyPlotData>& plot, const TStudyOptions& options) {
  if (!plot) return;
  // A file needs no hits: the paint then holds nothing per run.
  WriteSvg(options.PlotFile, [&](Canvas& canvas) { PaintStudyPlot(canvas, *plot, StudyName(options), false); });
}

void WriteTraces(const TStudy& study, std::span<const TStudyResult> runs, const TStudyOptions& options) {
  if (options.TracesFile.empty()) return;
  TStudyTraceOptions traces;
  traces.Column = FindTraceColumn(options.Column);
  traces.Baseline = options.Baseline;
  if (options.From) traces.From = *options.From;
  if (options.To) traces.To = *options.To;
  WriteSvg(options.TracesFile,
           [&](Canvas& canvas) { PaintStudyTraces(canvas, study, runs, traces, StudyName(options)); });
}

int Workers(const TStudyOptions& options) { return WorkerCount(options.Workers); }

// The runs of the shard, in order.
TRunList ShardRuns(const TRunPlan& plan, const TStudyOptions& options) {
  return TRunList(plan.Count(), options.Shard, options.Shards);
}

// A merge holds every part open at once: as many files as the system lets this process open.
// Beside the parts it opens a few of its own (the standard streams, the output, its sidecar and
// lock, a picture). The limit is raised as far as needed and allowed; the files it allows, when
// too few.
constexpr rlim_t kFilesBesideParts = 16;
std::optional<rlim_t> TooFewFilesForParts(size_t parts) {
  const rlim_t needed = static_cast<rlim_t>(parts) + kFilesBesideParts;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed) return std::nullopt;
  if (limit.rlim_max >= needed) {
    rlimit raised = limit;
    raised.rlim_cur = needed;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return std::nullopt;
  }
  return limit.rlim_cur;
}

// A result's sidecar goes out before its first byte, so that a stopped study's file has it; an
// output that can have none (standard output, a device) has none.
void WriteResultProvenance(const TStudyOptions& options, const TProvenance& made) {
  if (!IsRegularOrNew(options.Output)) return;
  // A fresh output has no rows set aside by an earlier resume.
  TStudyResume::RemoveSideFiles(options.Output);
  if (const std::optional<TIoError> error = WriteProvenance(options.Output, made)) throw TFileError(*error);
}

// A problem read from a study CSV, with its exit status: 1 when a file could not be read, 2 when
// what it holds does not belong to the study.
int Fail(const TStudyCsvProblem& problem) { return Fail(problem.ReadFailed ? 1 : 2, problem.Text); }

int DryRun(const TStudy& study, const TRunPlan& plan, const TStudyOptions& options) {
  // A listing is no result: an older result's sidecar must not speak for it.
  if (IsRegularOrNew(options.Output)) RemoveProvenance(options.Output);
  TCommandOutput out(options.Output, false);
  out.Write(PlanSummary(study));
  const TRunList runs = ShardRuns(plan, options);
  for (uint64_t p = 0; p < runs.ShardSize(); ++p) out.Write(PlanLine(plan, runs.ShardRun(p)));
  out.Close();
  return 0;
}

int Merge(const TStudy& study, const TRunPlan& plan, const TProvenance& made, const TStudyOptions& options) {
  // Parts are shards of one study: their shards differ, everything else must not.
  static constexpr std::string_view kShardsDiffer[] = {"shard"};
  for (const std::string& part : options.Parts) {
    if (access(part.c_str(), R_OK) != 0)
      return Fail(1, FileErrorText(TIoError::FromErrno(TIoAction::Open, part, errno)));
    if (const std::optional<std::string> writer = TOutputLock::WrittenBy(part)) return Fail(1, *writer);
    if (const std::string differs = CheckProvenance(part, made, kShardsDiffer); !differs.empty()) {
      return Fail(2, differs);
    }
  }
  std::vector<TMergePart> parts;
  for (const std::string& part : options.Parts) parts.push_back({Printable(part), part, {}});
  // Every part read through once before anything is written: a merge that fails writes nothing.
  // Refused before anything is written: a merge that ran out of files half-way would have
  // replaced an older FILE with a torn one.
  if (const std::optional<rlim_t> allowed = TooFewFilesForParts(parts.size())) {
    return Fail(1, "a merge of " + std::to_string(parts.size()) + " parts holds them open at once, and this process " +
                       "may open only " + std::to_string(*allowed) + " files: raise the limit (ulimit -n) to " +
                       std::to_string(parts.size() + kFilesBesideParts) + " or more");
  }
  if (const std::optional<TStudyCsvProblem> problem = CheckStudyParts(plan, parts)) return Fail(*problem);
  WriteResultProvenance(options, made);
  TCommandOutput out(options.Output, false);
  out.Write(StudyCsvHeader(plan.Axes()));
  // The merged rows read back: a plot of the parts is the plot of one process's study.
  std::optional<TStudyPlotData> plot;
  MakePlotData(plot, study, plan, options);
  const std::optional<TStudyCsvProblem> problem = MergeStudyParts(plan, parts, [&](const TStudyCsvReader& from) {
    out.Write(from.Current().Text);
    if (plot) plot->Add(from.CurrentResult());
  });
  if (problem) return Fail(*problem);
  out.Close();
  WritePlot(plot, options);
  return 0;
}

int Search(const TStudy& study, const TStudyScript& script, const TProvenance& made, const TStudyOptions& options) {
  if (options.Resume || options.Shards > 1) return Fail(2, "a search study takes no --resume or --shard");
  WriteResultProvenance(options, made);
  TCommandOutput out(options.Output, false);  // opened first: an unwritable output fails before any run
  TProgressLine progress(!options.Quiet);
  TPoolOptions pool;
  pool.Workers = Workers(options);
  pool.Cancel = &InterruptFlag();
  pool.Progress = [&progress](uint64_t done, uint64_t) { progress.Probes(done); };
  bool monotone = true;
  try {
    const TSearchResult result = SearchOnPool(*study.Search, script, pool);
    progress.Clear();
    out.Write(SearchReport(*study.Search, result));
    monotone = result.Monotone();
  } catch (const TSearchCancelled&) {
    progress.Clear();
    return Fail(kInterrupted, "interrupted: the search did not finish");
  }
  out.Close();
  if (!monotone) return Fail(kNotMonotone, "the answers are not monotone in the bracket: no clean boundary");
  return 0;
}

// An empty file holds nothing to keep: a resume of it is a fresh study.
bool HoldsSomething(const std::string& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 && info.st_size > 0;
}

// What --resume keeps: FILE's rows, and those an earlier resume set aside in FILE.kept, also
// when FILE was emptied or removed by hand since (they are resumed, not lost to a fresh start).
bool HoldsRowsToResume(const std::string& file) {
  if (HoldsSomething(file)) return true;
  if (!IsRegularOrNew(file) || !HoldsSomething(TStudyResume::SideFile(file))) return false;
  // The resume reads FILE and appends to it: an empty one stands for the removed one.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) throw TFileError(TIoError::FromErrno(TIoAction::Open, file, errno));
  close(fd);
  return true;
}

int Runs(const TStudy& study, const TStudyScript& script, const TRunPlan& plan, const TProvenance& made,
         const TStudyOptions& options) {
  TRunList runs = ShardRuns(plan, options);
  std::optional<TStudyPlotData> plot;  // every row's, those kept by --resume too
  MakePlotData(plot, study, plan, options);
  std::optional<TStudyResume> resume;
  if (options.Resume && HoldsRowsToResume(options.Output)) {
    if (const std::string differs = CheckProvenance(options.Output, made); !differs.empty()) {
      return Fail(2, differs);
    }
    resume.emplace(plan, options.Output);
    const std::optional<TStudyCsvProblem> problem = resume->Prepare(runs, [&](const TStudyCsvReader& row) {
      if (plot) plot->Add(row.CurrentResult());
    });
    if (problem) return Fail(*problem);
  } else {
    WriteResultProvenance(options, made);
  }
  TCommandOutput out(options.Output, resume.has_value());
  if (!resume || !resume->HeaderThere()) out.Write(StudyCsvHeader(plan.Axes()));

  TProgressLine progress(!options.Quiet);
  const bool sharesTerminal = out.IsStandardOutput() && isatty(STDOUT_FILENO);
  auto write = [&](const std::string& row) {
    if (sharesTerminal) progress.Clear();
    out.Write(row);
  };
  // Rows set aside by the resume go back into the file when their turn comes.
  auto writeSetAsideBefore = [&](uint64_t index) {
    if (!resume) return;
    const std::optional<TStudyCsvProblem> problem = resume->WriteSetAsideBefore(index, [&](const TStudyCsvReader& row) {
      write(row.Current().Text);
      if (plot) plot->Add(row.CurrentResult());
    });
    if (problem) throw TFileError(TIoError{TIoAction::Read, TStudyResume::SideFile(options.Output), problem->Text});
  };
  const uint64_t total = runs.ShardSize();
  const uint64_t before = total - runs.Size();
  TPoolOptions pool;
  pool.Workers = Workers(options);
  pool.Cancel = &InterruptFlag();
  pool.Progress = [&](uint64_t finished, uint64_t) { progress.Runs(before + finished, total); };
  progress.Runs(before, total);
  const std::vector<uint64_t> traced = TracedRuns(plan, options);
  std::vector<TStudyResult> traces;
  const auto keep = [&](TStudyResult& result) {
    const bool is_traced = std::binary_search(traced.begin(), traced.end(), result.Index);
    if (plot) plot->Add(result);
    if (is_traced) traces.push_back(std::move(result));
  };
  const uint64_t ran = RunStudyResults(
      plan, script, runs, pool,
      [&](TStudyResult& result) {
        writeSetAsideBefore(result.Index);
        write(StudyCsvRow(result));
        keep(result);
      },
      traced);
  // Interrupted: the file holds every run before the first that did not start; the rows set
  // aside after it stay where they are for the next resume.
  const bool complete = ran == runs.Size();
  writeSetAsideBefore(complete ? UINT64_MAX : runs.At(ran));
  progress.Clear();
  out.Close();
  if (complete && resume) resume->Finish();
  // An interrupted study's pictures show the runs that finished.
  WritePlot(plot, options);
  WriteTraces(study, traces, options);
  if (!complete) {
    return Fail(kInterrupted,
                "interrupted: " + std::to_string(before + ran) + " of " + std::to_string(total) + " runs written");
  }
  return 0;
}

}  // namespace

namespace {

// The study's status, and when it is done and --analyze asks for it, the analysis's.
int Analysed(int status, const TStudyOptions& options) {
  if (status != 0 || !options.Analyze) return status;
  return RunAnalysis(*options.Analyze);
}

// Every file the command reads and writes, checked before anything runs; 0 when all is well,
// else the exit status, the reason said.
int CheckFiles(const TStudyOptions& options, const TStudyScript& script, uint64_t runs) {
  TFileChecks files;
  files.Input(options.File, "the study file");
  for (const std::string& part : options.Parts) {
    files.Input(part, "the part");
    if (IsRegularOrNew(part)) files.Input(ProvenancePath(part), "the provenance {} of a part");
  }
  AddRunFiles(files, script, runs, {options.Output, options.PlotFile, options.TracesFile});
  if (options.Resume) {
    files.InputOutput(options.Output, "-o");
  } else {
    files.Output(options.Output, "-o");
  }
  AddResultSideFiles(files, options.Output, true);
  if (!options.PlotFile.empty()) files.Output(options.PlotFile, "--plot");
  if (!options.TracesFile.empty()) files.Output(options.TracesFile, "--traces");
  if (options.Analyze) {
    if (!options.Analyze->Output.empty()) files.Output(options.Analyze->Output, "--analyze's -o");
    if (!options.Analyze->PlotFile.empty()) files.Output(options.Analyze->PlotFile, "--analyze's --plot");
  }
  const std::optional<TFileProblem> problem = files.Check();
  if (!problem) return 0;
  return Fail(problem->Kind == TFileProblemKind::Clash ? 2 : 1, problem->Message);
}

int RunStudy(const TStudyOptions& options, const std::string& command) {
  try {
    std::string text;
    if (const std::optional<TIoError> error = ReadTextFile(options.File, text, kMaxStudyFileBytes)) {
      return Fail(1, FileErrorText(*error));
    }
    TStudy study;
    TStudyError error;
    TStudyScript script;
    if (!ParseStudy(text, study, error) || !PrepareStudyScript(study, script, error)) {
      return Fail(2, Printable(options.File) + ":" + std::to_string(error.Line) + ": " + error.What);
    }
    PrintScriptWarnings(options.File, script);
    const TRunPlan plan(study);
    if (options.Merge && study.Search) return Fail(2, "a search study has no parts to merge");
    if (options.Analyze) {
      // Refused before any run: the analysis could not take the study's CSV.
      if (const std::string refusal = AnalysisRefusal(study); !refusal.empty()) {
        return Fail(2, "--analyze: " + options.File + " is " + refusal +
                           ": analyze takes combine sobol, morris and oat studies");
      }
    }
    if (const std::string wrong = CheckPictures(study, plan, options); !wrong.empty()) return Fail(2, wrong);
    if (const int status = CheckFiles(options, script, study.Search ? MaxSearchProbes(*study.Search) : plan.Count())) return status;
    // One writer at a time: a second one says who holds the file and stops.
    std::optional<TOutputLock> lock;
    if (IsRegularOrNew(options.Output)) {
      std::string held;
      lock = TOutputLock::Take(options.Output, command, held);
      if (!lock) return Fail(1, held);
    }
    const TProvenance made = StudyCsvProvenance(text, options.Shard, options.Shards);
    if (options.Merge) return Analysed(Merge(study, plan, made, options), options);
    if (options.DryRun) return DryRun(study, plan, options);
    CatchInterrupts();
    if (study.Search) return Search(study, script, made, options);
    return Analysed(Runs(study, script, plan, made, options), options);
  } catch (const TFileError& e) {
    return Fail(1, e.what());
  }
}

}  // namespace

int RunStudyCommand(const std::vector<std::string_view>& args) {
  const TStudyParse parsed = ParseStudyCommandLine(args);
  if (!parsed.Error.empty()) return Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  std::string command = "vanesim-cli study";
  for (std::string_view arg : args) {
    command += ' ';
    command += arg;
  }
  const int status = RunStudy(parsed.Options, command);
  if (parsed.Options.ReportPeakMemory) {
    std::fprintf(stderr, "peak-memory-kB=%llu\n", static_cast<unsigned long long>(PeakResidentKilobytes()));
  }
  return status;
}
