/*
 * Turns the words after "study" into options in two stages: a loop reads the words in order and
 * checks each value by itself, then a run of checks refuses combinations that cannot work
 * together. The first problem ends the parse with its message. The options read up to then come
 * back with that message, so a caller has to look at the error before using them. Small readers
 * handle the compound values, and the flags set in the loop tell the later checks what was really
 * typed.
 */
#include "study_options.h"

#include <algorithm>
#include <iterator>

#include "metric_table.h"
#include "quoted_text.h"
#include "number_text.h"
#include "option_words.h"
#include "study_file.h"
#include "study_result.h"

namespace {

// "K/N" with N from 1 to kMaxStudyRuns (no study has more runs to share out) and K below it,
// both plain decimals.
bool ParseShard(std::string_view text, uint64_t& shard, uint64_t& shards) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  // The range test comes last because it needs both numbers: "0/1" is the whole study, while "3/3"
  // fails since K must stay below N. A failure may leave the outputs partly written.
  return ReadWholeNumber(text.substr(0, slash), kMaxStudyRuns, shard) &&
         ReadWholeNumber(text.substr(slash + 1), kMaxStudyRuns, shards) && shards >= 1 && shard < shards;
}

// "0,5,7": run numbers, each once, at most kMaxTracedRuns; sorted into `runs`.
bool ParseRuns(std::string_view text, std::vector<uint64_t>& runs) {
  runs.clear();
  size_t start = 0;
  while (true) {
    // The min turns "not found" into the end of the text, so the last piece needs no special case.
    // For "0,5,7" the pieces start at 0, 2 and 4, and the third ends at 5, the text's size, which
    // stops the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    uint64_t run = 0;
    if (!ReadWholeNumber(text.substr(start, comma - start), UINT64_MAX - 1, run)) return false;
    runs.push_back(run);
    if (comma == text.size()) break;
    start = comma + 1;
  }
  // Sorting puts equal numbers side by side, the only place adjacent_find looks, so "5,0,5" is
  // refused. The baseline check in ParseStudyCommandLine also relies on this order for its binary
  // search.
  std::sort(runs.begin(), runs.end());
  return std::adjacent_find(runs.begin(), runs.end()) == runs.end();
}

// The options that take a value, as the loop below reads them.
constexpr std::string_view kValueOptions[] = {"-o",       "-j",     "--jobs",     "--shard",  "--plot", "--metric",
                                              "--traces", "--runs", "--baseline", "--column", "--from", "--to"};

// The parser's loop steps to the next word without a bounds check of its own, so an option that
// reads a value there must be listed in kValueOptions.
bool TakesValue(std::string_view a) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions);
}

std::string Names(const auto& rows) {
  std::string names;
  for (const auto& row : rows) {
    if (!names.empty()) names += ", ";
    names += row.Name;
  }
  return names;
}

}  // namespace

std::string ReadWorkers(std::string_view value, int& workers) {
  uint64_t read = 0;
  // Zero is refused here because in the options it already means one worker per hardware thread.
  // On failure `workers` keeps its value.
  if (!ReadWholeNumber(value, kMaxStudyWorkers, read) || read == 0) {
    return "bad number of workers " + Quoted(value) + " (a whole number from 1 to " + std::to_string(kMaxStudyWorkers) +
           ")";
  }
  workers = static_cast<int>(read);
  return "";
}

TStudyParse ParseStudyCommandLine(const std::vector<std::string_view>& typed) {
  constexpr std::string_view kListOptions[] = {"--merge"};
  const std::vector<std::string_view> args = SpelledOptions(typed, kValueOptions, kListOptions);
  TStudyParse r;
  TStudyOptions& o = r.Options;
  // These record that an option was typed where its value cannot show it: "--shard 0/1" or
  // "--metric rms_error" leaves the options equal to their defaults.
  bool haveFile = false, haveOutput = false, sharded = false;
  bool haveMetric = false, haveRuns = false, haveColumn = false;
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (TakesValue(a) && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o") {
      o.Output = args[++i];
      if (o.Output.empty()) return fail("-o needs a file name");
      haveOutput = true;
    } else if (a == "-j" || a == "--jobs") {
      if (std::string wrong = ReadWorkers(args[++i], o.Workers); !wrong.empty()) return fail(std::move(wrong));
    } else if (a == "--shard") {
      const std::string_view value = args[++i];
      if (!ParseShard(value, o.Shard, o.Shards)) {
        return fail("bad shard " + Quoted(value) + " (K/N with N from 1 to " + std::to_string(kMaxStudyRuns) +
                    " and K from 0 to N-1)");
      }
      sharded = true;
    } else if (a == "--plot" || a == "--traces") {
      std::string& file = a == "--plot" ? o.PlotFile : o.TracesFile;
      file = args[++i];
      if (file.empty()) return fail(std::string(a) + " needs a file name");
    } else if (a == "--metric") {
      o.Metric = args[++i];
      if (!FindMetric(o.Metric)) {
        return fail("unknown metric " + Quoted(o.Metric) + " (one of " + Names(MetricTable()) + ")");
      }
      haveMetric = true;
    } else if (a == "--runs") {
      const std::string_view value = args[++i];
      if (!ParseRuns(value, o.TracedRuns)) {
        return fail("bad list of runs " + Quoted(value) + " (run numbers separated by commas, each once)");
      }
      haveRuns = true;
    } else if (a == "--baseline") {
      const std::string_view value = args[++i];
      uint64_t run = 0;
      if (!ReadWholeNumber(value, UINT64_MAX - 1, run)) return fail("bad baseline run " + Quoted(value));
      o.Baseline = run;
    } else if (a == "--column") {
      o.Column = args[++i];
      if (!FindTraceColumn(o.Column)) {
        return fail("unknown column " + Quoted(o.Column) + " (one of " + Names(TraceColumns()) + ")");
      }
      haveColumn = true;
    } else if (a == "--from" || a == "--to") {
      const std::string_view value = args[++i];
      double time = 0;
      if (!ReadFieldNumber(value, time)) return fail("bad time " + Quoted(value) + " for " + std::string(a));
      (a == "--from" ? o.From : o.To) = time;
    } else if (a == "--peak-memory") {
      o.ReportPeakMemory = true;
    } else if (a == "--dry-run") {
      o.DryRun = true;
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a == "--resume") {
      o.Resume = true;
    } else if (a == "--analyze") {
      // Takes every remaining word, possibly none, and leaves the loop, so -o and the study file
      // must stand before --analyze.
      const TAnalyzeParse analysis =
          ParseAnalyzeOptions(std::vector<std::string_view>(args.begin() + static_cast<long>(i) + 1, args.end()));
      if (!analysis.Error.empty()) return fail(analysis.Error);
      o.Analyze = analysis.Options;
      break;
    } else if (a == "--merge") {
      o.Merge = true;
      // Parts run up to the next word that starts with '-' and is longer than that; a lone "-"
      // counts as a part. The study file must therefore not directly follow the parts, or it would
      // be taken as one more.
      while (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1].front() == '-')) {
        o.Parts.emplace_back(args[++i]);
      }
      if (o.Parts.empty()) return fail("--merge needs the parts to merge");
    } else if (a.size() > 1 && a.front() == '-') {
      return fail("unknown study option " + Quoted(a));
    } else if (haveFile) {
      return fail("a study takes one study file");
    } else {
      o.File = a;
      haveFile = true;
    }
  }
  // Combinations are checked only after the loop, so the order in which the options were typed
  // does not matter to them.
  if (!haveFile) return fail("study needs a study file");
  if (o.Analyze) {
    if (!haveOutput) return fail("--analyze needs -o FILE, the study's CSV that it analyses");
    if (sharded || o.DryRun) return fail("--analyze takes no --shard or --dry-run: it analyses the whole study's CSV");
    o.Analyze->Study = o.File;
    o.Analyze->Results = o.Output;
  }
  if (o.Resume && !haveOutput) return fail("--resume needs -o FILE, the output to resume");
  if (o.Merge && (o.Resume || sharded || o.DryRun)) return fail("--merge takes no --resume, --shard or --dry-run");
  const bool plots = !o.PlotFile.empty(), traces = !o.TracesFile.empty();
  if (haveMetric && !plots) return fail("--metric needs --plot FILE");
  // The optionals are tested for being present, not for their value, so "--from 0" or "--baseline
  // 0" counts as given.
  if ((haveRuns || o.Baseline || haveColumn || o.From || o.To) && !traces) {
    return fail("--runs, --baseline, --column, --from and --to need --traces FILE");
  }
  // Equal times are refused too, as the window would be empty.
  if (o.From && o.To && !(*o.From < *o.To)) return fail("--from must come before --to");
  // A shard's plot would show only its part: plot the merged parts instead.
  if ((plots || traces) && sharded)
    return fail("--plot and --traces take no --shard (plot the merged parts with --merge)");
  if ((plots || traces) && o.DryRun) return fail("--plot and --traces take no --dry-run, which runs nothing");
  // A CSV row holds no samples: traces need their runs run.
  if (traces && (o.Merge || o.Resume)) return fail("--traces takes no --merge or --resume, which keep no samples");
  if (haveRuns || o.Baseline) {
    // The baseline takes a place of its own only when --runs does not list it: runs 0,5,7 with
    // baseline 5 make three, with baseline 9 four. The copy is used just for counting, so
    // TracedRuns stays sorted and without the added baseline.
    std::vector<uint64_t> all = o.TracedRuns;
    if (o.Baseline && !std::binary_search(all.begin(), all.end(), *o.Baseline)) all.push_back(*o.Baseline);
    if (all.size() > kMaxTracedRuns) {
      return fail("--traces draws at most " + std::to_string(kMaxTracedRuns) + " runs, the baseline among them");
    }
  }
  return r;
}
