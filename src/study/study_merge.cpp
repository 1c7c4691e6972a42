/*
 * Checks that the parts of a split study together hold each run of the plan once, then streams
 * their rows out in run order. CheckStudyParts reads the parts one after another and ticks off the
 * runs it meets. MergeStudyParts opens them all again and merges them through a heap with at most
 * one waiting row per part. The check has to come first, because the merge takes a repeated or
 * absent run for a part that changed in between.
 */
#include "study_merge.h"

#include <queue>

#include "script_errors.h"

namespace {

// Opens a part; a problem when its file cannot be opened.
std::optional<TStudyCsvProblem> OpenPart(TStudyCsvReader& reader, const TMergePart& part) {
  if (part.Path.empty()) {
    reader.OpenText(part.Text);
    return std::nullopt;
  }
  if (const std::optional<TIoError> error = reader.Open(part.Path))
    return TStudyCsvProblem{FileErrorText(*error), true};
  return std::nullopt;
}

// The line of run `index` in `part`, or 0 when it is not there (or the part cannot be read).
int LineOfRun(const TRunPlan& plan, const TMergePart& part, uint64_t index) {
  TStudyCsvReader reader(plan);
  if (OpenPart(reader, part)) return 0;
  while (reader.Next() == TStudyCsvReader::Row) {
    if (reader.Current().Index == index) return reader.Current().Line;
    // Rows ascend by run within a part, so once a larger index turns up the run cannot follow.
    if (reader.Current().Index > index) return 0;
  }
  return 0;
}

}  // namespace

std::optional<TStudyCsvProblem> CheckStudyParts(const TRunPlan& plan, const std::vector<TMergePart>& parts) {
  std::vector<bool> seen(plan.Count());
  for (size_t p = 0; p < parts.size(); ++p) {
    TStudyCsvReader reader(plan);
    if (std::optional<TStudyCsvProblem> problem = OpenPart(reader, parts[p])) return problem;
    TStudyCsvReader::TStep step;
    while ((step = reader.Next()) == TStudyCsvReader::Row) {
      const TStudyCsvRow& row = reader.Current();
      // One entry per run of the plan: this needs the reader to hand over only indexes below
      // plan.Count().
      if (!seen[row.Index]) {
        seen[row.Index] = true;
        continue;
      }
      // Which earlier part holds it too: read again, only on this error.
      for (size_t q = 0; q < p; ++q) {
        if (LineOfRun(plan, parts[q], row.Index) > 0) {
          return TStudyCsvProblem{parts[p].Name + ": line " + std::to_string(row.Line) + ": run " +
                                  std::to_string(row.Index) + " is in " + parts[q].Name + " too"};
        }
      }
      // Reached when reading again found the run in no earlier part, for example because that file
      // can no longer be opened.
      return TStudyCsvProblem{parts[p].Name + ": line " + std::to_string(row.Line) + ": run " +
                              std::to_string(row.Index) + " is in an earlier part too"};
    }
    if (step == TStudyCsvReader::Error) return reader.Problem(parts[p].Name);
    // A cut-off last line does not end the reading with Error, so it has to be asked for
    // separately.
    if (reader.DroppedIncompleteLine()) {
      return TStudyCsvProblem{parts[p].Name + ": the last line is incomplete (was that study stopped?)"};
    }
  }
  for (uint64_t k = 0; k < seen.size(); ++k) {
    if (!seen[k]) return TStudyCsvProblem{"run " + std::to_string(k) + " is in no part"};
  }
  return std::nullopt;
}

// A problem can come back after rows were already handed over, so the caller's output may then be
// incomplete.
std::optional<TStudyCsvProblem> MergeStudyParts(const TRunPlan& plan, const std::vector<TMergePart>& parts,
                                                const std::function<void(const TStudyCsvReader& from)>& row) {
  std::vector<std::unique_ptr<TStudyCsvReader>> readers;
  // The parts' next rows, the smallest run on top.
  using TNext = std::pair<uint64_t, size_t>;
  // std::greater puts the smallest pair on top. With runs 0, 2 in one part and 1, 3 in the other,
  // 0 is taken first, its part queues 2, and 1 comes next.
  std::priority_queue<TNext, std::vector<TNext>, std::greater<>> next;
  auto advance = [&](size_t p) -> std::optional<TStudyCsvProblem> {
    switch (readers[p]->Next()) {
      case TStudyCsvReader::Row: next.emplace(readers[p]->Current().Index, p); return std::nullopt;
      // A part at its end is not queued again and so drops out of the merge.
      case TStudyCsvReader::End: return std::nullopt;
      case TStudyCsvReader::Error: return readers[p]->Problem(parts[p].Name);
    }
    return std::nullopt;
  };
  for (size_t p = 0; p < parts.size(); ++p) {
    readers.push_back(std::make_unique<TStudyCsvReader>(plan));
    if (std::optional<TStudyCsvProblem> problem = OpenPart(*readers[p], parts[p])) return problem;
    if (std::optional<TStudyCsvProblem> problem = advance(p)) return problem;
  }
  uint64_t expected = 0;
  while (!next.empty()) {
    const size_t p = next.top().second;
    next.pop();
    // The smallest waiting run must equal the number of rows handed over so far. After run 4, a
    // second 4 or a 6 both differ from the expected 5.
    if (readers[p]->Current().Index != expected) {
      return TStudyCsvProblem{parts[p].Name + ": changed while it was merged"};
    }
    // Must come before advance(p), which moves this reader on to its next row.
    row(*readers[p]);
    ++expected;
    if (std::optional<TStudyCsvProblem> problem = advance(p)) return problem;
  }
  // Rows lost at the very end leave no later row to fail the test above: a plan of 10 runs without
  // its last stops here with 9.
  if (expected != plan.Count()) return TStudyCsvProblem{"a part changed while it was merged"};
  return std::nullopt;
}
