#pragma once
// The words of a script line, written once for the script language and the study files built
// on it: blanks are spaces and tabs, a word is a run of anything else. Also how the messages of
// both quote what a line said (Quoted, the one quoting of every message).

#include <string>
#include <string_view>
#include <vector>

#include "quoted_text.h"

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view SkipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

inline std::string_view TrimBlanks(std::string_view s) {
  s = SkipBlanks(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next word; `rest` keeps what follows it, starting at the blank behind it.
inline std::string_view NextWord(std::string_view& rest) {
  rest = SkipBlanks(rest);
  size_t i = 0;
  while (i < rest.size() && !IsBlank(rest[i])) ++i;
  std::string_view word = rest.substr(0, i);
  rest = rest.substr(i);
  return word;
}

inline std::vector<std::string_view> Words(std::string_view rest) {
  std::vector<std::string_view> words;
  for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) words.push_back(w);
  return words;
}

// The verbatim text after the single blank that ends the previous word ("" when none).
inline std::string_view TextAfterOneBlank(std::string_view rest) { return rest.empty() ? rest : rest.substr(1); }

