#pragma once
// A study CSV read as a stream, for --resume and --merge: the header, then one row at a time,
// each checked against the plan (its run exists, its values are the plan's, its status and
// metrics are as a study writes them and agree with each other), in increasing run order, as a
// study writes its rows. Memory does not grow with the file: one record at a time, each at most
// kMaxStudyCsvRecord bytes, so that a file that never ends a line (/dev/zero) is an error, not a
// growing buffer.
//
//   TStudyCsvReader reader(plan);
//   if (std::optional<TIoError> e = reader.Open(path)) ... cannot read
//   while (reader.Next() == TStudyCsvReader::Row) use(reader.Current());
//   if (reader.Failed()) ... reader.Error() is "line N: WHAT"
//   reader.DroppedIncompleteLine()  // a last line without its "\n", which a stopped study leaves

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io_error.h"
#include "run_plan.h"
#include "study_result.h"

// A row, with its quoted fault message, is a few hundred bytes; a record far longer is no row.
inline constexpr size_t kMaxStudyCsvRecord = 1 << 20;

struct TStudyCsvRow {
  uint64_t Index = 0;
  int Line = 0;      // where the row starts in its file, from 1
  std::string Text;  // the row's bytes with its "\n", as written
};

// What is wrong with a study CSV that was read.
struct TStudyCsvProblem {
  std::string Text;         // "NAME: line 3: WHAT", or "NAME: REASON" for a failed read
  bool ReadFailed = false;  // a file could not be read (exit status 1), not a text that is wrong (2)
};

class TStudyCsvReader {
 public:
  enum TStep { Row, End, Error };

  explicit TStudyCsvReader(const TRunPlan& plan);
  ~TStudyCsvReader();
  TStudyCsvReader(const TStudyCsvReader&) = delete;
  TStudyCsvReader& operator=(const TStudyCsvReader&) = delete;

  // Reads the file at `path`; an error when it cannot be opened.
  [[nodiscard]] std::optional<TIoError> Open(const std::string& path);
  // Reads `text`, which must outlive the reading.
  void OpenText(std::string_view text);

  // The next row (the header is read and checked first). End at the end of the text; Error for
  // a malformed text, a row this study cannot have written, a run after a later one, or a
  // failed read.
  TStep Next();

  const TStudyCsvRow& Current() const { return FRow; }
  // The current row as a result: its metrics read back from their texts, so that written again
  // it gives the row's bytes.
  TStudyResult CurrentResult() const;

  bool HeaderComplete() const { return FHeaderDone; }
  // After End: the text's last line had no "\n" (dropped), or it stopped inside the header.
  bool DroppedIncompleteLine() const { return FDroppedIncomplete; }
  // The bytes up to the end of the last complete record read (the header's, or the current
  // row's): where a file is cut to drop what follows.
  uint64_t CompleteBytes() const { return FComplete; }
  // After Error: "line N: WHAT", or the reason a read failed.
  const std::string& ErrorText() const { return FError; }
  // After Error: a read failed (a file error), not a malformed text.
  bool ReadFailed() const { return FReadFailed; }
  // After Error: the problem, its text starting with `name`.
  TStudyCsvProblem Problem(const std::string& name) const { return {name + ": " + FError, FReadFailed}; }

 private:
  // Makes at least `want` bytes past FPos available, if the input has them; false at its end.
  bool Fill(size_t want);
  TStep ReadHeader();
  TStep Fail(int line, const std::string& what);

  const TRunPlan& FPlan;
  std::string FHeader;
  int FFd = -1;
  std::string_view FText;  // OpenText's, else the window of FBuffer
  std::string FBuffer;
  size_t FPos = 0;         // the next unread byte in the window
  uint64_t FConsumed = 0;  // bytes of the input before the window
  bool FEof = false;
  bool FHeaderDone = false;
  bool FDroppedIncomplete = false;
  bool FReadFailed = false;
  bool FFailed = false;
  uint64_t FComplete = 0;
  int FLine = 1;  // the line the next record starts on
  std::optional<uint64_t> FLastIndex;
  int FLastLine = 0;
  TStudyCsvRow FRow;
  std::vector<std::string> FFields;
  std::vector<std::string> FExpected;
  std::string FError;
  std::string FName;  // the file's name for read errors
};
