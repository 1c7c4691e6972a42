#include "study_options.h"

#include "number_text.h"

namespace {

// "K/N" with N from 1 and K below it, both plain decimals.
bool ParseShard(std::string_view text, uint64_t& shard, uint64_t& shards) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  return ReadWholeNumber(text.substr(0, slash), UINT64_MAX, shard) &&
         ReadWholeNumber(text.substr(slash + 1), UINT64_MAX, shards) && shards >= 1 && shard < shards;
}

}  // namespace

TStudyParse ParseStudyCommandLine(const std::vector<std::string_view>& args) {
  TStudyParse r;
  TStudyOptions& o = r.Options;
  bool haveFile = false, haveOutput = false, sharded = false;
  auto fail = [&r](std::string error) {
    r.Error = std::move(error);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    const bool takesValue = a == "-o" || a == "-j" || a == "--shard";
    if (takesValue && i + 1 == args.size()) return fail(std::string(a) + " needs a value");
    if (a == "-o") {
      o.Output = args[++i];
      if (o.Output.empty()) return fail("-o needs a file name");
      haveOutput = true;
    } else if (a == "-j") {
      const std::string_view value = args[++i];
      uint64_t workers = 0;
      if (!ReadWholeNumber(value, kMaxStudyWorkers, workers) || workers == 0) {
        return fail("bad number of workers \"" + std::string(value) + "\" (a whole number from 1 to " +
                    std::to_string(kMaxStudyWorkers) + ")");
      }
      o.Workers = static_cast<int>(workers);
    } else if (a == "--shard") {
      const std::string_view value = args[++i];
      if (!ParseShard(value, o.Shard, o.Shards)) {
        return fail("bad shard \"" + std::string(value) + "\" (K/N with N from 1 and K from 0 to N-1)");
      }
      sharded = true;
    } else if (a == "--peak-memory") {
      o.ReportPeakMemory = true;
    } else if (a == "--dry-run") {
      o.DryRun = true;
    } else if (a == "--quiet") {
      o.Quiet = true;
    } else if (a == "--resume") {
      o.Resume = true;
    } else if (a == "--merge") {
      o.Merge = true;
      while (i + 1 < args.size() && !(args[i + 1].size() > 1 && args[i + 1].front() == '-')) {
        o.Parts.emplace_back(args[++i]);
      }
      if (o.Parts.empty()) return fail("--merge needs the parts to merge");
    } else if (a.size() > 1 && a.front() == '-') {
      return fail("unknown study option \"" + std::string(a) + "\"");
    } else if (haveFile) {
      return fail("a study takes one study file");
    } else {
      o.File = a;
      haveFile = true;
    }
  }
  if (!haveFile) return fail("study needs a study file");
  if (o.Resume && !haveOutput) return fail("--resume needs -o FILE, the output to resume");
  if (o.Merge && (o.Resume || sharded || o.DryRun)) return fail("--merge takes no --resume, --shard or --dry-run");
  return r;
}
