/*
 * Lets a stopped study go on in its own output file. Prepare reads the file once to measure its
 * unbroken start, and when rows follow a gap or a side file exists, reads again to merge both
 * files' remaining rows into a new side file before it cuts the output. WriteSetAsideBefore then
 * streams those rows back between the new ones, and Finish drops the side file. Each row is on the
 * disk in one file before it leaves the other, and that order must be kept.
 */
#include "study_resume.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "output_checks.h"
#include "quoted_text.h"
#include "script_errors.h"
#include "study_csv.h"

namespace {

[[noreturn]] void ThrowWriteError(const std::string& path, int error_number) {
  throw TFileError(TIoError::FromErrno(TIoAction::Write, path, error_number));
}

// Flushes what was written to `path` to the disk (through any descriptor of it).
void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowWriteError(path, errno);
  const bool synced = fsync(fd) == 0;
  // Kept before close, which may overwrite errno.
  const int reason = errno;
  close(fd);
  if (!synced) ThrowWriteError(path, reason);
}

// A rename or removal in `file`'s folder reaches the disk.
void SyncFolderOf(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // nothing more can be done for it; the rows are in the files
  fsync(fd);
  close(fd);
}

// A file that already has this length is left untouched. When stat fails, truncate is still tried,
// and its error is the one reported.
void CutAfter(const std::string& file, uint64_t bytes) {
  struct stat info {};
  if (stat(file.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) == bytes) return;
  errno = 0;
  if (truncate(file.c_str(), static_cast<off_t>(bytes)) != 0) ThrowWriteError(file, errno);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The side file's rows as they are written: a study CSV of its own, flushed to the disk at the
// end, then renamed to its name.
class TSideFileWriter {
 public:
  TSideFileWriter(std::string path, const std::string& header) : FPath(std::move(path)) {
    errno = 0;
    FStream = std::fopen(FPath.c_str(), "w");
    if (!FStream) ThrowWriteError(FPath, errno);
    Write(header);
  }
  // FStream is still set only when CloseAs was not reached, as when Prepare returns a problem in
  // mid-merge; the unfinished file is then removed.
  ~TSideFileWriter() {
    if (FStream) {
      std::fclose(FStream);
      std::remove(FPath.c_str());
    }
  }
  void Write(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), FStream) != text.size()) ThrowWriteError(FPath, errno);
  }
  // The name is given last, after the flush, the fsync and the close have succeeded, so a file
  // under the final name is complete. A failure on the way removes the temporary file and leaves
  // an earlier side file in place.
  void CloseAs(const std::string& name) {
    std::FILE* stream = FStream;
    // Cleared first, so that the destructor neither closes the stream again nor removes the file.
    FStream = nullptr;
    errno = 0;
    const bool flushed = std::fflush(stream) == 0 && fsync(fileno(stream)) == 0;
    const int reason = errno;
    if (std::fclose(stream) != 0 || !flushed) {
      std::remove(FPath.c_str());
      ThrowWriteError(FPath, flushed ? errno : reason);
    }
    if (std::rename(FPath.c_str(), name.c_str()) != 0) {
      const int failed = errno;
      std::remove(FPath.c_str());
      ThrowWriteError(name, failed);
    }
    SyncFolderOf(name);
  }

 private:
  std::string FPath;
  std::FILE* FStream = nullptr;
};

}  // namespace

// The plan is held by reference and must outlive this object. FName is made from the member FFile,
// which is declared before it, since `file` has been moved from by then.
TStudyResume::TStudyResume(const TRunPlan& plan, std::string file)
    : FPlan(plan), FFile(std::move(file)), FName(Printable(FFile)) {}

TStudyResume::~TStudyResume() = default;

std::string TStudyResume::SideFile(const std::string& file) { return WriteTarget(file) + ".kept"; }

void TStudyResume::RemoveSideFiles(const std::string& file) {
  const std::string side = SideFile(file);
  if (!IsRegularOrNew(side)) return;
  std::remove(side.c_str());
  std::remove((side + ".new").c_str());
}

// With shard runs 0 to 4 and rows 0, 1, 3, 4 in FILE, start becomes 2, later becomes 2 and
// startBytes is the end of row 1. Rows 3 and 4 go to the side file, FILE is cut after row 1, and
// RowsThere gives 4.
std::optional<TStudyCsvProblem> TStudyResume::Prepare(TRunList& runs,
                                                      const std::function<void(const TStudyCsvReader&)>& startRow) {
  const std::string side = SideFile(FFile);
  std::remove((side + ".new").c_str());  // what a resume stopped while it set rows aside left

  // FILE's unbroken start, and whether rows follow a gap.
  uint64_t start = 0, later = 0, startBytes = 0;
  {
    TStudyCsvReader reader(FPlan);
    if (const std::optional<TIoError> error = reader.Open(FFile)) return TStudyCsvProblem{FileErrorText(*error), true};
    TStudyCsvReader::TStep step;
    while ((step = reader.Next()) == TStudyCsvReader::Row) {
      const TStudyCsvRow& row = reader.Current();
      if (!runs.InShard(row.Index)) {
        return TStudyCsvProblem{FName + ": line " + std::to_string(row.Line) + ": run " + std::to_string(row.Index) +
                                " is not in this shard"};
      }
      // Once a row has broken the order, no further row may extend the start: startBytes would
      // then take in the rows of the gap as well.
      if (later == 0 && start < runs.ShardSize() && row.Index == runs.ShardRun(start)) {
        ++start;
        startBytes = reader.CompleteBytes();
        startRow(reader);
      } else {
        ++later;
      }
    }
    if (step == TStudyCsvReader::Error) return reader.Problem(FName);
    FHeaderThere = reader.HeaderComplete();
    // Without a first row, the cut keeps just a complete header, or nothing when the header itself
    // was broken off.
    if (start == 0) startBytes = FHeaderThere ? StudyCsvHeader(FPlan.Axes()).size() : 0;
  }
  const bool sideThere = Exists(side);
  if (later > 0 || sideThere) {
    // Set aside: FILE's rows after its start and those of an earlier side file, in run order,
    // into a new side file, which is on the disk before anything is cut from FILE.
    TStudyCsvReader fromFile(FPlan), fromSide(FPlan);
    if (const std::optional<TIoError> error = fromFile.Open(FFile))
      return TStudyCsvProblem{FileErrorText(*error), true};
    if (sideThere) {
      if (const std::optional<TIoError> error = fromSide.Open(side)) {
        return TStudyCsvProblem{FileErrorText(*error), true};
      }
    } else {
      fromSide.OpenText("");
    }
    // When the start covers the whole shard, the maximum makes the merge skip the side file's
    // rows, as FILE has them already.
    const uint64_t firstAfterStart = start < runs.ShardSize() ? runs.ShardRun(start) : UINT64_MAX;
    // Each reader's next row not in FILE's start; false at its end.
    auto next = [&](TStudyCsvReader& reader, const std::string& name, bool& has) -> std::optional<TStudyCsvProblem> {
      has = false;
      TStudyCsvReader::TStep step;
      while ((step = reader.Next()) == TStudyCsvReader::Row) {
        const TStudyCsvRow& row = reader.Current();
        if (!runs.InShard(row.Index)) {
          return TStudyCsvProblem{name + ": line " + std::to_string(row.Line) + ": run " + std::to_string(row.Index) +
                                  " is not in this shard"};
        }
        // Lower runs are in FILE's start. A side file can still hold them when a resume stopped
        // after writing them back: with a start up to run 3 and side rows 3 and 4, only 4 is kept.
        if (row.Index >= firstAfterStart) {
          has = true;
          return std::nullopt;
        }
      }
      if (step == TStudyCsvReader::Error) return reader.Problem(name);
      return std::nullopt;
    };
    TSideFileWriter writer(side + ".new", StudyCsvHeader(FPlan.Axes()));
    bool hasFile = false, hasSide = false;
    if (std::optional<TStudyCsvProblem> p = next(fromFile, FName, hasFile)) return p;
    if (std::optional<TStudyCsvProblem> p = next(fromSide, Printable(side), hasSide)) return p;
    while (hasFile || hasSide) {
      // A reader at its end counts as the maximum, so the other one's rows go first. For 5 and 7
      // only FILE's reader moves on; for 5 and 5 FILE's row is written once and both move on.
      const uint64_t a = hasFile ? fromFile.Current().Index : UINT64_MAX;
      const uint64_t b = hasSide ? fromSide.Current().Index : UINT64_MAX;
      // A row in both (a resume stopped between setting aside and cutting) is the same run's.
      TStudyCsvReader& from = a <= b ? fromFile : fromSide;
      writer.Write(from.Current().Text);
      runs.MarkDone(from.Current().Index);
      ++FRowsThere;
      if (a <= b) {
        if (std::optional<TStudyCsvProblem> p = next(fromFile, FName, hasFile)) return p;
      }
      if (b <= a) {
        if (std::optional<TStudyCsvProblem> p = next(fromSide, Printable(side), hasSide)) return p;
      }
    }
    // Problems returned above this line leave FILE and the earlier side file as they were.
    writer.CloseAs(side);
  }
  CutAfter(FFile, startBytes);
  for (uint64_t p = 0; p < start; ++p) runs.MarkDone(runs.ShardRun(p));
  FRowsThere += start;
  if (later > 0 || sideThere) {
    FSetAside = std::make_unique<TStudyCsvReader>(FPlan);
    if (const std::optional<TIoError> error = FSetAside->Open(side))
      return TStudyCsvProblem{FileErrorText(*error), true};
  }
  return std::nullopt;
}

std::optional<TStudyCsvProblem> TStudyResume::WriteSetAsideBefore(
    uint64_t before, const std::function<void(const TStudyCsvReader&)>& write) {
  if (!FSetAside) return std::nullopt;
  while (true) {
    // A row read but not yet due stays current for the next call. With rows 3 and 4 set aside, a
    // call with 2 reads row 3 and holds it, and a call with 5 writes 3 and then 4.
    if (!FHasCurrent) {
      const TStudyCsvReader::TStep step = FSetAside->Next();
      if (step == TStudyCsvReader::Error) return FSetAside->Problem(Printable(SideFile(FFile)));
      if (step == TStudyCsvReader::End) return std::nullopt;
      FHasCurrent = true;
    }
    if (FSetAside->Current().Index >= before) return std::nullopt;
    write(*FSetAside);
    FHasCurrent = false;
  }
}

void TStudyResume::Finish() {
  if (!FSetAside) return;
  // The side file may go only after this. The flush works through a descriptor of its own, so rows
  // still in the caller's stream buffer are not covered: the caller must flush them first.
  SyncFile(FFile);
  FSetAside.reset();
  const std::string side = SideFile(FFile);
  std::remove(side.c_str());
  SyncFolderOf(side);
}
