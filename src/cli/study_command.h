#pragma once
// `vanesim-cli study`: runs a study file's runs on worker threads and writes their CSV, lists
// them (--dry-run), runs a shard of them, resumes a stopped study, or merges the shards' parts.
// The rows are written in run order as they complete, each flushed at once: standard output,
// or -o FILE written in place (not through a temporary file), so that a study stopped by a
// signal or a crash leaves a CSV of the finished runs that --resume can read and complete.

#include <string_view>
#include <vector>

// The words after "study"; returns the exit status (0 done, 1 a file could not be read or
// written, 2 a usage error, a bad study file or parts that do not make the study, 130
// interrupted). Messages go to standard error.
// With the hidden --peak-memory, the peak resident memory follows on standard error.
int RunStudyCommand(const std::vector<std::string_view>& args);
