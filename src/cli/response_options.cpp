/*
 * Reads the words into options in one pass, once SpelledOptions has separated attached values. The
 * first problem ends the pass with its message in Error. What needs the whole line, a missing file
 * or one name given to both outputs, is checked after the loop.
 */
#include "response_options.h"

#include "number_text.h"
#include "option_words.h"
#include "study_options.h"

TResponseParse ParseResponseCommandLine(const std::vector<std::string_view>& typed) {
  // The forms users type, as study takes them: "-j4", "--jobs=4", "-oout.csv", "--plot=b.svg".
  constexpr std::string_view kValueOptions[] = {"-o", "-j", "--jobs", "--plot"};
  const std::vector<std::string_view> args = SpelledOptions(typed, kValueOptions);
  TResponseParse r;
  TResponseOptions& o = r.Options;
  bool haveFile = false;
  // Returns a copy of the result with the message set, so a caller can return it directly.
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool takesValue = a == "-o" || a == "-j" || a == "--jobs" || a == "--plot";
    // Comes before the branches below, which step to the next word unchecked.
    if (takesValue && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o" || a == "--plot") {
      std::string& file = a == "-o" ? o.Output : o.PlotFile;
      file = args[++i];
      if (file.empty()) return fail(std::string(a) + " needs a file name");
    } else if (a == "-j" || a == "--jobs") {
      if (std::string wrong = ReadWorkers(args[++i], o.Workers); !wrong.empty()) return fail(std::move(wrong));
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a.size() > 1 && a.front() == '-') {
      return fail("unknown response option \"" + std::string(a) + "\"");
    } else if (haveFile) {
      return fail("response takes one response file");
    } else {
      // A lone "-" is taken as a file name too.
      o.File = a;
      haveFile = true;
    }
  }
  if (!haveFile) return fail("response needs a response file");
  // Two names left out are equal as well, hence the test for an empty one.
  if (!o.Output.empty() && o.Output == o.PlotFile) return fail("-o and --plot name the same file");
  return r;
}
