#pragma once
// The command line's words as the commands' option loops read them, for every command that
// takes options with values: the other forms users type split into the option and its value,
// "-j4" and "-ofile" (a short option with its value attached), "--jobs=4" and "--shard=1/4" (a
// long option with its value after "="). A value that follows its option is taken as it stands,
// even when it looks like an option ("-o -j2" writes to "-j2"). Everything else is left as it
// is, for the loop to accept or refuse.

#include <span>
#include <string_view>
#include <vector>

// `valued`: the options that take one value ("-o", "--plot"); `listed`: the long options that
// take the words after them ("--merge"), whose first word may follow "=". Views into `args`
// and the option names.
std::vector<std::string_view> SpelledOptions(const std::vector<std::string_view>& args,
                                             std::span<const std::string_view> valued,
                                             std::span<const std::string_view> listed = {});
