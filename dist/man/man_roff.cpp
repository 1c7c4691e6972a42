/*
 * Turns help entries and example text into roff, and fills page templates with the result. Single
 * characters go through AppendEscaped and AppendUnicode, which the synopsis, prose and verbatim
 * renderers share to build lines; the usage, entry and exit status renderers put those lines under
 * roff requests. FillManTemplate copies values and blocks in as they are, so whatever needs
 * escaping must be escaped before it gets there. No state is kept between calls, and input that
 * cannot be rendered is thrown as std::invalid_argument.
 */
#include "man_roff.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

// Plain ASCII ranges, independent of the locale; a byte of a UTF-8 sequence is never a letter or a
// word character here.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool IsSynopsisBreak(char c) { return c == ' ' || c == '[' || c == ']' || c == '|'; }

// One character as roff. A dash is a minus sign where it begins a word (options, negative
// numbers) and in literal text; elsewhere it is a hyphen ("self-steering").
void AppendEscaped(std::string& out, char c, bool minus) {
  if (c == '\\') {
    // A bare backslash would start a roff escape; \e prints one.
    out += "\\e";
  } else if (c == '-' && minus) {
    out += "\\-";
  } else {
    out += c;
  }
}

// Decodes the UTF-8 sequence at text[i] and writes it as groff's \[uXXXX], so the pages need no
// input encoding; returns its length.
size_t AppendUnicode(std::string& out, std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte gives the length. 0 marks a byte below 0xC0, which cannot begin a sequence of
  // several bytes.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // Checked before the loop below, which reads length - 1 bytes past the lead.
  if (length == 0 || i + length > text.size()) {
    throw std::invalid_argument("not UTF-8: " + std::string(text));
  }
  // The mask drops the length bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9, written as \[u00E9].
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) throw std::invalid_argument("not UTF-8: " + std::string(text));
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "\\[u%04X]", static_cast<unsigned>(code));
  out += hex;
  return length;
}

// A line of text must not begin with a control character of roff.
std::string GuardLineStart(std::string line) {
  // \& prints nothing and has no width, but it moves the dot or quote off the start of the line,
  // where roff would read a request.
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
  return line;
}

}  // namespace

std::vector<std::string> Placeholders(std::string_view synopsis) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < synopsis.size()) {
    if (IsSynopsisBreak(synopsis[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < synopsis.size() && !IsSynopsisBreak(synopsis[end])) ++end;
    std::string word(synopsis.substr(i, end - i));
    // The list stays free of duplicates while keeping the order of first appearance: "A [B|A]"
    // gives A, B.
    if (std::any_of(word.begin(), word.end(), IsUpper) && std::find(words.begin(), words.end(), word) == words.end()) {
      words.push_back(word);
    }
    i = end;
  }
  return words;
}

std::string RoffSynopsis(std::string_view synopsis) {
  std::string out;
  size_t i = 0;
  while (i < synopsis.size()) {
    if (IsSynopsisBreak(synopsis[i])) {
      out += synopsis[i++];
      continue;
    }
    size_t end = i;
    while (end < synopsis.size() && !IsSynopsisBreak(synopsis[end])) ++end;
    const std::string_view word = synopsis.substr(i, end - i);
    std::string escaped;
    for (char c : word) AppendEscaped(escaped, c, true);
    // Upper case is tested first, because a placeholder such as "WxH" also passes the letter test
    // below. One capital makes the whole word italic: "-o FILE" becomes \fB\-o\fR \fIFILE\fR.
    if (std::any_of(word.begin(), word.end(), IsUpper)) {
      out += "\\fI" + escaped + "\\fR";
    } else if (std::any_of(word.begin(), word.end(), IsLetter)) {
      out += "\\fB" + escaped + "\\fR";
    } else {
      out += escaped;  // "...": neither typed nor filled in
    }
    i = end;
  }
  return GuardLineStart(out);
}

std::string RoffText(std::string_view text, std::span<const std::string> placeholders) {
  std::string out;
  bool literal = false;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '`') {
      // A backquote only switches the font and is not printed. While literal is set, the
      // placeholder and sentence rules below are off and every dash is a minus sign.
      out += literal ? "\\fR" : "\\fB";
      literal = !literal;
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      i += AppendUnicode(out, text, i);
      continue;
    }
    // Looking back one character keeps a match from starting inside a word. With NAME as a
    // placeholder, "NAME.csv" has it in italics, while "NAMES" and "MYNAME" stay plain.
    const bool wordStart = i == 0 || !IsWordChar(text[i - 1]);
    if (!literal && wordStart && IsWordChar(c)) {
      size_t end = i;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      const std::string_view word = text.substr(i, end - i);
      if (std::find(placeholders.begin(), placeholders.end(), word) != placeholders.end()) {
        out += "\\fI" + std::string(word) + "\\fR";
        i = end;
        continue;
      }
    }
    // A sentence ends a line, so that roff sets the wider space after it.
    if (!literal && c == ' ' && i >= 1 && text[i - 1] == '.' && i + 1 < text.size() &&
        (IsUpper(text[i + 1]) || text[i + 1] == '`')) {
      // The newline takes the place of the space. What follows is a capital or a font switch, so
      // the new line cannot begin with a control character. A full stop before a lower-case word,
      // as in "e.g. the", does not break the line.
      out += '\n';
      ++i;
      continue;
    }
    // The test for a preceding dash covers the second one of "--merge"; the first follows a space
    // or an opening bracket.
    const bool minus = literal || i == 0 || text[i - 1] == ' ' || text[i - 1] == '(' || text[i - 1] == '-';
    AppendEscaped(out, c, minus);
    ++i;
  }
  // Without this the bold font would run on into the text after this line.
  if (literal) throw std::invalid_argument("unclosed ` in: " + std::string(text));
  return GuardLineStart(out);
}

std::string RoffUsage(std::string_view program, std::span<const std::string_view> forms) {
  std::string out;
  std::string name;
  for (char c : program) AppendEscaped(name, c, true);
  for (size_t i = 0; i < forms.size(); ++i) {
    // Roff would otherwise fill the forms into one paragraph; .br goes between them, not before
    // the first.
    if (i > 0) out += ".br\n";
    out += ".B " + name + '\n' + RoffSynopsis(forms[i]) + '\n';
  }
  return out;
}

std::string RoffEntries(std::span<const THelpEntry> entries) {
  std::string out;
  for (const THelpEntry& entry : entries) {
    // .TP takes the next line as its tag, so the synopsis must be exactly one line. The
    // placeholders come from the same synopsis, which sets a name in italics in both places.
    out += ".TP\n" + RoffSynopsis(entry.Synopsis) + '\n' + RoffText(entry.Manual, Placeholders(entry.Synopsis)) + '\n';
  }
  return out;
}

std::string RoffExitStatuses(std::span<const TExitStatus> statuses) {
  std::string out;
  for (const TExitStatus& exit : statuses) {
    out += ".TP\n.B " + std::to_string(exit.Status) + '\n' + RoffText(exit.Manual, {}) + '\n';
  }
  return out;
}

std::string RoffVerbatim(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a newline is still taken whole and gets one below; empty text gives an
    // empty result.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    std::string escaped;
    for (size_t i = 0; i < line.size();) {
      if (static_cast<unsigned char>(line[i]) >= 0x80) {
        i += AppendUnicode(escaped, line, i);
      } else {
        AppendEscaped(escaped, line[i++], true);
      }
    }
    out += GuardLineStart(escaped) + '\n';
  }
  return out;
}

std::string FillManTemplate(std::string_view page, const std::map<std::string, std::string>& values,
                            const std::map<std::string, std::string>& blocks) {
  std::string out;
  size_t number = 0;
  while (!page.empty()) {
    ++number;
    const size_t newline = page.find('\n');
    std::string_view line = page.substr(0, newline);
    page.remove_prefix(newline == std::string_view::npos ? page.size() : newline + 1);
    // Always throws, so the code after a call to it can rely on the marker or value having been
    // found.
    const auto fail = [&](const std::string& what) {
      throw std::invalid_argument("line " + std::to_string(number) + ": " + what);
    };

    // Only a line with exactly two @, one at each end and something between, can be a block. "@A@
    // @B@" fails the last test and is filled as inline markers.
    if (line.size() > 2 && line.front() == '@' && line.back() == '@' && line.find('@', 1) == line.size() - 1) {
      const auto block = blocks.find(std::string(line.substr(1, line.size() - 2)));
      // A name that is not a block falls through to the values, so a line holding just @VERSION@
      // works too. A block's name in the middle of a line is an unknown marker.
      if (block != blocks.end()) {
        out += block->second;
        continue;
      }
    }
    // Each round consumes the line up to the closing @, and the value goes straight to the output,
    // so an @ inside a value is not read as a marker. With VERSION as 1.0, "v@VERSION@ x" gives
    // "v1.0" and leaves " x" for the next search.
    for (size_t at = line.find('@'); at != std::string_view::npos; at = line.find('@')) {
      const size_t close = line.find('@', at + 1);
      if (close == std::string_view::npos) fail("a lone @");
      const std::string word(line.substr(at + 1, close - at - 1));
      const auto value = values.find(word);
      if (value == values.end()) fail("unknown marker @" + word + "@");
      out += line.substr(0, at);
      out += value->second;
      line.remove_prefix(close + 1);
    }
    out += line;
    out += '\n';
  }
  return out;
}
