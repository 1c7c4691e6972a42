// Build step: renders a manual page from its template, with vanesim-cli's options, commands and
// exit statuses taken from the table that --help renders too.
//   make_man_page TEMPLATE OUTPUT [NAME=FILE ...]
// Each NAME=FILE makes the marker line @NAME@ show FILE's lines as they are (an example).

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "cli_help.h"
#include "man_roff.h"
#include "vanesim_version.h"

namespace {

// Reads the bytes unchanged. A failed open is reported here, so the callers only choose the exit
// status.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_man_page: cannot read %s\n", path.c_str());
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_man_page TEMPLATE OUTPUT [NAME=FILE ...]\n");
    // Status 2 is for a wrong command line; status 1 is for a file that cannot be read or written,
    // or a page that cannot be filled.
    return 2;
  }
  std::string page;
  if (!ReadFile(argv[1], page)) return 1;

  const std::map<std::string, std::string> values{
      {"VERSION", VANESIM_VERSION},
      {"DATE", VANESIM_RELEASE_DATE},
  };
  std::map<std::string, std::string> blocks{
      {"CLI_SYNOPSIS", RoffUsage("vanesim-cli", CliUsageForms())},
      {"CLI_OPTIONS", RoffEntries(CliOptionHelp())},
      {"CLI_COMMANDS", RoffEntries(CliCommandHelp())},
      {"CLI_STUDY_OPTIONS", RoffEntries(CliStudyOptionHelp())},
      {"CLI_TUNE_OPTIONS", RoffEntries(CliTuneOptionHelp())},
      {"CLI_RESPONSE_OPTIONS", RoffEntries(CliResponseOptionHelp())},
      {"CLI_ANALYZE_OPTIONS", RoffEntries(CliAnalyzeOptionHelp())},
      {"CLI_COMPARE_OPTIONS", RoffEntries(CliCompareOptionHelp())},
      {"CLI_EXIT_STATUS", RoffExitStatuses(CliExitStatuses())},
  };
  std::string roff;
  try {
    for (int i = 3; i < argc; ++i) {
      const std::string include = argv[i];
      // The first = splits the argument, so the path may itself hold one: "A=b=c" names A and
      // reads "b=c". An empty name is refused.
      const size_t equals = include.find('=');
      std::string text;
      if (equals == std::string::npos || equals == 0) {
        std::fprintf(stderr, "make_man_page: %s is not NAME=FILE\n", argv[i]);
        return 2;
      }
      if (!ReadFile(include.substr(equals + 1), text)) return 1;
      // Assignment replaces, so a NAME equal to a key above, or given twice, shows the last file.
      blocks[include.substr(0, equals)] = RoffVerbatim(text);
    }
    roff = FillManTemplate(page, values, blocks);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "make_man_page: %s: %s\n", argv[1], e.what());
    return 1;
  }

  // The output is opened, and so truncated, only once the whole page is rendered; a bad template
  // leaves an earlier output as it was.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << roff;
  // Closing flushes the buffer, so the test below also sees a write that fails only at the end.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[2]);
    // A partly written page is removed, or a later build step could take it for a finished one.
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
