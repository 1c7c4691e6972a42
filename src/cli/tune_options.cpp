/*
 * Reads the words after "tune" in one pass from left to right, filling the options as it goes. The
 * first error ends the pass, while the checks that need the whole line (no tune file, --resume
 * without -o) wait until it is over, so options and file may come in any order.
 */
#include "tune_options.h"

#include <algorithm>
#include <iterator>

#include "option_words.h"
#include "quoted_text.h"
#include "study_options.h"

TTuneParse ParseTuneCommandLine(const std::vector<std::string_view>& typed) {
  // The forms users type, as study takes them: "-j4", "--jobs=4", "-oevals.csv", "--best=b.vsc".
  constexpr std::string_view kValueOptions[] = {"-o", "-j", "--jobs", "--best", "--plot"};
  const std::vector<std::string_view> args = SpelledOptions(typed, kValueOptions);
  TTuneParse r;
  TTuneOptions& o = r.Options;
  bool haveFile = false;
  // Returns a copy of r in which Options keeps what was read before the error, so Error has to be
  // looked at first.
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool takesValue = std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions);
    // Keeps each args[++i] below in range: with the words "f -o", i is 1 of 2 and the pass stops
    // here.
    if (takesValue && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o" || a == "--best" || a == "--plot") {
      std::string& file = a == "-o" ? o.Output : a == "--best" ? o.BestFile : o.PlotFile;
      file = args[++i];
      if (file.empty()) return fail(std::string(a) + " needs a file name");
    } else if (a == "-j" || a == "--jobs") {
      if (std::string wrong = ReadWorkers(args[++i], o.Workers); !wrong.empty()) return fail(std::move(wrong));
    } else if (a == "--resume") {
      o.Resume = true;
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a.size() > 1 && a.front() == '-') {
      // A lone "-" has size 1, so it goes on to be taken as the file name.
      return fail("unknown tune option " + Quoted(a));
    } else if (haveFile) {
      return fail("a tune takes one tune file");
    } else {
      o.File = a;
      haveFile = true;
    }
  }
  if (!haveFile) return fail("tune needs a tune file");
  if (o.Resume && o.Output.empty()) return fail("--resume needs -o FILE, the evaluations to resume");
  return r;
}
