// The roff of the manual pages: fonts of synopses and prose, the escapes that keep groff from
// misreading text, and the template's markers, whose misspellings must stop the build.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "man_roff.h"

namespace {

// Checks the conversion of help texts to roff by comparing whole results with exact strings, so a
// changed escape or line break fails. Placeholders picks the words with a capital from a synopsis,
// in order and each once. Such a list tells RoffText which words of the prose to set in italics,
// while RoffSynopsis is given the synopsis alone. The entry, exit status and usage functions put
// those forms under roff requests, and FillManTemplate sets finished blocks and plain values into
// a page.
TEST(ManRoff, PlaceholdersAreTheWordsWithCapitals) {
  EXPECT_EQ(Placeholders("key NAME CODE [shift] [ctrl] [alt]"), (std::vector<std::string>{"NAME", "CODE"}));
  EXPECT_EQ(Placeholders("--chart WxH"), (std::vector<std::string>{"WxH"}));
  EXPECT_EQ(Placeholders("print [NAME ...]"), (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(Placeholders("[SCRIPT] | [SCRIPT]"), (std::vector<std::string>{"SCRIPT"}));
  EXPECT_TRUE(Placeholders("record off").empty());
}

TEST(ManRoff, Synopsis) {
  struct TRow {
    const char* Synopsis;
    const char* Roff;
  };
  // The array's size must match its rows: a row too few would leave a last one of null pointers,
  // and a row too many does not compile.
  const std::array<TRow, 5> rows{{
      {"--chart WxH", R"(\fB\-\-chart\fR \fIWxH\fR)"},
      {"key NAME CODE [shift] [ctrl] [alt]",
       R"(\fBkey\fR \fINAME\fR \fICODE\fR [\fBshift\fR] [\fBctrl\fR] [\fBalt\fR])"},
      {"print [NAME ...]", R"(\fBprint\fR [\fINAME\fR ...])"},
      {"[--chart WxH | --chart none] [SCRIPT]",
       R"([\fB\-\-chart\fR \fIWxH\fR | \fB\-\-chart\fR \fBnone\fR] [\fISCRIPT\fR])"},
      // A line must not begin with roff's control characters.
      {"... more", R"(\&... \fBmore\fR)"},
  }};
  for (const TRow& row : rows) EXPECT_EQ(RoffSynopsis(row.Synopsis), row.Roff) << row.Synopsis;
}

// Placeholders are passed in rather than found in the prose, so a capitalised word such as Click
// stays in the normal font.
TEST(ManRoff, Text) {
  const std::vector<std::string> placeholders{"NAME", "N"};
  struct TRow {
    const char* Text;
    const char* Roff;
    const char* Why;
  };
  const std::array<TRow, 10> rows{{
      {"Click NAME now.", R"(Click \fINAME\fR now.)", "a placeholder as a word"},
      {"NAMES and NAME_2 and N-fold", R"(NAMES and NAME_2 and \fIN\fR-fold)",
       "only whole words, and a hyphen inside a word stays one"},
      {"NAME=TEXT", R"(\fINAME\fR=TEXT)", "= ends a word"},
      {"Press `Button1` N times.", R"(Press \fBButton1\fR \fIN\fR times.)", "literal in bold"},
      {"`NAME` as typed", R"(\fBNAME\fR as typed)", "no placeholder inside a literal"},
      {"use `--chart none` (-0 kept) or self-steering", R"(use \fB\-\-chart none\fR (\-0 kept) or self-steering)",
       "dashes that start a word and dashes in literals are minus signs"},
      {"a \\ b", R"(a \e b)", "a backslash is printed"},
      {"Done. Next one. and on", "Done.\nNext one. and on", "a new sentence starts a line"},
      {"Done. `Tm` runs.", "Done.\n\\fBTm\\fR runs.", "also when it starts with a literal"},
      {".5 or 'quoted'", R"(\&.5 or 'quoted')", "a leading dot is guarded"},
  }};
  for (const TRow& row : rows) {
    EXPECT_EQ(RoffText(row.Text, placeholders), row.Roff) << row.Why;
  }
  // The UTF-8 bytes C2 B0 carry the bits of U+00B0, and E2 80 A6 those of U+2026; roff gets each
  // as an escape with its code point in hex.
  EXPECT_EQ(RoffText("12 \xC2\xB0 and \xE2\x80\xA6", {}), R"(12 \[u00B0] and \[u2026])");
  EXPECT_THROW(RoffText("an `open literal", {}), std::invalid_argument);
  // C3 announces a second byte, but the text ends there.
  EXPECT_THROW(RoffText("cut \xC3", {}), std::invalid_argument);
  // Here a byte does follow, but "(" is not a UTF-8 continuation byte.
  EXPECT_THROW(RoffText("bad \xC3( follower", {}), std::invalid_argument);
}

// Verbatim text keeps its lines and blank lines. Unlike in prose, a hyphen inside a word becomes a
// minus sign too, so vanesim-cli can be copied from the page as typed.
TEST(ManRoff, Verbatim) {
  EXPECT_EQ(RoffVerbatim("# a comment\nrecord x.csv\n.dot\n\nvanesim-cli --chart none a\\b\n"),
            "# a comment\nrecord x.csv\n\\&.dot\n\nvanesim\\-cli \\-\\-chart none a\\eb\n");
  // A missing last newline is added, so that whatever follows starts on its own line.
  EXPECT_EQ(RoffVerbatim("no newline"), "no newline\n");
}

// The entry's second text, its summary, must not show up in the result; only the synopsis and the
// manual paragraph do.
TEST(ManRoff, Entries) {
  const THelpEntry entries[] = {{"step [N]", "unused here", "Click `Button1` N times."}};
  EXPECT_EQ(RoffEntries(entries), ".TP\n\\fBstep\\fR [\\fIN\\fR]\nClick \\fBButton1\\fR \\fIN\\fR times.\n");
  const TExitStatus statuses[] = {{0, "done", "It ran."}, {2, "error", "It did -not."}};
  EXPECT_EQ(RoffExitStatuses(statuses), ".TP\n.B 0\nIt ran.\n.TP\n.B 2\nIt did \\-not.\n");
  EXPECT_EQ(RoffUsage("vanesim-cli", std::vector<std::string_view>{"[SCRIPT]", "--help"}),
            ".B vanesim\\-cli\n[\\fISCRIPT\\fR]\n.br\n.B vanesim\\-cli\n\\fB\\-\\-help\\fR\n");
}

// Values replace markers within a line, while a block takes the place of a whole line that holds
// nothing but its marker.
TEST(ManRoff, Template) {
  const std::map<std::string, std::string> values{{"VERSION", "1.2.3"}, {"DATE", "2026-01-02"}};
  const std::map<std::string, std::string> blocks{{"OPTIONS", ".TP\nx\n"}};
  EXPECT_EQ(FillManTemplate(".TH X 1 \"@DATE@\" \"x @VERSION@\"\n@OPTIONS@\n.SH END\n", values, blocks),
            ".TH X 1 \"2026-01-02\" \"x 1.2.3\"\n.TP\nx\n.SH END\n");
  // A block marker inside a line is no inline value; the last line may lack its newline.
  EXPECT_THROW(FillManTemplate("see @OPTIONS@\n", values, blocks), std::invalid_argument);
  EXPECT_EQ(FillManTemplate("@VERSION@", values, blocks), "1.2.3\n");
  // A misspelt name, a marker never closed, an unknown name alone on a later line and a lone at
  // sign are all refused.
  for (const char* page : {"@VERSON@\n", "a @DATE\n", "ok\n@NOPE@\n", "x@y\n"}) {
    EXPECT_THROW(FillManTemplate(page, values, blocks), std::invalid_argument) << page;
  }
  // EXPECT_THROW would not look at the message, which must give the line, counted from 1, and the
  // marker as written. FAIL covers the case that nothing is thrown.
  try {
    FillManTemplate("ok\n.B @VERSON@\n", values, blocks);
    FAIL() << "a misspelt marker was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "line 2: unknown marker @VERSON@");
  }
}

}  // namespace
