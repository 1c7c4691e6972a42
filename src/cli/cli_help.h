#pragma once
// What vanesim-cli accepts, written once: the command line, the options, the script commands and
// the exit statuses. --help renders these rows as text and the manual page's generator renders
// them as roff, so the two cannot drift apart; a new option or command is one row.

#include <span>
#include <string_view>

struct THelpEntry {
  // As the user writes it: "--chart WxH", "key NAME CODE [shift] [ctrl] [alt]". Words with an
  // upper-case letter stand for what the user fills in; the other words are typed as shown.
  std::string_view Synopsis;
  // The --help text; '\n' breaks it into lines.
  std::string_view Summary;
  // The manual's paragraph, one line of plain text; `...` marks a literal name, and the words
  // that stand for something in the synopsis are set as such wherever they appear.
  std::string_view Manual;
};

struct TExitStatus {
  int Status;
  std::string_view Summary;  // for --help: "a usage or script error"
  std::string_view Manual;   // the manual's sentence
};

// The forms of the command line after the program's name.
std::span<const std::string_view> CliUsageForms();
std::span<const THelpEntry> CliOptionHelp();
// The options of `vanesim-cli compare`.
std::span<const THelpEntry> CliCompareOptionHelp();
std::span<const THelpEntry> CliCommandHelp();
// The options of `vanesim-cli study FILE`.
std::span<const THelpEntry> CliStudyOptionHelp();
// The options of `vanesim-cli tune FILE`.
std::span<const THelpEntry> CliTuneOptionHelp();
// The options of `vanesim-cli response FILE`.
std::span<const THelpEntry> CliResponseOptionHelp();
// The options of `vanesim-cli analyze STUDY RESULTS.csv` (and of `study ... --analyze`).
std::span<const THelpEntry> CliAnalyzeOptionHelp();
std::span<const TExitStatus> CliExitStatuses();
