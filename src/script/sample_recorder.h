#pragma once
// The `record FILE` export: every newly recorded sample is written to FILE as one CSV row with
// its time, as it happens, so a long run keeps no more in memory than the chart does. FILE
// starts afresh (`record FILE`), or keeps what it holds and is continued (`record FILE append`).

#include <cstdio>
#include <string>
#include <string_view>

#include "extended.h"
#include "samples.h"

class TSampleRecorder {
 public:
  // Opens FILE afresh and writes the header; with `append`, keeps what FILE holds and writes the
  // header only when the file is new or empty. Throws TFileError when it cannot.
  explicit TSampleRecorder(std::string file, bool append = false);
  ~TSampleRecorder();
  TSampleRecorder(const TSampleRecorder&) = delete;
  TSampleRecorder& operator=(const TSampleRecorder&) = delete;

  // Never throws (it runs inside a step); a failed write is remembered for CheckWritten.
  void Append(Extended time, const TDS& sample);
  // Throws TFileError once a write has failed.
  void CheckWritten();
  // Flushes and closes; throws TFileError when that fails.
  void Close();

 private:
  // Writes one line, remembering the reason of a failure.
  void Put(std::string_view line);

  std::string FFile;
  std::FILE* FStream = nullptr;
  int FErrno = 0;
  std::string FRow;  // reused for every row
};
