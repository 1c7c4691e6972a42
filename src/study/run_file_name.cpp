#include "run_file_name.h"

std::string RunFileName(std::string_view name, uint64_t index) {
  static constexpr std::string_view kPlaceholder = "{run}";
  const std::string number = std::to_string(index);
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t found = name.find(kPlaceholder, pos);
    out += name.substr(pos, found - pos);
    if (found == std::string_view::npos) return out;
    out += number;
    pos = found + kPlaceholder.size();
  }
}
