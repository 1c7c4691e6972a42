/*
 * Turns the words after `analyze`, or after `study --analyze`, into a TAnalyzeParse in one pass
 * from left to right. Both public functions go through Parse, and its takesFiles flag decides
 * whether plain words are the study and its results or an error. The first bad word ends the pass
 * with a message in Error, so a caller must look at Error before it uses Options, which may be
 * half filled by then.
 */
#include "analyze_options.h"

#include <algorithm>
#include <iterator>

#include "number_text.h"
#include "option_words.h"
#include "quoted_text.h"

namespace {

// "rms_error,in_band": names separated by commas, each once.
bool ParseNames(std::string_view text, std::vector<std::string>& names) {
  // A repeated --metric replaces the earlier list instead of adding to it.
  names.clear();
  size_t start = 0;
  while (true) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view name = text.substr(start, comma - start);
    // Refuses the empty name that an empty text, a doubled comma or a comma at the end leaves: for
    // `a,` the second pass starts at 2, the text's size, and finds nothing there. The names before
    // it stay in the list.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return false;
    names.emplace_back(name);
    if (comma == text.size()) return true;
    start = comma + 1;
  }
}

TAnalyzeParse Parse(const std::vector<std::string_view>& typed, bool takesFiles) {
  TAnalyzeParse r;
  TAnalyzeOptions& o = r.Options;
  size_t files = 0;
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  constexpr std::string_view kValueOptions[] = {"-o", "--plot", "--metric", "--bootstrap", "--confidence", "--seed"};
  const std::vector<std::string_view> args = SpelledOptions(typed, kValueOptions);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool takesValue = std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions);
    // Checked once here, so that the branches below can read args[++i] without a bound check of
    // their own.
    if (takesValue && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o" || a == "--plot") {
      std::string& file = a == "-o" ? o.Output : o.PlotFile;
      file = args[++i];
      if (file.empty()) return fail(std::string(a) + " needs a file name");
    } else if (a == "--metric") {
      const std::string_view value = args[++i];
      if (!ParseNames(value, o.Metrics)) {
        return fail("bad list of metrics " + Quoted(value) + " (column names separated by commas, each once)");
      }
    } else if (a == "--bootstrap") {
      const std::string_view value = args[++i];
      if (!ReadWholeNumber(value, kMaxResamples, o.Bootstrap.Resamples)) {
        return fail("bad number of resamples " + Quoted(value) + " (a whole number from 0 to " +
                    std::to_string(kMaxResamples) + ")");
      }
    } else if (a == "--confidence") {
      const std::string_view value = args[++i];
      double c = 0;
      // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
      if (!ReadFieldNumber(value, c) || !(c > 0 && c < 1)) {
        return fail("bad confidence level " + Quoted(value) + " (a number between 0 and 1, such as 0.95)");
      }
      o.Bootstrap.Confidence = c;
    } else if (a == "--seed") {
      const std::string_view value = args[++i];
      if (!ReadWholeNumber(value, 4294967295u, o.Bootstrap.Seed)) {
        return fail("bad seed " + Quoted(value) + " (a whole number from 0 to 4294967295)");
      }
    } else if (a.size() > 1 && a.front() == '-') {
      // A lone `-` is too short for this test and goes on as a file name.
      return fail("unknown analyze option " + Quoted(a));
    } else if (!takesFiles) {
      return fail("--analyze takes options only, not " + Quoted(a));
    } else if (files == 2) {
      return fail("analyze takes a study file and its results, not " + Quoted(a) + " too");
    } else {
      (files++ == 0 ? o.Study : o.Results) = a;
    }
  }
  if (takesFiles && files < 2) return fail("analyze needs a study file and its results (STUDY RESULTS.csv)");
  return r;
}

}  // namespace

TAnalyzeParse ParseAnalyzeCommandLine(const std::vector<std::string_view>& args) { return Parse(args, true); }

TAnalyzeParse ParseAnalyzeOptions(const std::vector<std::string_view>& args) { return Parse(args, false); }
