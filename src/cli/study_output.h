#pragma once
// Where a study's CSV (or a search's report, or a tune's evaluations) goes: standard output or
// -o FILE, every piece flushed at once, into FILE itself (no temporary file), so that a run
// stopped by a signal or a crash leaves what it has written.

#include <cstdio>
#include <string>
#include <string_view>

class TStudyOutput {
 public:
  // Throws TFileError when FILE cannot be opened. `append` keeps what FILE holds.
  TStudyOutput(const std::string& file, bool append);
  ~TStudyOutput();
  TStudyOutput(const TStudyOutput&) = delete;
  TStudyOutput& operator=(const TStudyOutput&) = delete;

  bool IsStandardOutput() const { return !FOwned; }
  const std::string& Name() const { return FName; }

  // Throws TFileError when the text cannot be written.
  void Write(std::string_view text);
  void Close();

 private:
  std::string FName;
  std::FILE* FStream = nullptr;
  bool FOwned = false;
};
