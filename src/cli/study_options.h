#pragma once
// The command line of `vanesim-cli study`:
//   vanesim-cli study FILE [-o FILE] [-j N] [--dry-run] [--quiet] [--resume] [--shard K/N]
//   vanesim-cli study FILE --merge PART... [-o FILE]

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Worker threads are bounded so that a typing slip cannot start a million threads.
inline constexpr uint64_t kMaxStudyWorkers = 1024;

struct TStudyOptions {
  std::string File;
  std::string Output;  // empty: standard output
  int Workers = 0;     // 0: one per hardware thread
  bool DryRun = false;
  bool Quiet = false;
  bool Resume = false;
  uint64_t Shard = 0, Shards = 1;  // --shard K/N: the runs whose index is K modulo N
  bool Merge = false;
  std::vector<std::string> Parts;
  bool ReportPeakMemory = false;  // hidden: peak resident memory on stderr at exit, for tests
};

struct TStudyParse {
  TStudyOptions Options;
  std::string Error;  // empty when the command line is usable
};

// The words after "study".
TStudyParse ParseStudyCommandLine(const std::vector<std::string_view>& args);
