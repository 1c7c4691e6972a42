#include "tune_options.h"

#include "number_text.h"
#include "study_options.h"

TTuneParse ParseTuneCommandLine(const std::vector<std::string_view>& args) {
  TTuneParse r;
  TTuneOptions& o = r.Options;
  bool haveFile = false;
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool takesValue = a == "-o" || a == "-j" || a == "--best" || a == "--plot";
    if (takesValue && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o" || a == "--best" || a == "--plot") {
      std::string& file = a == "-o" ? o.Output : a == "--best" ? o.BestFile : o.PlotFile;
      file = args[++i];
      if (file.empty()) return fail(std::string(a) + " needs a file name");
    } else if (a == "-j") {
      const std::string_view value = args[++i];
      uint64_t workers = 0;
      if (!ReadWholeNumber(value, kMaxStudyWorkers, workers) || workers == 0) {
        return fail("bad number of workers \"" + std::string(value) + "\" (a whole number from 1 to " +
                    std::to_string(kMaxStudyWorkers) + ")");
      }
      o.Workers = static_cast<int>(workers);
    } else if (a == "--resume") {
      o.Resume = true;
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a.size() > 1 && a.front() == '-') {
      return fail("unknown tune option \"" + std::string(a) + "\"");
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
