// vanesim-cli's help table against what else describes the program: the README's command
// table, compare's option table and the usage, its worked example (which is the example script
// the package ships), and the script parser, which must know every command the table offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cli_help.h"
#include "cli_options.h"
#include "man_roff.h"
#include "script_parser.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(VANESIM_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool HasWord(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !IsWordChar(text[at - 1])) && (end == text.size() || !IsWordChar(text[end]))) {
      return true;
    }
  }
  return false;
}

// The first cell of a table row ("| cell | ..."), with each escaped bar (\|, a bar inside the
// cell) read as a bar.
std::string FirstCell(const std::string& line) {
  std::string cell;
  for (size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') ++i;
    cell += line[i];
  }
  return cell;
}

// The `...` spans of the first cell of each row of the README's table whose header line starts
// with `header`.
std::multiset<std::string> ReadmeTableEntries(const std::string& header) {
  std::multiset<std::string> commands;
  bool inTable = false;
  for (const std::string& line : Lines(ReadSource("README.md"))) {
    if (line.starts_with(header)) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (!line.starts_with("|")) break;
    if (line.starts_with("|---")) continue;
    const std::string cell = FirstCell(line);
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const size_t close = cell.find('`', open + 1);
      commands.insert(cell.substr(open + 1, close - open - 1));
      open = close + 1;
    }
  }
  return commands;
}

std::multiset<std::string> Synopses(std::span<const THelpEntry> entries) {
  std::multiset<std::string> synopses;
  for (const THelpEntry& entry : entries) synopses.insert(std::string(entry.Synopsis));
  return synopses;
}

TEST(HelpTable, ReadmeNamesTheSameCommands) {
  EXPECT_EQ(ReadmeTableEntries("| command |"), Synopses(CliCommandHelp()));
}

TEST(HelpTable, ReadmeNamesTheSameCompareOptions) {
  EXPECT_EQ(ReadmeTableEntries("| compare option |"), Synopses(CliCompareOptionHelp()));
}

TEST(HelpTable, ReadmeNamesTheSameStudyOptions) {
  EXPECT_EQ(ReadmeTableEntries("| study option |"), Synopses(CliStudyOptionHelp()));
}

TEST(HelpTable, ReadmeNamesTheSameTuneOptions) {
  EXPECT_EQ(ReadmeTableEntries("| tune option |"), Synopses(CliTuneOptionHelp()));
}

TEST(HelpTable, ReadmeNamesTheSameResponseOptions) {
  EXPECT_EQ(ReadmeTableEntries("| response option |"), Synopses(CliResponseOptionHelp()));
}

TEST(HelpTable, ReadmeNamesTheSameAnalyzeOptions) {
  EXPECT_EQ(ReadmeTableEntries("| analyze option |"), Synopses(CliAnalyzeOptionHelp()));
}

TEST(HelpTable, ReadmeShowsTheUsage) {
  const std::string readme = ReadSource("README.md");
  for (std::string_view form : CliUsageForms()) {
    EXPECT_NE(readme.find("\nvanesim-cli " + std::string(form)), std::string::npos) << form;
  }
}

TEST(HelpTable, ReadmeWorkedExampleIsTheShippedExample) {
  const std::string readme = ReadSource("README.md");
  const std::string script = ReadSource("examples/waves.vsc");
  ASSERT_FALSE(script.empty());
  EXPECT_NE(readme.find("\n```\n" + script + "```\n"), std::string::npos)
      << "the README's worked example differs from examples/waves.vsc";
}

// The README shows what its compare example prints: the output that the script test of that
// example (tests/cli/compare_readme_example.cmake) checks the program against.
TEST(HelpTable, ReadmeCompareExampleIsWhatTheProgramPrints) {
  const std::string readme = ReadSource("README.md");
  const std::string printed = ReadSource("tests/cli/cases/compare_readme_example.out");
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(readme.find("\n```\n" + printed + "```\n"), std::string::npos)
      << "the README's compare example differs from tests/cli/cases/compare_readme_example.out";
}

// The fenced blocks of a Markdown text whose opening line is exactly `fence`, without the fences.
std::vector<std::string> FencedBlocks(const std::string& text, const std::string& fence) {
  std::vector<std::string> blocks;
  std::string block;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    if (!inside && line == fence) {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

// The README's worked study: the example's script (its lines below the comment header), and the
// first lines of its CSV, which the test of the examples (tests/cli/study_examples.sh) checks
// the program against.
TEST(HelpTable, ReadmeWorkedStudyIsTheShippedExample) {
  const std::string readme = ReadSource("README.md");
  std::string script;
  for (const std::string& line : Lines(ReadSource("examples/course_step_vane_tc.study"))) {
    if (!line.starts_with("#")) script += line + "\n";
  }
  ASSERT_FALSE(script.empty());
  EXPECT_NE(readme.find("\n```\n" + script + "```\n"), std::string::npos)
      << "the README's worked study differs from examples/course_step_vane_tc.study";
  const std::string csv = ReadSource("tests/cli/cases/readme_study_example.csv");
  ASSERT_FALSE(csv.empty());
  EXPECT_NE(readme.find("\n```\n" + csv + "```\n"), std::string::npos)
      << "the README's worked study shows other CSV lines than tests/cli/cases/readme_study_example.csv";
}

// The README's worked tunes: the examples' lines below their comment header, and what they
// print, which the test of the examples (tests/cli/tune_examples.sh) checks the program against.
TEST(HelpTable, ReadmeWorkedTunesAreTheShippedExamples) {
  const std::string readme = ReadSource("README.md");
  for (const char* name : {"gear_in_waves", "course_vs_rudder"}) {
    SCOPED_TRACE(name);
    std::string tune;
    for (const std::string& line : Lines(ReadSource("examples/" + std::string(name) + ".tune"))) {
      if (!line.starts_with("#")) tune += line + "\n";
    }
    ASSERT_FALSE(tune.empty());
    const std::string printed = ReadSource("tests/cli/cases/tune_example_" + std::string(name) + ".out");
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(readme.find("\n```\n" + printed + "```\n"), std::string::npos)
        << "the README does not show what " << name << ".tune prints";
    if (std::string(name) == "gear_in_waves") {
      EXPECT_NE(readme.find("\n```\n" + tune + "```\n"), std::string::npos)
          << "the README's worked tune differs from examples/gear_in_waves.tune";
    }
  }
}

// The README's worked response: the example's lines below its comment header, the figures that
// the example's script test (tests/cli/cases/response_example.out) checks the program against,
// and rows of that table.
TEST(HelpTable, ReadmeWorkedResponseIsTheShippedExample) {
  const std::string readme = ReadSource("README.md");
  std::string lines;
  for (const std::string& line : Lines(ReadSource("examples/course_tracking.response"))) {
    if (!line.starts_with("#")) lines += line + "\n";
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(readme.find("\n```\n" + lines + "```\n"), std::string::npos)
      << "the README's worked response differs from examples/course_tracking.response";
  const std::string printed = ReadSource("tests/cli/cases/response_example.out");
  const size_t figures = printed.find("\n\n");
  ASSERT_NE(figures, std::string::npos);
  EXPECT_NE(readme.find("\n```\n" + printed.substr(figures + 2) + "```\n"), std::string::npos)
      << "the README's figures differ from tests/cli/cases/response_example.out";
  const std::vector<std::string> table = Lines(printed.substr(0, figures));
  const size_t start = readme.find("\n```\nfrequency_hz");
  const bool shown = start != std::string::npos;
  if (shown) {
    const size_t from = start + 5, to = readme.find("\n```\n", from);
    for (const std::string& row : Lines(readme.substr(from, to - from + 1))) {
      EXPECT_NE(std::find(table.begin(), table.end(), row), table.end())
          << "the program prints no row \"" << row << "\"";
    }
  }
  EXPECT_TRUE(shown) << "the README shows no rows of the worked response's table";
}

// The README's recipes for GNU parallel and Slurm are the examples' own, word for word.
TEST(HelpTable, ReadmeShardRecipesAreTheExamples) {
  const std::vector<std::string> readme = FencedBlocks(ReadSource("README.md"), "```sh");
  for (const char* file : {"examples/parallel.md", "examples/slurm/README.md"}) {
    const std::vector<std::string> recipes = FencedBlocks(ReadSource(file), "```sh");
    ASSERT_FALSE(recipes.empty()) << file;
    EXPECT_NE(std::find(readme.begin(), readme.end(), recipes.front()), readme.end())
        << "the README does not show the first recipe of " << file << " as it stands there";
  }
}

TEST(HelpTable, TheParserKnowsEveryCommand) {
  for (const THelpEntry& command : CliCommandHelp()) {
    const std::string_view synopsis = command.Synopsis;
    const std::string word(synopsis.substr(0, synopsis.find(' ')));
    const TParseResult parsed = ParseScriptLine(word + " x");
    EXPECT_EQ(parsed.Error.find("unknown command"), std::string::npos) << synopsis;
  }
}

TEST(HelpTable, EveryPlaceholderIsExplained) {
  for (const auto& entries : {CliOptionHelp(), CliCommandHelp(), CliStudyOptionHelp(), CliCompareOptionHelp(),
                              CliTuneOptionHelp(), CliAnalyzeOptionHelp(),
                              CliResponseOptionHelp()}) {
    for (const THelpEntry& entry : entries) {
      for (const std::string& word : Placeholders(entry.Synopsis)) {
        EXPECT_TRUE(HasWord(entry.Manual, word))
            << entry.Synopsis << ": its manual paragraph does not mention " << word;
      }
    }
  }
}

// --help fits 78 columns, and the manual's texts are one line of valid text each.
TEST(HelpTable, TextsAreWellFormed) {
  for (const std::string& line : Lines(UsageText())) EXPECT_LE(line.size(), 78u) << line;
  for (const auto& entries : {CliOptionHelp(), CliCommandHelp(), CliStudyOptionHelp(), CliCompareOptionHelp(),
                              CliTuneOptionHelp(), CliAnalyzeOptionHelp(),
                              CliResponseOptionHelp()}) {
    for (const THelpEntry& entry : entries) {
      EXPECT_FALSE(entry.Summary.empty() || entry.Manual.empty()) << entry.Synopsis;
      EXPECT_EQ(entry.Manual.find('\n'), std::string_view::npos) << entry.Synopsis;
      EXPECT_NO_THROW(RoffText(entry.Manual, Placeholders(entry.Synopsis))) << entry.Synopsis;
    }
  }
  std::set<int> statuses;
  for (const TExitStatus& exit : CliExitStatuses()) {
    EXPECT_TRUE(statuses.insert(exit.Status).second) << exit.Status;
    EXPECT_NO_THROW(RoffText(exit.Manual, {})) << exit.Status;
  }
  EXPECT_EQ(statuses, (std::set<int>{0, 1, 2, 3, 130}));
}

}  // namespace
