// The forms of an option with its value that users type, split as the commands' loops read
// them: attached to a short option, after "=" of a long one, or the next word, taken as it
// stands; and the commands that take them (`study`, `analyze`) read every form alike.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "analyze_options.h"
#include "option_words.h"

namespace {

using TWords = std::vector<std::string_view>;

TEST(OptionWords, EachFormIsSplitIntoTheOptionAndItsValue) {
  constexpr std::string_view kValued[] = {"-j", "--jobs", "-o", "--plot"};
  constexpr std::string_view kListed[] = {"--merge"};
  const std::vector<std::pair<TWords, TWords>> cases = {
      {{"-j4"}, {"-j", "4"}},
      {{"-j", "4"}, {"-j", "4"}},
      {{"--jobs=4"}, {"--jobs", "4"}},
      {{"--jobs", "4"}, {"--jobs", "4"}},
      {{"-oout.csv"}, {"-o", "out.csv"}},
      {{"--plot=a=b.svg"}, {"--plot", "a=b.svg"}},  // the first "=" ends the name
      {{"--plot="}, {"--plot", ""}},
      {{"-o", "-j2"}, {"-o", "-j2"}},  // a value as it stands
      {{"--plot", "--jobs=3"}, {"--plot", "--jobs=3"}},
      {{"--merge=a.csv", "b.csv"}, {"--merge", "a.csv", "b.csv"}},
      {{"--quiet=1"}, {"--quiet=1"}},  // takes no value: left for the loop to refuse
      {{"-q4"}, {"-q4"}},
      {{"-"}, {"-"}},
      {{"file.study", "-j"}, {"file.study", "-j"}},
  };
  for (const auto& [typed, read] : cases) {
    SCOPED_TRACE(testing::PrintToString(typed));
    EXPECT_EQ(SpelledOptions(typed, kValued, kListed), read);
  }
}

TEST(OptionWords, AnalyzeReadsEveryForm) {
  for (const TWords& args : std::vector<TWords>{
           {"s.study", "r.csv", "--metric", "rms_error", "-o", "i.csv", "--seed", "7"},
           {"s.study", "r.csv", "--metric=rms_error", "-oi.csv", "--seed=7"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const TAnalyzeParse r = ParseAnalyzeCommandLine(args);
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Options.Metrics, std::vector<std::string>{"rms_error"});
    EXPECT_EQ(r.Options.Output, "i.csv");
    EXPECT_EQ(r.Options.Bootstrap.Seed, 7u);
  }
  EXPECT_EQ(ParseAnalyzeCommandLine({"s.study", "r.csv", "--seed=x"}).Error,
            "bad seed \"x\" (a whole number from 0 to 4294967295)");
}

}  // namespace
