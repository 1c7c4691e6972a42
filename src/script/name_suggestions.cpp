#include "name_suggestions.h"

#include <algorithm>
#include <cstddef>

#include "script_words.h"

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits between a and b, case folded: insertions, deletions, substitutions and swaps of
// neighbours (the optimal string alignment distance).
size_t EditDistance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  std::vector<size_t> previous(m + 1), row(m + 1), current(m + 1);
  for (size_t j = 0; j <= m; ++j) row[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const size_t cost = Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({row[j] + 1, current[j - 1] + 1, row[j - 1] + cost});
      if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1])) {
        current[j] = std::min(current[j], previous[j - 2] + 1);
      }
    }
    previous.swap(row);
    row.swap(current);
  }
  return row[m];
}

// A name is near when at most a third of its letters (one at least, three at most) are off.
size_t MostEdits(std::string_view name) { return std::clamp<size_t>(name.size() / 3, 1, 3); }

constexpr size_t kMostSuggestions = 3;

}  // namespace

std::vector<std::string_view> NearestNames(std::string_view name, std::span<const std::string_view> candidates) {
  // A misspelt name longer than any candidate by far is no misspelling.
  if (name.empty() || name.size() > 64) return {};
  size_t best = MostEdits(name) + 1;
  std::vector<std::string_view> nearest;
  for (std::string_view candidate : candidates) {
    const size_t d = EditDistance(name, candidate);
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best && nearest.size() < kMostSuggestions) nearest.push_back(candidate);
  }
  return nearest;
}

std::string DidYouMean(std::string_view name, std::span<const std::string_view> candidates) {
  const std::vector<std::string_view> nearest = NearestNames(name, candidates);
  if (nearest.empty()) return "";
  std::string text = "did you mean ";
  for (size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
    text += Quoted(nearest[i]);
  }
  return text + "?";
}
