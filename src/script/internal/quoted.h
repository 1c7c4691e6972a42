#pragma once
// A name or word in double quotes, as the program's messages show what the script said.

#include <string>
#include <string_view>

inline std::string Quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q += s;
  q += '"';
  return q;
}
