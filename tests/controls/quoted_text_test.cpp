// Quoted and Printable: what a message shows of a text from outside. Control bytes, NULs, stray
// bytes and invisible code points come out as escapes; a long text is cut after a few dozen
// characters and says how long it was; letters of any script stay as they are.

#include <gtest/gtest.h>

#include <string>

#include "quoted_text.h"

namespace {

using namespace std::string_literals;

struct TCase {
  std::string Text;
  std::string QuotedText;
  std::string PrintableText;
};

TEST(QuotedText, EscapesWhatWouldNotShow) {
  const TCase cases[] = {
      {"vary", "\"vary\"", "vary"},
      {"", "\"\"", ""},
      {"a b", "\"a b\"", "a b"},
      // Letters of any script, the degree sign, an emoji: valid UTF-8 that shows.
      {"Gleitkommaüberlauf 5°", "\"Gleitkommaüberlauf 5°\"", "Gleitkommaüberlauf 5°"},
      {"\xF0\x9F\x8C\x8A", "\"\xF0\x9F\x8C\x8A\"", "\xF0\x9F\x8C\x8A"},
      // Quotes and backslashes inside quotes, but not in a bare name.
      {"say \"hi\" C:\\x", "\"say \\\"hi\\\" C:\\\\x\"", "say \"hi\" C:\\x"},
      // A NUL does not cut the message; control bytes do not reach the terminal.
      {"a\0b"s, "\"a\\0b\"", "a\\0b"},
      {"\t\n\r", "\"\\t\\n\\r\"", "\\t\\n\\r"},
      {"\x1B[2J\x07\x7F", "\"\\x1B[2J\\x07\\x7F\"", "\\x1B[2J\\x07\\x7F"},
      // The byte-order mark, which made "vary" read as an unknown command while looking like it.
      {"\xEF\xBB\xBFvary", "\"\\uFEFFvary\"", "\\uFEFFvary"},
      // Zero-width space, right-to-left override, a C1 control, the line separator.
      {"a\xE2\x80\x8B" "b", "\"a\\u200Bb\"", "a\\u200Bb"},
      {"\xE2\x80\xAEtxt", "\"\\u202Etxt\"", "\\u202Etxt"},
      {"\xC2\x85", "\"\\u0085\"", "\\u0085"},
      {"\xE2\x80\xA8", "\"\\u2028\"", "\\u2028"},
      // Not UTF-8: a Latin-1 byte, a stray continuation byte, an overlong slash, a surrogate,
      // beyond U+10FFFF, a sequence cut short at the end.
      {"caf\xE9", "\"caf\\xE9\"", "caf\\xE9"},
      {"\x80x", "\"\\x80x\"", "\\x80x"},
      {"\xC0\xAF", "\"\\xC0\\xAF\"", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\"", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\"", "\\xF4\\x90\\x80\\x80"},
      {"ab\xE2\x82", "\"ab\\xE2\\x82\"", "ab\\xE2\\x82"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Printable(c.Text));
    EXPECT_EQ(Quoted(c.Text), c.QuotedText);
    EXPECT_EQ(Printable(c.Text), c.PrintableText);
  }
}

TEST(QuotedText, ALongTextIsCutAfterAFewDozenCharactersAndSaysItsLength) {
  const std::string exact(kQuotedCharacters, 'x');
  EXPECT_EQ(Quoted(exact), "\"" + exact + "\"");
  EXPECT_EQ(Quoted(exact + "y"), "\"" + exact + "\"... (41 bytes)");
  // Ten megabytes of one bad word, or of NULs: a line of a message, not ten megabytes.
  const std::string huge(10 << 20, 'w');
  EXPECT_EQ(Quoted(huge), "\"" + exact.substr(0, 0) + std::string(kQuotedCharacters, 'w') + "\"... (10485760 bytes)");
  const std::string zeros(1 << 20, '\0');
  std::string escapedZeros;
  for (size_t i = 0; i < kQuotedCharacters; ++i) escapedZeros += "\\0";
  EXPECT_EQ(Quoted(zeros), "\"" + escapedZeros + "\"... (1048576 bytes)");
  // Characters are counted, not bytes: a multibyte letter is never cut in half.
  std::string umlauts;
  for (size_t i = 0; i <= kQuotedCharacters; ++i) umlauts += "ä";
  EXPECT_EQ(Quoted(umlauts), std::string("\"").append(umlauts, 0, 2 * kQuotedCharacters).append("\"... (82 bytes)"));
  // A bare name is shown whole.
  EXPECT_EQ(Printable(huge).size(), huge.size());
}

}  // namespace
