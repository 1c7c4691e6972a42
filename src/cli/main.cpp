// vanesim-cli: runs a script of user actions on the simulation and prints what the window
// would show. Exit status 0 when done, 1 for a file that cannot be read or written, 2 for a
// usage or script error. `compare` compares two recorded runs instead, with diff's statuses:
// 0 when they agree, 1 when they differ, 2 for trouble (a bad file or usage); `fields` lists the
// names a script can use.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyze_command.h"
#include "cli_options.h"
#include "compare_report.h"
#include "field_reference.h"
#include "form1.h"
#include "line_reader.h"
#include "peak_memory.h"
#include "script_check.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_parser.h"
#include "response_command.h"
#include "script_runner.h"
#include "study_command.h"
#include "tune_helper.h"
#include "vanesim_version.h"

namespace {

constexpr const char* kProgram = "vanesim-cli";

// Everything printed so far reaches standard output before a message on standard error.
int Fail(int status, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// A script is checked whole before its first line runs (every line parsed, every name looked up,
// each line's warning printed once), then run. A regular file is read twice; any other input
// (standard input, a pipe) is kept in memory between the two passes, up to this bound, so that
// an endless one is refused rather than filling the memory.
constexpr size_t kMaxKeptScriptBytes = size_t{64} << 20;

class TScriptSource {
 public:
  TScriptSource(std::FILE* in, std::string name) : FIn(in), FName(std::move(name)) {
    struct stat info {};
    FRereadable = fstat(fileno(in), &info) == 0 && S_ISREG(info.st_mode);
    FReader.emplace(in, kMaxScriptLineBytes);
  }

  // The next line of the current pass, a byte-order mark before the first left out. Throws
  // TFileError when the input cannot be read, TScriptError for a line beyond the bound.
  bool Next(std::string& line) {
    if (FFromKept) {
      if (FRest.empty()) return false;
      const size_t end = FRest.find('\n');
      line.assign(FRest.substr(0, end));
      FRest.remove_prefix(end + 1);
      ++FLine;
    } else {
      const TLineStatus read = FReader->Next(line);
      FLine = FReader->LineNumber();
      if (read == TLineStatus::End) return false;
      if (read == TLineStatus::Failed) throw TFileError(TIoError::FromErrno(TIoAction::Read, FName, FReader->Errno()));
      if (read == TLineStatus::TooLong) {
        throw TScriptError("longer than " + ByteCountText(kMaxScriptLineBytes) + ", more than a script line holds");
      }
      if (!FRereadable && !FSecondPass) {
        if (FKept.size() + line.size() + 1 > kMaxKeptScriptBytes) {
          throw TScriptError("the script on " + FName + " runs past " + ByteCountText(kMaxKeptScriptBytes) +
                             ", more than is kept to check it before it runs (run it from a file)");
        }
        (FKept += line) += '\n';
      }
    }
    if (FLine == 1) line.assign(WithoutByteOrderMark(line));
    return true;
  }

  // Back to the first line for the second pass.
  void Rewind() {
    FSecondPass = true;
    FLine = 0;
    if (!FRereadable) {
      FFromKept = true;
      FRest = FKept;
      return;
    }
    if (std::fseek(FIn, 0, SEEK_SET) != 0) throw TFileError(TIoError::FromErrno(TIoAction::Read, FName, errno));
    FReader.emplace(FIn, kMaxScriptLineBytes);
  }

  uint64_t LineNumber() const { return FLine; }

 private:
  std::FILE* FIn;
  std::string FName;
  bool FRereadable = false;
  bool FSecondPass = false;
  bool FFromKept = false;
  std::optional<TLineReader> FReader;
  uint64_t FLine = 0;
  std::string FKept;
  std::string_view FRest;
};

int RunScript(const TCliOptions& options) {
  const bool fromStdin = options.Script == "-";
  std::FILE* in = fromStdin ? stdin : std::fopen(options.Script.c_str(), "r");
  if (!in) return Fail(1, FileErrorText(TIoError::FromErrno(TIoAction::Open, options.Script, errno)));
  const std::string scriptName = fromStdin ? "standard input" : options.Script;
  TScriptSource source(in, scriptName);
  const auto close = [&] {
    if (!fromStdin) std::fclose(in);
  };

  std::string line;
  try {
    while (source.Next(line)) {
      const TCheckedLine checked = CheckScriptLine(line);
      if (!checked.Warning.empty()) {
        std::fprintf(stderr, "%s: line %llu: warning: %s\n", kProgram,
                     static_cast<unsigned long long>(source.LineNumber()), checked.Warning.c_str());
      }
    }
    source.Rewind();
  } catch (const TScriptError& e) {
    close();
    return Fail(2, "line " + std::to_string(source.LineNumber()) + ": " + e.what());
  } catch (const TFileError& e) {
    close();
    return Fail(1, e.what());
  }

  TScriptOptions scriptOptions;
  scriptOptions.IdlePaint = options.Paints ? TIdlePaint::Draw : TIdlePaint::None;
  scriptOptions.ChartWidth = options.ChartWidth;
  scriptOptions.ChartHeight = options.ChartHeight;
  TFileOutput out(stdout);
  int status = 0;
  {
    TForm1 form;
    TScriptRunner runner(form, scriptOptions, out);
    try {
      while (source.Next(line)) runner.RunLine(line);
      runner.Finish();
    } catch (const TScriptError& e) {
      status = Fail(2, "line " + std::to_string(source.LineNumber()) + ": " + e.what());
    } catch (const TFileError& e) {
      status = Fail(1, e.what());
    }
    if (status != 0) {
      try {
        runner.Finish();
      } catch (const TFileError&) {
        // The run has failed already; the first reason is the one reported.
      }
    }
  }
  close();
  return status;
}

// The status of `compare` when it cannot answer: a file that is bad or cannot be read, standard
// output that cannot be written.
constexpr int kCompareTrouble = 2;

int RunCompare(const TCompareRequest& request) {
  const TCompareOutcome outcome = CompareRecordFiles(request);
  if (outcome.Error) return Fail(kCompareTrouble, FileErrorText(*outcome.Error));
  std::fputs(ComparisonReport(outcome.Comparison).c_str(), stdout);
  return outcome.Comparison.Agree() ? 0 : 1;
}

// Flushes what the program printed; false, with the reason on standard error, when that fails.
bool FlushStandardOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  const TIoError error = TIoError::FromErrno(TIoAction::Write, "standard output", errno);
  std::fprintf(stderr, "%s: %s\n", kProgram, FileErrorText(error).c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Output goes out in large blocks; the script's own order is kept because only stdout is
  // buffered and it is flushed before anything goes to stderr.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args.front() == "tune") {
    return RunTuneProgram(std::vector<std::string_view>(args.begin() + 1, args.end()));
  }
  const bool many_runs = !args.empty() && (args.front() == "study" || args.front() == "analyze" || args.front() == "response");
  if (many_runs) {
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    int status = args.front() == "study"     ? RunStudyCommand(rest)
                 : args.front() == "analyze" ? RunAnalyzeCommand(rest)
                                             : RunResponseCommand(rest);
    // A study, an analysis and a response write standard output piece by piece, each flushed and
    // checked, and name a failure when it happens: that failure is not named again here.
    const bool named = std::ferror(stdout) != 0;
    if (!named && !FlushStandardOutput() && status == 0) status = 1;
    return status;
  }
  TCliParse parsed = ParseCommandLine(args);
  int status = 0;
  if (!parsed.Error.empty()) {
    status = Fail(2, parsed.Error + "\nTry 'vanesim-cli --help'.");
  } else if (parsed.Options.Action == TCliAction::Help) {
    std::fputs(UsageText().c_str(), stdout);
  } else if (parsed.Options.Action == TCliAction::Version) {
    std::printf("%s %s\n", kProgram, VANESIM_VERSION);
  } else if (parsed.Options.Action == TCliAction::Compare) {
    status = RunCompare(parsed.Options.Compare);
  } else if (parsed.Options.Action == TCliAction::Fields) {
    std::fputs((parsed.Options.Markdown ? FieldReferenceMarkdown() : FieldReferenceText()).c_str(), stdout);
  } else {
    status = RunScript(parsed.Options);
  }

  if (!FlushStandardOutput()) {
    if (parsed.Options.Action == TCliAction::Compare) {
      status = kCompareTrouble;  // an answer that did not arrive is no answer
    } else if (status == 0) {
      status = 1;
    }
  }
  if (parsed.Options.ReportPeakMemory) {
    std::fprintf(stderr, "peak-memory-kB=%llu\n", static_cast<unsigned long long>(PeakResidentKilobytes()));
  }
  return status;
}
