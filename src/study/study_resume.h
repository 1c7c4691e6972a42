#pragma once
// --resume of a study's output FILE, in memory that does not grow with its rows, losing no
// finished row whatever stops the resume (a kill, a second SIGINT, an error).
//
// FILE's unbroken start (its header and the shard's first runs in order, as a stopped study
// leaves them) stays where it is, and the study appends the other runs' rows to it. Rows after a
// gap (a file whose rows were deleted in the middle) are set aside first: copied, in run order,
// into the side file FILE.kept, flushed to the disk, and only then cut from FILE; each is written
// back into FILE when its turn comes, and the side file goes once FILE is whole. A resume stopped
// meanwhile leaves every row in FILE or in FILE.kept, and the next resume takes both.
//
//   TStudyResume resume(plan, "out.csv");
//   if (std::optional<TStudyCsvProblem> p = resume.Prepare(runs, plotRow)) ... p->Text
//   ... open FILE to append (write the header first unless resume.HeaderThere()) ...
//   before writing the row of run k: resume.WriteSetAsideBefore(k, writeRow);
//   when every run is written: resume.WriteSetAsideBefore(UINT64_MAX, writeRow); resume.Finish();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "run_list.h"
#include "run_plan.h"
#include "study_csv_reader.h"

class TStudyResume {
 public:
  TStudyResume(const TRunPlan& plan, std::string file);
  ~TStudyResume();

  // Reads FILE and the side file against the plan and the runs of `runs`' shard, marks the runs
  // whose rows are there done in `runs`, sets rows after a gap aside, and cuts FILE after its
  // unbroken start. `startRow` hears each row of that start, in run order (for a plot). A problem
  // when a file is not this study's shard's (or cannot be read); throws TFileError when a file
  // cannot be written.
  std::optional<TStudyCsvProblem> Prepare(TRunList& runs, const std::function<void(const TStudyCsvReader&)>& startRow);

  // FILE holds its header (else it was cut to nothing, and the header goes first).
  bool HeaderThere() const { return FHeaderThere; }
  // The shard's rows FILE and the side file hold.
  uint64_t RowsThere() const { return FRowsThere; }

  // Hands the rows set aside whose run is below `before` to `write`, in run order, each once.
  std::optional<TStudyCsvProblem> WriteSetAsideBefore(uint64_t before,
                                                      const std::function<void(const TStudyCsvReader&)>& write);

  // Every row is in FILE: FILE is flushed to the disk, and the side file removed.
  void Finish();

  // The side file of FILE (beside the file a symbolic link points to).
  static std::string SideFile(const std::string& file);
  // A fresh output FILE has no rows set aside: removes its side files.
  static void RemoveSideFiles(const std::string& file);

 private:
  const TRunPlan& FPlan;
  std::string FFile;
  std::string FName;  // FILE as messages show it
  bool FHeaderThere = false;
  uint64_t FRowsThere = 0;
  std::unique_ptr<TStudyCsvReader> FSetAside;  // the side file, while its rows go back
  bool FHasCurrent = false;                    // FSetAside's current row is not written yet
};
