// The lenient reading behind a field's fallback: blanks anywhere, a decimal comma.

#include "parse_core.h"

double ParseLoose(std::string_view text) {
  Extended v;
  if (!parse_core::Parse<true>(text, v)) return +0.0;
  return ToDouble(v);
}

std::string StripBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}
