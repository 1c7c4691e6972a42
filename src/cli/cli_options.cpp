/*
 * Turns the words of the command line into a TCliOptions or an error text, and builds the text of
 * --help. ParseCommandLine passes a line whose first word is compare or fields to a parser of its
 * own and reads other lines itself; all three share IsHelpOrVersion. Reading stops at the first
 * error, with the message in Error and the options filled in as far as reading got. UsageText
 * joins the tables of cli_help.h with fixed prose, laying out rows with AppendHelpRow and text of
 * varying length with Wrapped.
 */
#include "cli_options.h"

#include <optional>

#include "cli_help.h"
#include "quoted_text.h"
#include "script_parser.h"

namespace {

// Where the summaries of --help begin, and the width its prose is filled to.
constexpr size_t kOptionColumn = 16;
constexpr size_t kCommandColumn = 24;
constexpr size_t kStudyOptionColumn = 20;
constexpr size_t kHelpWidth = 78;

constexpr std::string_view kFieldsSentence =
    "The whole script is checked before its first line runs. vanesim-cli fields lists every name "
    "a script "
    "can use: for each numeric field its caption, unit, bounds, decimals, initial text, role (what "
    "the model does with it) and hint; for each switch and button its caption.";

// "  SYNOPSIS" and the summary's lines from `column` on; a synopsis too long for the gap puts
// the summary on the next line.
void AppendHelpRow(std::string& text, const THelpEntry& entry, size_t column) {
  std::string line = "  " + std::string(entry.Synopsis);
  // The 2 is the least gap before the summary. With column 16 a synopsis of 12 characters makes a
  // line of 14, and 14 + 2 = 16 still fits; one of 13 gets a line of its own.
  if (line.size() + 2 > column) {
    text += line + '\n';
    line.clear();
  }
  std::string_view summary = entry.Summary;
  while (true) {
    const size_t end = summary.find('\n');
    // Pads after the synopsis, or from nothing once the line was cleared, so continuation lines
    // start in the same column. It cannot cut text: a line longer than column - 2 has already been
    // written out.
    line.resize(column, ' ');
    line += summary.substr(0, end);
    text += line + '\n';
    line.clear();
    // Tested after the output, so an entry with an empty summary still shows its synopsis.
    if (end == std::string_view::npos) break;
    summary.remove_prefix(end + 1);
  }
}

// Words filled into lines of at most `width` characters, each ending in '\n'.
std::string Wrapped(std::string_view words, size_t width) {
  std::string text;
  size_t lineStart = 0;
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    if (text.size() > lineStart) {
      // The 1 is the blank before the word: at width 78 a line of 70 characters takes a word of 7
      // (70 + 1 + 7 = 78), while one of 8 starts a new line. A word longer than the width is not
      // split.
      if (text.size() - lineStart + 1 + word.size() > width) {
        text += '\n';
        lineStart = text.size();
      } else {
        text += ' ';
      }
    }
    text += word;
  }
  return text + '\n';
}

// "WxH" with both sides plain decimals in 1..kMaxChartSide.
bool ParseChartSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // Both sides are read before either is stored, so on failure the caller's width and height keep
  // their values.
  auto w = ParsePositiveCount(text.substr(0, x), kMaxChartSide);
  auto h = ParsePositiveCount(text.substr(x + 1), kMaxChartSide);
  if (!w || !h) return false;
  width = static_cast<int>(*w);
  height = static_cast<int>(*h);
  return true;
}

// Whether args[i] is the option `name`, written "--name VALUE" or "--name=VALUE"; if so,
// `value` is its value (i then stands on the last word read), or empty when nothing follows.
bool IsOption(const std::vector<std::string_view>& args, size_t& i, std::string_view name,
              std::optional<std::string_view>& value) {
  const std::string_view a = args[i];
  value.reset();
  if (a == name) {
    // The next word is taken whatever it looks like: in `--abs --columns` the value of --abs is
    // --columns. Moving i keeps the caller's loop from reading the value again as an argument.
    if (i + 1 < args.size()) value = args[++i];
    return true;
  }
  // Asking for '=' right after the name keeps --chartx from passing as --chart. `--chart=` gives a
  // value that is present but empty, unlike the missing value above.
  if (a.size() > name.size() && a.starts_with(name) && a[name.size()] == '=') {
    value = a.substr(name.size() + 1);
    return true;
  }
  return false;
}

// --help (or -h) and --version stand for the whole command line: reading stops at the first one.
bool IsHelpOrVersion(std::string_view a, TCliOptions& o) {
  // Words after this one are not read, so mistakes in them go unreported; a mistake before it has
  // already ended the reading. A --help that follows an option taking a value is read by IsOption
  // as that value.
  if (a == "--help" || a == "-h") {
    o.Action = TCliAction::Help;
    return true;
  }
  if (a == "--version") {
    o.Action = TCliAction::Version;
    return true;
  }
  return false;
}

// After the word "compare": two files, --abs TOL and --columns NAME,... in any order.
TCliParse ParseCompare(const std::vector<std::string_view>& args) {
  TCliParse r;
  TCliOptions& o = r.Options;
  o.Action = TCliAction::Compare;
  std::vector<std::string_view> files;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    std::optional<std::string_view> value;
    if (IsHelpOrVersion(a, o)) return r;
    if (IsOption(args, i, "--abs", value)) {
      if (!value) r.Error = "--abs needs a tolerance";
      // Without a value the message set above stands: the test short-circuits, so the empty
      // optional is not read and ParseTolerance is not called.
      if (!value || !ParseTolerance(*value, o.Compare.Settings.Tolerance, r.Error)) return r;
    } else if (IsOption(args, i, "--columns", value)) {
      if (!value) r.Error = "--columns needs a list of columns";
      if (!value || !ParseColumnList(*value, o.Compare.Settings.Columns, r.Error)) return r;
    } else if (a.size() > 1 && a.front() == '-') {
      r.Error = "unknown option of compare " + Quoted(a);
      return r;
    } else {
      // A lone - counts as a file, because the option test asks for more than one character.
      files.push_back(a);
    }
  }
  // Counted after the loop, so options may stand before, between or after the files.
  if (files.size() != 2) {
    r.Error = "compare needs two files, A.csv and B.csv (given: " + std::to_string(files.size()) + ")";
    return r;
  }
  o.Compare.A = files[0];
  o.Compare.B = files[1];
  return r;
}

// After the word "fields": --markdown at most.
TCliParse ParseFields(const std::vector<std::string_view>& args) {
  TCliParse r;
  TCliOptions& o = r.Options;
  o.Action = TCliAction::Fields;
  for (size_t i = 1; i < args.size(); ++i) {
    if (IsHelpOrVersion(args[i], o)) return r;
    if (args[i] == "--markdown") {
      o.Markdown = true;
    } else {
      r.Error = "fields takes --markdown only, not \"" + std::string(args[i]) + "\"";
      return r;
    }
  }
  return r;
}

}  // namespace

TCliParse ParseCommandLine(const std::vector<std::string_view>& args) {
  // The two words select a command in first place only: in `--peak-memory compare`, compare is the
  // script's name.
  if (!args.empty() && args[0] == "compare") return ParseCompare(args);
  if (!args.empty() && args[0] == "fields") return ParseFields(args);
  TCliParse r;
  TCliOptions& o = r.Options;
  // Script holds - from the start, so its value cannot tell whether the user named one; with the
  // flag a second script is refused even after an explicit -.
  bool haveScript = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    std::optional<std::string_view> chart;
    if (IsHelpOrVersion(a, o)) return r;
    if (a == "--peak-memory") {
      o.ReportPeakMemory = true;
    } else if (IsOption(args, i, "--chart", chart)) {
      if (!chart) {
        r.Error = "--chart needs a size WxH or none";
        return r;
      }
      const std::string_view value = *chart;
      if (value == "none") {
        // The last --chart wins. With none the default size comes back too, so `--chart 800x600
        // --chart none` keeps nothing of 800x600.
        o.Paints = false;
        o.ChartWidth = kDefaultChartWidth;
        o.ChartHeight = kDefaultChartHeight;
      } else if (ParseChartSize(value, o.ChartWidth, o.ChartHeight)) {
        o.Paints = true;
      } else {
        r.Error = "bad chart size " + Quoted(value) + " (WxH, each from 1 to " +
                  std::to_string(kMaxChartSide) + ", or none)";
        return r;
      }
    } else if (a.size() > 1 && a.front() == '-') {
      r.Error = "unknown option " + Quoted(a);
      return r;
    } else if (haveScript) {
      r.Error = "only one script can be run";
      return r;
    } else {
      o.Script = a;
      haveScript = true;
    }
  }
  return r;
}

std::string UsageText() {
  std::string text;
  const char* lead = "Usage: ";
  for (std::string_view form : CliUsageForms()) {
    text += lead;
    text += "vanesim-cli ";
    text += form;
    text += '\n';
    lead = "       ";
  }
  text +=
      "\n"
      "Runs a script of user actions on the wind vane simulation and prints what the\n"
      "window would show. SCRIPT is a file of commands; without it, or with -, the\n"
      "commands are read from standard input.\n"
      "\n";
  for (const THelpEntry& option : CliOptionHelp()) AppendHelpRow(text, option, kOptionColumn);
  text +=
      "\n"
      "compare reads two files written by record, matches their samples by time and\n"
      "prints per column the largest difference and the first time it is above TOL;\n"
      "samples whose time is in one file only count as a difference.\n"
      "\n";
  for (const THelpEntry& option : CliCompareOptionHelp()) AppendHelpRow(text, option, kCommandColumn);
  text += "\nCommands, one a line (blank lines and lines starting with # are skipped):\n";
  for (const THelpEntry& command : CliCommandHelp()) AppendHelpRow(text, command, kCommandColumn);
  text += '\n';
  text += Wrapped(kFieldsSentence, kHelpWidth);
  text +=
      "\n"
      "A study (study FILE) runs a script with axis lines at the top (vary, combine,\n"
      "search) once per combination of values, on every core, and writes one CSV row\n"
      "of steering metrics per run:\n";
  for (const THelpEntry& option : CliStudyOptionHelp()) AppendHelpRow(text, option, kStudyOptionColumn);
  text +=
      "\n"
      "A tune (tune FILE) searches the fields of its tune lines for the settings that\n"
      "minimize (or maximize) its objective, or for the front of two objectives,\n"
      "every generation one batch of runs on every core, and prints the best point:\n";
  for (const THelpEntry& option : CliTuneOptionHelp()) AppendHelpRow(text, option, kStudyOptionColumn);
  text +=
      "\n"
      "analyze STUDY RESULTS.csv tells which of a sobol, morris or oat study's fields\n"
      "matter for each metric and how much (Sobol indices, Morris' elementary\n"
      "effects), with bootstrap intervals, from the study's CSV or any CSV of the\n"
      "same runs:\n";
  for (const THelpEntry& option : CliAnalyzeOptionHelp()) AppendHelpRow(text, option, kStudyOptionColumn);
  text +=
      "\n"
      "A response (response FILE) swings one field (input NAME AMPLITUDE) as a\n"
      "sine, one run per frequency, and prints the gain and the phase of each output\n"
      "against it, then the resonance, the bandwidth and the wave periods the\n"
      "course error amplifies:\n";
  for (const THelpEntry& option : CliResponseOptionHelp()) AppendHelpRow(text, option, kStudyOptionColumn);
  text += '\n';

  std::string statuses = "Exit status:";
  // A blank before the first status, a comma before later ones; the sentence is wrapped once
  // complete because its length depends on the table.
  const char* separator = " ";
  for (const TExitStatus& exit : CliExitStatuses()) {
    statuses += separator + std::to_string(exit.Status) + ' ' + std::string(exit.Summary);
    separator = ", ";
  }
  text += Wrapped(statuses + '.', kHelpWidth);
  return text;
}
