#pragma once
// The names nearest to a misspelt one, for the "did you mean" of a message: a name that differs
// only in case first ("EdTcVrot" is EdTcVRot), else the names the fewest edits away (a letter
// inserted, removed, changed, or two neighbours swapped; case counts for nothing), when that is
// few for the name's length.

#include <span>
#include <string>
#include <string_view>
#include <vector>

// At most three, in the candidates' order; none when no candidate is near.
std::vector<std::string_view> NearestNames(std::string_view name, std::span<const std::string_view> candidates);

// "did you mean \"EdTcVRot\"?" or "did you mean \"EdOffCA\" or \"EdOffCB\"?"; "" when none is near.
std::string DidYouMean(std::string_view name, std::span<const std::string_view> candidates);
