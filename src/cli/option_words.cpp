/*
 * Makes one pass over the words and builds a new list. An option that takes a value goes out with
 * the word after it, an attached value goes out as a word of its own, and the rest is copied
 * whole, so a command's loop has to know only the separated form.
 */
#include "option_words.h"

#include <algorithm>
#include <optional>

namespace {

bool Among(std::span<const std::string_view> names, std::string_view a) {
  return std::find(names.begin(), names.end(), a) != names.end();
}

}  // namespace

std::vector<std::string_view> SpelledOptions(const std::vector<std::string_view>& args,
                                             std::span<const std::string_view> valued,
                                             std::span<const std::string_view> listed) {
  std::vector<std::string_view> words;
  words.reserve(args.size() + 2);
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (Among(valued, a)) {
      words.push_back(a);
      // Steps past the value so that it is not split itself; a last option goes out alone.
      if (i + 1 < args.size()) words.push_back(args[++i]);
      continue;
    }
    if (a.size() > 2 && a[0] == '-' && a[1] != '-' && Among(valued, a.substr(0, 2))) {
      words.push_back(a.substr(0, 2));
      words.push_back(a.substr(2));
      continue;
    }
    std::optional<std::string_view> value;
    // Only the first "=" splits: "--plot=a=b" gives "a=b", and "--jobs=" gives an empty word.
    if (const size_t equals = a.find('='); a.starts_with("--") && equals != std::string_view::npos) {
      value = a.substr(equals + 1);
      a = a.substr(0, equals);
    }
    if (value && !Among(valued, a) && !Among(listed, a)) {
      words.push_back(args[i]);  // "--quiet=1": unknown as it stands
      continue;
    }
    words.push_back(a);
    if (value) words.push_back(*value);
  }
  return words;
}
